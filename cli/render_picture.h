// vorn-render's steps for each proposition: reading it from a file, and writing its tree's
// picture. Each says what went wrong itself (cli/trouble.h) and gives the exit status.
#pragma once

#include "files/replace_file.h"
#include "model/syntax_tree.h"
#include "picture/picture.h"
#include "writers/picture_formats.h"

struct PictureRequest {
    PictureFormat format;
    int depth;         // of a BMP: 16 or 24
    int scale;         // of a PNG: 1 to PNG_SCALE_LIMIT
    const char *title; // the proposition, which SVG, PDF, PNG, TeX and JSON carry
    PictureBackground background; // of the formats with paper (SVG, PDF, PNG, TeX)
    DocumentOptions document;     // the page and the header of all but BMP and DOT
};

// Reads the first line of the proposition file path into text (FILE_LINE_BOUND bytes), the
// empty text for an empty file, and says on standard error what the load rules left out of it.
// EXIT_VALID, or EXIT_TROUBLE once it has said why.
int load_proposition_file(const char *path, char *text);
// Whether writing output would replace input, a regular file: the same file, however either is
// named (links, hard links, descriptors).
bool replaces_file(const char *output, const char *input);
// Lays out the picture of tree in the embedded fonts and writes it, either to standard output
// when path is null (SVG, DOT, TeX and JSON only), or into replacement of path, where it waits,
// complete, for commit_tree_picture or cancel_replacement (files/replace_file.h). EXIT_VALID, or
// EXIT_TROUBLE once it has said why; then nothing waits and nothing half-written is left at path.
int prepare_tree_picture(FileReplacement &replacement, const char *path, const SyntaxTree &tree,
                         const PictureRequest &request);
// The prepared picture takes the place of path. EXIT_VALID, or EXIT_TROUBLE once it has said why.
int commit_tree_picture(FileReplacement &replacement, const char *path);
// prepare_tree_picture of path, then commit_tree_picture.
int write_tree_picture(const char *path, const SyntaxTree &tree, const PictureRequest &request);
