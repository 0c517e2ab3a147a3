// vorn-render's steps for each proposition: reading it from a file, and writing its tree's picture.
#pragma once

#include "model/syntax_tree.h"
#include "writers/picture_formats.h"

struct PictureRequest {
    PictureFormat format;
    int depth;         // of a BMP: 16 or 24
    int scale;         // of a PNG: 1 to PNG_SCALE_LIMIT
    const char *title; // the proposition, which SVG, PDF, PNG, TeX and JSON carry
    PictureBackground background; // of the formats with paper (SVG, PDF, PNG, TeX)
};

// Reads the first line of the proposition file path into text (FILE_LINE_BOUND bytes), the
// empty text for an empty file. 0, or -1 with a one-line reason in error.
int load_proposition_file(const char *path, char *text, char *error, int error_size);
// Lays out the picture of tree in the embedded fonts and writes it to path, or to standard
// output when path is STANDARD_OUTPUT_NAME (SVG, DOT, TeX and JSON only). 0, or -1 with a one-line reason
// in error; on failure nothing half-written is left at path.
int write_tree_picture(const char *path, const SyntaxTree &tree, const PictureRequest &request,
                       char *error, int error_size);
