// The tree picture as geometry (every rule, box, line and text with its place), its one walk over
// the items and the walk over the texts that the documents set.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "model/syntax_tree.h"
#include "outcome/outcome.h"
#include "picture/document_font.h"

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
// above the baseline.
enum {
    TEXT_EM_PIXELS = 12,
    TEXT_BASELINE_ROWS = 10,
    HEADER_BASELINE = HEADER_Y + TEXT_BASELINE_ROWS, // where the documents set the header
};

// The documents' own geometry: their boxes hold their labels, their page fits the drawing.
enum {
    LABEL_PADDING = 6,      // room between a label's advance and either side of its box
    BOX_GAP = 40,           // the least room between two neighbouring boxes of a row
    DOCUMENT_MARGIN = 10,   // room between the drawing's ink and each edge of a fitted page
    HEADER_LINE_PITCH = 14, // from one baseline of a wrapped header to the next
    HEADER_LEAST_WRAP = 300, // a header wraps at the tree's width, but never below this
};

// The screen's paper: the least size of every tree picture, the window in which the program
// shows it.
enum { SCREEN_PAPER_WIDTH = 675, SCREEN_PAPER_HEIGHT = 600 };

// Which page the documents are drawn on: the drawing's own, fitted to its ink with an even
// margin (the default), or the screen's paper, with the drawing where the screen has it.
enum DocumentPage { PAGE_FITTED, PAGE_SCREEN };

struct DocumentOptions {
    DocumentPage page;
    bool header; // the header and its rule above the tree
};

const DocumentOptions DEFAULT_DOCUMENT = {PAGE_FITTED, true};

// DejaVu Sans's capitals and digits stand this high above the baseline, in ems: a label whose
// baseline lies half of it below its box's middle has them centred in the box.
const double DEJAVU_CAP_HEIGHT_EM = 0.729;
const double LABEL_BASELINE_DROP = DEJAVU_CAP_HEIGHT_EM * TEXT_EM_PIXELS / 2;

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

enum NodeKind { NODE_NONE, NODE_ATOM, NODE_AND, NODE_OR, NODE_NOT };

// A node of the tree as the document formats name it. Its centre is in the documents'
// coordinates, in which pixel x spans x to x + 1: the middle of the box's outline, drawn through
// the centres of its pixels.
struct PictureNode {
    int index; // the node's index in the tree: n<index> names it in a graph
    int box;   // its box in boxes
    int label; // its label in labels, -1 when it shows none or the picture has no bitmap fonts
    int left;  // the node index of its left child, -1 for none
    int right; // of its right child (a negation's one operand), -1 for none
    NodeKind kind;                 // NODE_NONE for a slot that shows nothing
    int centre_x;                  // where the documents centre its label
    int centre_y;
    char name[TOKEN_TEXT_SIZE];    // an atom's name as stored, "" for any other node
    char caption[TOKEN_TEXT_SIZE]; // its label in UTF-8 as the documents show it, "" for none
    // Where the caption's advance is centred so that its ink in DejaVu Sans is centred on
    // centre_x, and the width it may take within its box.
    double caption_anchor;
    double caption_room;
};

// A line of the documents' header, set in DejaVu Sans from (x, baseline): its text and its
// measure from there.
struct HeaderLine {
    int x;
    int baseline;
    std::string text;   // UTF-8
    TextExtent measure; // from (x, baseline)
    PictureRect ink;    // the pixels its ink reaches into
};

// The header and labels are there twice: as tokens placed in the bitmap fonts for the raster
// (header, labels), and as text for the document formats, which set it in the outline font by
// its own advances (header_lines, each node's caption).
struct TreePicture {
    int width = 0;
    int height = 0;
    bool has_rule = true;            // a picture without its header has no rule either
    PictureLine rule = {};           // under the header, across the picture's width
    std::vector<PictureText> header; // "Vyrok: " and the fully parenthesised formula
    std::vector<PictureRect> boxes;
    std::vector<PictureLine> lines;  // from each node to its children
    std::vector<PictureText> labels;
    std::vector<PictureNode> nodes;
    std::string plain_formula; // fully parenthesised, the names as stored: (a&(b|(!c)))
    std::string shown_formula; // the same as the picture shows it: (a∧(b∨(¬γ)))
    std::string header_run;    // "Vyrok: " and shown_formula
    // The header as the documents set it: header_run on one line cut at the picture's edge, as
    // the screen shows it, or wrapped into lines of at most header_room pixels on a fitted page.
    std::vector<HeaderLine> header_lines;
    double header_room = 0; // 0: the picture's edge cuts the header
    // On a fitted page with its header, where the page would end without it: a writer that sets
    // the header in another font than DejaVu Sans ends its page past the wider of the two.
    int width_without_header = 0;
};

// Lays out the picture of tree (empty, laid out, or left partial by a refusal) in the fonts
// that measure measures. Done, or OUTCOME_NO_MEMORY when the record cannot be allocated
// (picture is then left empty).
Outcome make_tree_picture(const SyntaxTree &tree, const TextMeasure &measure,
                          TreePicture &picture);
// The same without the bitmap fonts, for the document formats, on the page and with the header
// that options give: no header tokens and no labels, and every box as wide as its label needs
// (60 pixels, or the label's advance and LABEL_PADDING on each side), its row's neighbours
// moved apart to keep BOX_GAP between them. Where every label fits, the boxes and lines are
// make_tree_picture's. Without options: DEFAULT_DOCUMENT.
Outcome make_document_picture(const SyntaxTree &tree, const DocumentOptions &options,
                              TreePicture &picture);
Outcome make_document_picture(const SyntaxTree &tree, TreePicture &picture);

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
// the rule (when there is one), the boxes (each with its node), the lines, the header's tokens,
// the labels; lines and texts come with their extents. A renderer only says how each looks;
// visitor has
//   void line(const PictureLine &line, const PictureRect &extent);
//   void box(const PictureRect &box, const PictureNode &node);
//   void text(const PictureText &text, PictureTextPlace place, const PictureRect &extent);
template <typename Visitor>
void visit_picture(const TreePicture &picture, const PictureRect &rect, Visitor &visitor)
{
    const PictureRect rule = line_extent(picture.rule);
    if (picture.has_rule && rects_meet(rule, rect))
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

// ---- The documents' text ----------------------------------------------------------------------

// A text as the document formats set it, by the outline font's own advances and kerning: a
// header line from (x, y) on its baseline; a label, whose box's middle is (x, y), with its advance
// centred on anchor (which centres its ink in DejaVu Sans) and its baseline LABEL_BASELINE_DROP
// below y, so that every label of a row has one baseline. room is the width the text may take,
// 0 for none (a header that the picture's edge cuts): a writer whose font is not DejaVu Sans
// narrows a text that would be wider.
struct DocumentText {
    PictureTextPlace place;
    int x;
    int y;
    double anchor;
    double baseline;
    double room;
    const char *text; // UTF-8
};

// Hands visitor the header's lines and every label whose extent meets rect, header first:
//   void text(const DocumentText &text, const PictureRect &extent);
// A header line's extent is the pixels its ink reaches into, or, cut at the picture's edge, from
// its start to that edge above the rule; a label's is its box, which holds it.
template <typename Visitor>
void visit_document_texts(const TreePicture &picture, const PictureRect &rect, Visitor &visitor)
{
    for (const HeaderLine &line : picture.header_lines) {
        const PictureRect extent = picture.header_room > 0
                                       ? line.ink
                                       : PictureRect{line.x, 0, picture.width - 1, RULE_Y - 1};
        if (rects_meet(extent, rect))
            visitor.text(DocumentText{IN_HEADER, line.x, line.baseline,
                                      static_cast<double>(line.x),
                                      static_cast<double>(line.baseline), picture.header_room,
                                      line.text.c_str()},
                         extent);
    }
    for (const PictureNode &node : picture.nodes) {
        if (node.caption[0] == '\0')
            continue;
        const PictureRect &box = picture.boxes[static_cast<size_t>(node.box)];
        if (rects_meet(box, rect))
            visitor.text(DocumentText{IN_LABEL, node.centre_x, node.centre_y, node.caption_anchor,
                                      node.centre_y + LABEL_BASELINE_DROP, node.caption_room,
                                      node.caption},
                         box);
    }
}
