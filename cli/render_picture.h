// The tree picture written as a BMP file, the way the program's Export writes it.
#pragma once

// Draws tree_image from the SyntaxTree and writes it to path. 0, or -1 with a one-line reason
// in error; on failure nothing half-written is left at path.
int write_tree_picture(const char *path, char *error, int error_size);
