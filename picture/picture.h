// The tree picture as geometry: its size, the header's tokens, every box, child line and label
// with its position, computed once from a laid-out syntax tree and the two fonts. Every
// renderer (the screen's window, the BMP bands, the document formats) walks this one record.
#pragma once

#include <allegro.h>

#include <vector>

#include "model/limits.h"
#include "model/syntax_tree.h"

// The two fonts the picture's text is set in.
struct PictureFonts {
    FONT *text;    // plain tokens: names, parentheses, "Vyrok: "
    FONT *symbols; // the connectives and the Greek letters, addressed by their Symbol codes
};

enum PictureFont { FONT_TEXT, FONT_SYMBOL };

enum {
    PICTURE_MARGIN = 100,    // room right of the largest x and below the largest y
    HEADER_X = 10,
    HEADER_Y = 5,
    RULE_Y = 30,             // the rule under the header, across the whole picture
    GLYPH_OFFSET = 2,        // a symbol glyph sits this far right of the running x
    TOKEN_TEXT_SIZE = 16,    // the longest token, a 15-character name, and its NUL
};

// One token of text: drawn with its font at (x, y), its top-left; w x h is the ink's box.
struct PictureText {
    int x;
    int y;
    int w;
    int h;
    PictureFont font;
    char text[TOKEN_TEXT_SIZE];    // in the font's single-byte codes: a glyph is one code
    char unicode[TOKEN_TEXT_SIZE]; // the same token in UTF-8, as documents show it
};

// The fonts are DejaVu Sans at this em size in pixels, each glyph cell holding this many rows
// above the baseline: a document that sets the text as text puts its baseline at y + that.
enum {
    TEXT_EM_PIXELS = 12,
    TEXT_BASELINE_ROWS = 10,
};

// Inclusive corners, as rect draws them.
struct PictureBox {
    int left;
    int top;
    int right;
    int bottom;
};

// From a parent's box to a child's, as line draws it.
struct PictureLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// A node of the tree as the document formats name it.
struct PictureNode {
    int index;   // the node's index in the store: n<index> names it in a graph
    int box;     // its box in boxes
    int label;   // its label in labels, -1 when it shows none
    int left;    // the node index of its left child, -1 for none
    int right;   // of its right child (a negation's one operand), -1 for none
};

struct TreePicture {
    int width;
    int height;
    std::vector<PictureText> header; // "Vyrok: " and the fully parenthesised formula
    std::vector<PictureBox> boxes;
    std::vector<PictureLine> lines;
    std::vector<PictureText> labels;
    std::vector<PictureNode> nodes;
};

// Lays out the picture of tree (the store, empty or laid out) in the two fonts. 0, or -1 when
// the record cannot be allocated (picture is then left empty).
int make_tree_picture(const struct SyntaxTree &tree, const PictureFonts &fonts,
                      TreePicture &picture);

// The font a token of the picture is drawn with.
FONT *picture_font(const PictureFonts &fonts, PictureFont which);
