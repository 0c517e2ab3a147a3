// The intro's example tree, parsed, laid out and drawn here with the tree page's rules: the
// main connective of a range is the one at the lowest parenthesis depth, then the lowest code
// ('&' before '|' before '!'), then the leftmost; leaves are 100 pixels apart in text order,
// levels 80 apart, a connective above the mean of its children; every box is 60x30 with its
// label centred, and the header line prints the fully parenthesised formula.
#include "tools/example_tree.h"

#include <cctype>
#include <cstdio>
#include <cstring>

enum {
    MAX_NODES = 64,
    LEAF_SPACING = 100,
    LEVEL_SPACING = 80,
    PICTURE_MIN_WIDTH = 675,
    PICTURE_MIN_HEIGHT = 600,
    GLYPH_GAP = 2,
};

struct Node {
    char op;        // '&', '|' or '!'; 0 for an atom
    char name[32];  // the atom's name
    int left;       // child indices, 0 = none (the root is never a child)
    int right;
    int x;
    int y;
};

struct Tree {
    Node nodes[MAX_NODES];
    int count;
    int leaves;
    int max_x;
    int max_y;
};

static Tree tree;
static BITMAP *picture;
static FONT *text_font;
static FONT *glyph_font;

static int connective_rank(char c)
{
    return c == '&' ? 1 : c == '|' ? 2 : c == '!' ? 3 : 0;
}

static int parse(const char *text, int start, int end);

static int parse_atom(const char *text, int start, int end)
{
    while (start <= end && (text[start] == ' ' || text[start] == '('))
        start++;
    while (end >= start && (text[end] == ' ' || text[end] == ')'))
        end--;
    int length = end - start + 1;
    if (length <= 0 || length >= static_cast<int>(sizeof tree.nodes[0].name))
        return -1;
    for (int i = start; i <= end; i++)
        if (!isalnum(static_cast<unsigned char>(text[i])) && text[i] != '_')
            return -1;
    Node &leaf = tree.nodes[tree.count];
    memcpy(leaf.name, text + start, length);
    leaf.name[length] = '\0';
    leaf.x = LEAF_SPACING * tree.leaves++;
    return tree.count++;
}

static int parse(const char *text, int start, int end)
{
    if (tree.count == MAX_NODES)
        return -1;
    int depth = 0, best_depth = 1 << 20, best_rank = 0, at = -1;
    for (int i = start; i <= end; i++) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        int rank = connective_rank(text[i]);
        if (rank && (depth < best_depth || (depth == best_depth && rank < best_rank))) {
            at = i;
            best_depth = depth;
            best_rank = rank;
        }
    }
    if (depth != 0)
        return -1;
    if (at < 0)
        return parse_atom(text, start, end);
    int index = tree.count++;
    tree.nodes[index].op = text[at];
    for (int open = 0; open < best_depth; start++)
        open += text[start] == '(';
    for (int close = 0; close < best_depth; end--)
        close += text[end] == ')';
    if (text[at] != '!') {
        int left = parse(text, start, at - 1);
        if (left < 0)
            return -1;
        tree.nodes[index].left = left;
    }
    int right = parse(text, at + 1, end);
    if (right < 0)
        return -1;
    tree.nodes[index].right = right;
    return index;
}

static int place(int index, int depth)
{
    Node &n = tree.nodes[index];
    n.y = depth * LEVEL_SPACING;
    if (n.y > tree.max_y)
        tree.max_y = n.y;
    if (n.op) {
        int sum = 0, count = 0;
        if (n.left) {
            sum += place(n.left, depth + 1);
            count++;
        }
        sum += place(n.right, depth + 1);
        n.x = sum / (count + 1);
    }
    if (n.x > tree.max_x)
        tree.max_x = n.x;
    return n.x;
}

// A connective and the Greek atom names are glyphs of the symbol font, drawn GLYPH_GAP pixels
// right of the running x; every other token is text of the GUI font.
static int token(int x, int y, const char *text, int draw)
{
    static const struct {
        const char *token;
        const char *glyph;
    } symbols[] = {
        {"alfa", "a"}, {"alpha", "a"}, {"beta", "b"},   {"gamma", "g"}, {"gama", "g"},
        {"delta", "d"}, {"&", "\xD9"}, {"|", "\xDA"}, {"!", "\xD8"},
    };
    for (const auto &s : symbols)
        if (strcasecmp(text, s.token) == 0) {
            if (draw)
                textout_ex(picture, glyph_font, s.glyph, x + GLYPH_GAP, y, 0, -1);
            return text_length(glyph_font, s.glyph) + GLYPH_GAP;
        }
    if (draw)
        textout_ex(picture, text_font, text, x, y, 0, -1);
    return text_length(text_font, text);
}

static int label(int x, int y, const Node &n, int draw)
{
    char op[2] = {n.op, '\0'};
    return token(x, y, n.op ? op : n.name, draw);
}

static int formula(int index, int x, int y)
{
    const Node &n = tree.nodes[index];
    if (!n.op)
        return x + label(x, y, n, 1);
    x += token(x, y, "(", 1);
    if (n.left)
        x = formula(n.left, x, y);
    x += label(x, y, n, 1);
    x = formula(n.right, x, y);
    return x + token(x, y, ")", 1);
}

BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font)
{
    memset(&tree, 0, sizeof tree);
    if (parse(proposition, 0, static_cast<int>(strlen(proposition)) - 1) != 0) {
        fprintf(stderr, "the example proposition \"%s\" is refused\n", proposition);
        return nullptr;
    }
    place(0, 0);
    if (picture)
        destroy_bitmap(picture);
    int width = tree.max_x + 100 < PICTURE_MIN_WIDTH ? PICTURE_MIN_WIDTH : tree.max_x + 100;
    int height = tree.max_y + 100 < PICTURE_MIN_HEIGHT ? PICTURE_MIN_HEIGHT : tree.max_y + 100;
    picture = create_bitmap(width, height);
    if (!picture) {
        fprintf(stderr, "cannot create the example tree's bitmap\n");
        return nullptr;
    }
    text_font = gui_font;
    glyph_font = symbol_font;
    clear_to_color(picture, makecol(255, 255, 255));
    hline(picture, 0, 30, width, 0);
    formula(0, 10 + token(10, 5, "Vyrok: ", 1), 5);
    for (int i = 0; i < tree.count; i++) {
        const Node &n = tree.nodes[i];
        rect(picture, n.x + 20, n.y + 50, n.x + 79, n.y + 79, 0);
        const int children[] = {n.left, n.right};
        for (int child : children)
            if (child > i)
                line(picture, n.x + 50, n.y + 80, tree.nodes[child].x + 50,
                     tree.nodes[child].y + 50, 0);
        int w = label(0, 0, n, 0);
        label(n.x + 50 - w / 2, n.y + 56, n, 1);
    }
    return picture;
}
