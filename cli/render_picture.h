// The tree picture written as a BMP file, the way the program's Export writes it.
#pragma once

// Lays out the picture of the SyntaxTree in the embedded fonts and writes it to path, drawn at
// depth (16 or 24). 0, or -1 with a one-line reason in error; on failure nothing half-written
// is left at path.
int write_tree_picture(const char *path, int depth, char *error, int error_size);
