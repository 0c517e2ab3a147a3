// The tree picture as geometry (every rule, box, line and text with its place) and its one walker.
#pragma once

#include <algorithm>
#include <climits>
#include <vector>

#include "model/syntax_tree.h"

enum PictureFont { FONT_TEXT, FONT_SYMBOL };

// How the two fonts the picture is set in measure a token, in pixels; fonts is handed back to
// both. The raster gives its bitmap fonts' measures.
struct TextMeasure {
    const void *fonts;
    int (*width)(const void *fonts, PictureFont which, const char *text);
    int (*height)(const void *fonts, PictureFont which);
};

enum {
    PICTURE_MARGIN = 100, // room right of the largest x and below the largest y
    HEADER_X = 10,
    HEADER_Y = 5,
    RULE_Y = 30,          // the rule under the header, across the whole picture
    GLYPH_OFFSET = 2,     // a symbol glyph sits this far right of the running x
    TOKEN_TEXT_SIZE = 16, // the longest token, a 15-character name, and its NUL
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

// The picture's one rectangle: inclusive corners, as the raster's rect draws them.
struct PictureRect {
    int left;
    int top;
    int right;
    int bottom;
};

// From one end to the other, as the raster's line draws it.
struct PictureLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// A node of the tree as the document formats name it.
struct PictureNode {
    int index; // the node's index in the tree: n<index> names it in a graph
    int box;   // its box in boxes
    int label; // its label in labels, -1 when it shows none
    int left;  // the node index of its left child, -1 for none
    int right; // of its right child (a negation's one operand), -1 for none
};

struct TreePicture {
    int width = 0;
    int height = 0;
    PictureLine rule = {};           // under the header, across the picture's width
    std::vector<PictureText> header; // "Vyrok: " and the fully parenthesised formula
    std::vector<PictureRect> boxes;
    std::vector<PictureLine> lines;  // from each node to its children
    std::vector<PictureText> labels;
    std::vector<PictureNode> nodes;
};

// Lays out the picture of tree (empty, laid out, or left partial by a refusal) in the fonts
// that measure measures. 0, or -1 when the record cannot be allocated (picture is then left
// empty).
int make_tree_picture(const SyntaxTree &tree, const TextMeasure &measure, TreePicture &picture);

// ---- The walk ---------------------------------------------------------------------------------

// The rectangle that every item meets: a renderer of the whole document walks with it.
const PictureRect EVERYWHERE = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};

enum PictureTextPlace { IN_HEADER, IN_LABEL };

// An item's extent: a line's is the rectangle its two ends span, a box's its corners, a text's
// its w x h from (x, y) (none when w or h is 0). An item meets a rectangle when its extent and
// the rectangle share a pixel.
inline PictureRect line_extent(const PictureLine &line)
{
    return {std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::max(line.x1, line.x2),
            std::max(line.y1, line.y2)};
}

inline PictureRect box_extent(const PictureRect &box)
{
    return {std::min(box.left, box.right), std::min(box.top, box.bottom),
            std::max(box.left, box.right), std::max(box.top, box.bottom)};
}

inline PictureRect text_extent(const PictureText &text)
{
    return {text.x, text.y, text.x + text.w - 1, text.y + text.h - 1};
}

// An empty rectangle (its right left of its left, or its bottom above its top) meets nothing.
inline bool rects_meet(const PictureRect &a, const PictureRect &b)
{
    return a.left <= a.right && a.top <= a.bottom && b.left <= b.right && b.top <= b.bottom &&
           a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Hands visitor every item of picture that meets rect, in the order every renderer draws them:
// the rule, the boxes (each with its node), the lines, the header's tokens, the labels; lines
// and texts come with their extents. A renderer only says how each looks; visitor has
//   void line(const PictureLine &line, const PictureRect &extent);
//   void box(const PictureRect &box, const PictureNode &node);
//   void text(const PictureText &text, PictureTextPlace place, const PictureRect &extent);
template <typename Visitor>
void visit_picture(const TreePicture &picture, const PictureRect &rect, Visitor &visitor)
{
    const PictureRect rule = line_extent(picture.rule);
    if (rects_meet(rule, rect))
        visitor.line(picture.rule, rule);
    for (const PictureNode &node : picture.nodes) {
        const PictureRect &box = picture.boxes[static_cast<size_t>(node.box)];
        if (rects_meet(box_extent(box), rect))
            visitor.box(box, node);
    }
    for (const PictureLine &line : picture.lines) {
        const PictureRect extent = line_extent(line);
        if (rects_meet(extent, rect))
            visitor.line(line, extent);
    }
    for (const PictureText &text : picture.header) {
        const PictureRect extent = text_extent(text);
        if (rects_meet(extent, rect))
            visitor.text(text, IN_HEADER, extent);
    }
    for (const PictureText &text : picture.labels) {
        const PictureRect extent = text_extent(text);
        if (rects_meet(extent, rect))
            visitor.text(text, IN_LABEL, extent);
    }
}
