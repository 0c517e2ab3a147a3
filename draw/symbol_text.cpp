// Text of the tree picture: the token primitive with its symbol-font substitutions, and the
// formula, header and node labels built on it from the global SyntaxTree.
#include "draw/symbol_text.h"

#include "resources/archive.h"
#include "model/ascii_case.h"
#include "model/tree_store.h"

enum { ATOM_CODE_LIMIT = 128 }; // codes up to this are atom numbers, above it connectives

struct Substitution {
    const char *token;
    unsigned char glyph; // its code in the symbol font, which follows the Symbol encoding
};

static const Substitution SUBSTITUTIONS[] = {
    {"alfa", 0x61},  {"alpha", 0x61}, {"beta", 0x62}, {"gamma", 0x67}, {"gama", 0x67},
    {"delta", 0x64}, {"&", 0xD9},     {"|", 0xDA},    {"!", 0xD8},
};

static const char HEADER_TEXT[] = "Vyrok: ";
static const int TEXT_COLOUR = 0;
static const int NO_BACKGROUND = -1;

int draw_token(BITMAP *bmp, int x, int y, const char *text, int fg, int bg, int draw)
{
    for (const Substitution &s : SUBSTITUTIONS) {
        if (ascii_casecmp(text, s.token) != 0)
            continue;
        const char glyph[2] = {static_cast<char>(s.glyph), '\0'};
        FONT *symbols = static_cast<FONT *>(resource_archive[RES_SYMBOL_FONT].dat);
        const int width = text_length(symbols, glyph) + GLYPH_OFFSET;
        if (draw == 1)
            textout_ex(bmp, symbols, glyph, x + GLYPH_OFFSET, y, fg, bg);
        return width;
    }
    const int width = text_length(font, text);
    if (draw == 1)
        textout_ex(bmp, font, text, x, y, fg, bg);
    return width;
}

static const char *atom_name(int code)
{
    return SyntaxTree.atoms[code - 1];
}

int draw_formula(BITMAP *bmp, int index, int parent, int x, int y)
{
    // A child must lie after the node it hangs from: this ends the walk at an absent child
    // (index 0) and refuses any link that points backwards.
    if (index <= parent || index < 0 || index >= SyntaxTree.node_count)
        return x;
    const TreeNode &node = SyntaxTree.nodes[index];
    if (node.code == 0)
        return x;
    if (node.code <= ATOM_CODE_LIMIT) {
        if (node.code > SyntaxTree.atom_count)
            return x;
        return x + draw_token(bmp, x, y, atom_name(node.code), TEXT_COLOUR, NO_BACKGROUND, 1);
    }
    x += draw_token(bmp, x, y, "(", TEXT_COLOUR, NO_BACKGROUND, 1);
    x = draw_formula(bmp, node.left, index, x, y);
    x += draw_token(bmp, x, y, connective_text(node.code), TEXT_COLOUR, NO_BACKGROUND, 1);
    x = draw_formula(bmp, node.right, index, x, y);
    x += draw_token(bmp, x, y, ")", TEXT_COLOUR, NO_BACKGROUND, 1);
    return x;
}

int draw_header(BITMAP *bmp, int x, int y)
{
    const int w = draw_token(bmp, x, y, HEADER_TEXT, TEXT_COLOUR, NO_BACKGROUND, 1);
    return draw_formula(bmp, 0, -1, x + w, y);
}

int draw_node_label(BITMAP *bmp, int x, int y, int index, int draw)
{
    if (index < 0 || index >= SyntaxTree.node_count)
        return 0;
    const TreeNode &node = SyntaxTree.nodes[index];
    if (node.code == 0)
        return 0;
    if (node.code > ATOM_CODE_LIMIT)
        return draw_token(bmp, x, y, connective_text(node.code), TEXT_COLOUR, NO_BACKGROUND, draw);
    if (node.code > SyntaxTree.atom_count)
        return 0;
    return draw_token(bmp, x, y, atom_name(node.code), TEXT_COLOUR, NO_BACKGROUND, draw);
}
