// vorn_introgen: lays out the intro page's words as the BMP the archive holds as its intro picture.
#include "tools/example_tree.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/limits.h"
#include "picture/symbols.h"
#include "words/words.h"

enum {
    MARGIN = 20,
    LEFT_COLUMN_WIDTH = 315,
    RIGHT_COLUMN_X = 350,
    TAB_INDENT = 62,
    LINE_GAP = 3,   // pixels between two lines of text
    HEADING_GAP = 8,
    EXAMPLE_PAD = 8,
    SOURCE_DEPTH = 24,
};

struct Fonts {
    FONT *text;
    FONT *symbol;
    FONT *title;
    FONT *heading;
};

struct Page {
    BITMAP *bmp;
    Fonts fonts;
    int x;         // left edge of the current column
    int width;     // width of the current column
    int y;         // top of the next line
    int columns_top;
    int line_number;
};

// A line that does not fit its column, or a page that runs out of rows, fails the build.
static void fail(const Page &page, const char *what)
{
    fprintf(stderr, "vorn_introgen: line %d of the intro page: %s\n", page.line_number, what);
    exit(1);
}

static int text_colour()
{
    return makecol(0, 0, 0);
}

static int accent_colour()
{
    return makecol(0, 72, 144);
}

static int rule_colour()
{
    return makecol(150, 150, 150);
}

// The symbol font's glyph of the symbol that {word} names, word being length characters long,
// as a text; "" when it names none.
static std::string symbol_glyph(const char *word, int length)
{
    const Symbol *s = symbol_named(word, static_cast<size_t>(length));
    return s != nullptr ? std::string(1, static_cast<char>(s->glyph)) : std::string();
}

// Draws (or, with draw 0, only measures) a run of text with its {name} glyphs; the width.
static int text_run(Page &page, FONT *f, const char *text, int x, int y, int colour, int draw)
{
    int start = x;
    char piece[256];
    while (*text) {
        const char *open = strchr(text, '{');
        int plain = open ? static_cast<int>(open - text) : static_cast<int>(strlen(text));
        if (plain >= static_cast<int>(sizeof piece))
            fail(page, "a line is too long");
        memcpy(piece, text, plain);
        piece[plain] = '\0';
        if (draw)
            textout_ex(page.bmp, f, piece, x, y, colour, -1);
        x += text_length(f, piece);
        if (!open)
            break;
        const char *close = strchr(open, '}');
        const std::string glyph =
            close ? symbol_glyph(open + 1, static_cast<int>(close - open - 1)) : std::string();
        if (glyph.empty())
            fail(page, "unknown {glyph}");
        if (draw)
            textout_ex(page.bmp, page.fonts.symbol, glyph.c_str(), x + 1, y, colour, -1);
        x += text_length(page.fonts.symbol, glyph.c_str()) + 2;
        text = close + 1;
    }
    return x - start;
}

static void need_rows(Page &page, int rows)
{
    if (page.y + rows > PAGE_AREA_HEIGHT - MARGIN / 2)
        fail(page, "the page is full");
}

static void draw_line(Page &page, FONT *f, const char *text, int colour)
{
    need_rows(page, text_height(f));
    if (text_run(page, f, text, page.x, page.y, colour, 0) > page.width)
        fail(page, "the line is wider than its column");
    text_run(page, f, text, page.x, page.y, colour, 1);
    page.y += text_height(f) + LINE_GAP;
}

static void draw_tabbed_line(Page &page, char *text)
{
    char *tab = strchr(text, '\t');
    if (!tab) {
        draw_line(page, page.fonts.text, text, text_colour());
        return;
    }
    *tab = '\0';
    const char *rest = tab + 1 + strspn(tab + 1, "\t");
    int th = text_height(page.fonts.text);
    need_rows(page, th);
    if (text_run(page, page.fonts.heading, text, 0, 0, 0, 0) >= TAB_INDENT ||
        TAB_INDENT + text_run(page, page.fonts.text, rest, 0, 0, 0, 0) > page.width)
        fail(page, "the line is wider than its column");
    text_run(page, page.fonts.heading, text, page.x, page.y, text_colour(), 1);
    text_run(page, page.fonts.text, rest, page.x + TAB_INDENT, page.y, text_colour(), 1);
    page.y += th + LINE_GAP;
}

// The part of the tree picture worth showing: from the top-left corner to just past the
// header text and the boxes; the rule, across the whole picture, does not count.
static void ink_extent(BITMAP *bmp, int rule_y, int *right, int *bottom)
{
    int white = makecol(255, 255, 255);
    *right = 0;
    *bottom = rule_y;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            if (y != rule_y && getpixel(bmp, x, y) != white) {
                if (x > *right)
                    *right = x;
                if (y > *bottom)
                    *bottom = y;
            }
}

static void draw_example(Page &page, const char *proposition)
{
    int rule_y;
    BITMAP *tree = draw_example_tree(proposition, page.fonts.text, page.fonts.symbol, &rule_y);
    if (!tree)
        fail(page, "no example tree");
    int right, bottom;
    ink_extent(tree, rule_y, &right, &bottom);
    int w = right + 1 + EXAMPLE_PAD;
    int h = bottom + 1 + EXAMPLE_PAD;
    if (w + 2 > page.width)
        fail(page, "the example tree is wider than its column");
    need_rows(page, h + 2);
    rect(page.bmp, page.x, page.y, page.x + w + 1, page.y + h + 1, rule_colour());
    blit(tree, page.bmp, 0, 0, page.x + 1, page.y + 1, w, h);
    page.y += h + 2 + LINE_GAP * 2;
}

static void draw_rule(Page &page)
{
    need_rows(page, 2 * LINE_GAP + 1);
    page.y += LINE_GAP;
    hline(page.bmp, MARGIN, page.y, PAGE_AREA_WIDTH - MARGIN - 1, rule_colour());
    page.y += 2 * LINE_GAP + 1;
    page.columns_top = page.y;
    page.width = LEFT_COLUMN_WIDTH;
}

static void draw_page_line(Page &page, char *line)
{
    if (strncmp(line, "## ", 3) == 0) {
        if (page.y > page.columns_top)
            page.y += HEADING_GAP;
        draw_line(page, page.fonts.heading, line + 3, accent_colour());
    } else if (strncmp(line, "# ", 2) == 0) {
        draw_line(page, page.fonts.title, line + 2, accent_colour());
    } else if (strcmp(line, "@rule") == 0) {
        draw_rule(page);
    } else if (strcmp(line, "@right") == 0) {
        page.x = RIGHT_COLUMN_X;
        page.width = PAGE_AREA_WIDTH - MARGIN - RIGHT_COLUMN_X;
        page.y = page.columns_top;
    } else if (strncmp(line, "@example ", 9) == 0) {
        draw_example(page, line + 9);
    } else if (line[0] == '@') {
        fail(page, "unknown directive");
    } else if (line[0] == '\0') {
        page.y += (text_height(page.fonts.text) + LINE_GAP) / 2;
    } else {
        draw_tabbed_line(page, line);
    }
}

static FONT *open_font(const char *path)
{
    FONT *f = load_font(path, nullptr, nullptr);
    if (!f) {
        fprintf(stderr, "vorn_introgen: cannot load the font %s\n", path);
        exit(1);
    }
    return f;
}

// The fonts are the scripts that vorn_fontgen writes.
int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: vorn_introgen GUI_FONT.txt SYMBOL_FONT.txt TITLE_FONT.txt "
                        "HEADING_FONT.txt OUT.bmp\n");
        return 1;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "vorn_introgen: cannot start the graphics library\n");
        return 1;
    }
    set_uformat(U_ASCII);
    set_color_depth(SOURCE_DEPTH);
    Page page = {};
    page.fonts = Fonts{open_font(argv[1]), open_font(argv[2]), open_font(argv[3]),
                       open_font(argv[4])};
    page.bmp = create_bitmap(PAGE_AREA_WIDTH, PAGE_AREA_HEIGHT);
    if (!page.bmp) {
        fprintf(stderr, "vorn_introgen: cannot create the page\n");
        return 1;
    }
    clear_to_color(page.bmp, makecol(255, 255, 255));
    page.x = MARGIN;
    page.width = PAGE_AREA_WIDTH - 2 * MARGIN;
    page.y = MARGIN / 2;
    page.columns_top = page.y;
    char line[512];
    for (const char *at = INTRO_PAGE; *at != '\0';) {
        const size_t length = strcspn(at, "\n");
        page.line_number++;
        if (length >= sizeof line)
            fail(page, "a line is too long");
        memcpy(line, at, length);
        line[length] = '\0';
        draw_page_line(page, line);
        at += length + (at[length] == '\n');
    }
    if (save_bmp(argv[5], page.bmp, nullptr) != 0) {
        fprintf(stderr, "vorn_introgen: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
