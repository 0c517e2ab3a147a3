// The tree picture's geometry: its size, the symbol tokens, the header, each node's items.
#include "picture/picture.h"

#include <cstring>
#include <new>

#include "model/formula.h"
#include "picture/document_font.h"
#include "picture/document_layout.h"
#include "picture/symbols.h"
#include "words/words.h"

enum {
    BOX_LEFT = 20, // box outline and label, relative to the node's position
    BOX_TOP = 50,
    BOX_RIGHT = 79,
    BOX_BOTTOM = 79,
    NODE_CENTRE_X = 50,
    LABEL_TOP = 56,
};

// Copies at most TOKEN_TEXT_SIZE - 1 bytes; every token the picture holds fits.
static void copy_text(char *field, const char *text)
{
    int n = 0;
    while (n < TOKEN_TEXT_SIZE - 1 && text[n] != '\0') {
        field[n] = text[n];
        ++n;
    }
    field[n] = '\0';
}

// The token as the picture shows it, in UTF-8.
static const char *shown_text(const char *text)
{
    const Symbol *s = symbol_of_token(text);
    return s != nullptr ? s->unicode : text;
}

// The token as it is drawn from the running x: a symbol as its glyph, 2 pixels to the right,
// those 2 pixels counted in its advance; any other in the text font. *advance receives the width
// the token takes.
static PictureText place_token(const TextMeasure &measure, int x, int y, const char *text,
                               int *advance)
{
    PictureText token{};
    token.y = y;
    if (const Symbol *s = symbol_of_token(text)) {
        token.font = FONT_SYMBOL;
        token.text[0] = static_cast<char>(s->glyph);
        copy_text(token.unicode, s->unicode);
        token.x = x + GLYPH_OFFSET;
        token.w = measure.width(measure.fonts, FONT_SYMBOL, token.text);
        token.h = measure.height(measure.fonts, FONT_SYMBOL);
        *advance = token.w + GLYPH_OFFSET;
        return token;
    }
    token.font = FONT_TEXT;
    copy_text(token.text, text);
    copy_text(token.unicode, text);
    token.x = x;
    token.w = measure.width(measure.fonts, FONT_TEXT, token.text);
    token.h = measure.height(measure.fonts, FONT_TEXT);
    *advance = token.w;
    return token;
}

// What making the picture works on: the tree, the fonts' measure, the picture as far as it is
// made, and where the header goes on.
struct PictureBuilder {
    const SyntaxTree &tree;
    const TextMeasure *measure; // nullptr: no bitmap tokens
    TreePicture &picture;
    int header_x; // where the header's next token starts
    std::vector<size_t> *breaks; // where the documents' header may wrap, or nullptr
};

static void add_header_token(void *context, const char *text)
{
    PictureBuilder &l = *static_cast<PictureBuilder *>(context);
    if (l.measure == nullptr)
        return;
    int advance;
    l.picture.header.push_back(place_token(*l.measure, l.header_x, HEADER_Y, text, &advance));
    l.header_x += advance;
}

static void add_formula_token(void *context, const char *text)
{
    PictureBuilder &l = *static_cast<PictureBuilder *>(context);
    add_header_token(context, text);
    l.picture.plain_formula += text;
    l.picture.shown_formula += shown_text(text);
    // A wrapped header breaks after a connective or a parenthesis, never inside a name.
    const bool breakable = text[0] != '\0' && text[1] == '\0' && strchr("()&|!", text[0]);
    if (l.breaks != nullptr && breakable)
        l.breaks->push_back(strlen(HEADER_LABEL) + l.picture.shown_formula.size());
}

static NodeKind kind_of(const SyntaxTree &tree, const TreeNode &node)
{
    switch (node.code) {
    case OP_AND: return NODE_AND;
    case OP_OR: return NODE_OR;
    case OP_NOT: return NODE_NOT;
    default: return node.code != 0 && node.code <= tree.atom_count ? NODE_ATOM : NODE_NONE;
    }
}

// The label's text, or nullptr when the node shows none.
static const char *label_text(const SyntaxTree &tree, const TreeNode &node)
{
    if (node.code == 0)
        return nullptr;
    if (node.code > MAX_ATOMS)
        return connective_text(node.code);
    if (node.code > tree.atom_count)
        return nullptr;
    return tree.atoms[node.code - 1];
}

// Only links that point forward are drawn; 0 means no child. A link past the last node would
// leave the tree, so it is not followed either.
static int child_of(const SyntaxTree &tree, int i, int link)
{
    return link > i && link < tree.node_count ? link : -1;
}

static void add_child_line(PictureBuilder &l, const TreeNode &parent, int child)
{
    const TreeNode &c = l.tree.nodes[child];
    l.picture.lines.push_back({parent.x + NODE_CENTRE_X, parent.y + BOX_BOTTOM + 1,
                               c.x + NODE_CENTRE_X, c.y + BOX_TOP});
}

static void add_node(PictureBuilder &l, int i)
{
    const TreeNode &node = l.tree.nodes[i];
    PictureNode entry{};
    entry.index = i;
    entry.box = static_cast<int>(l.picture.boxes.size());
    entry.label = -1;
    entry.left = child_of(l.tree, i, node.left);
    entry.right = child_of(l.tree, i, node.right);
    entry.kind = kind_of(l.tree, node);
    // The outline through pixel centres runs from BOX_LEFT + 0.5 to BOX_RIGHT + 0.5.
    entry.centre_x = node.x + (BOX_LEFT + BOX_RIGHT + 1) / 2;
    entry.centre_y = node.y + (BOX_TOP + BOX_BOTTOM + 1) / 2;
    l.picture.boxes.push_back(
        {node.x + BOX_LEFT, node.y + BOX_TOP, node.x + BOX_RIGHT, node.y + BOX_BOTTOM});
    if (entry.left >= 0)
        add_child_line(l, node, entry.left);
    if (entry.right >= 0)
        add_child_line(l, node, entry.right);
    const char *text = label_text(l.tree, node);
    if (text != nullptr) {
        copy_text(entry.caption, shown_text(text));
        if (entry.kind == NODE_ATOM)
            copy_text(entry.name, text);
    }
    if (text != nullptr && l.measure != nullptr) {
        // Placed from x = 0, then moved to centre its width on the box's middle; w / 2 drops
        // the half.
        int w;
        PictureText label = place_token(*l.measure, 0, node.y + LABEL_TOP, text, &w);
        label.x += node.x + NODE_CENTRE_X - w / 2;
        entry.label = static_cast<int>(l.picture.labels.size());
        l.picture.labels.push_back(label);
    }
    l.picture.nodes.push_back(entry);
}

static int extent(int largest, int minimum)
{
    const int e = largest + PICTURE_MARGIN;
    return e < minimum ? minimum : e;
}

static Outcome make_picture(const SyntaxTree &tree, const TextMeasure *measure,
                            TreePicture &picture, std::vector<size_t> *breaks)
{
    picture = TreePicture{};
    picture.width = extent(tree.max_x, SCREEN_PAPER_WIDTH);
    picture.height = extent(tree.max_y, SCREEN_PAPER_HEIGHT);
    picture.rule = {0, RULE_Y, picture.width - 1, RULE_Y};
    PictureBuilder l{tree, measure, picture, HEADER_X, breaks};
    try {
        add_header_token(&l, HEADER_LABEL);
        walk_formula(tree, add_formula_token, &l);
        picture.header_run = HEADER_LABEL + picture.shown_formula;
        // The documents set it on one line, which the picture's edge cuts as the screen's does.
        const TextExtent e = document_text_extent(picture.header_run.c_str(), TEXT_EM_PIXELS);
        picture.header_lines.push_back(
            {HEADER_X, HEADER_BASELINE, picture.header_run, e,
             PictureRect{HEADER_X, 0, picture.width - 1, RULE_Y - 1}});
        for (int i = 0; i < tree.node_count; ++i)
            add_node(l, i);
    } catch (const std::bad_alloc &) {
        picture = TreePicture{};
        return failure(OUTCOME_NO_MEMORY);
    }
    return done();
}

Outcome make_tree_picture(const SyntaxTree &tree, const TextMeasure &measure,
                          TreePicture &picture)
{
    return make_picture(tree, &measure, picture, nullptr);
}

Outcome make_document_picture(const SyntaxTree &tree, const DocumentOptions &options,
                              TreePicture &picture)
{
    std::vector<size_t> breaks;
    const Outcome made = make_picture(tree, nullptr, picture, &breaks);
    if (made.failed())
        return made;
    try {
        lay_out_document(options, breaks, picture);
    } catch (const std::bad_alloc &) {
        picture = TreePicture{};
        return failure(OUTCOME_NO_MEMORY);
    }
    return done();
}

Outcome make_document_picture(const SyntaxTree &tree, TreePicture &picture)
{
    return make_document_picture(tree, DEFAULT_DOCUMENT, picture);
}
