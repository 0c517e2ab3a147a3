// The intro picture: the intro page laid out in two columns over the screen's paper, in the
// archive's fonts, with its example tree drawn as the tree page draws it.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "picture/picture.h"
#include "tools/example_tree.h"
#include "tools/intro_picture.h"

enum {
    PAGE_WIDTH = SCREEN_PAPER_WIDTH,
    PAGE_HEIGHT = SCREEN_PAPER_HEIGHT,
    MARGIN = 20,
    LEFT_COLUMN_WIDTH = 315,
    RIGHT_COLUMN_X = 350,
    TAB_INDENT = 62,
    LINE_GAP = 3, // pixels between two lines of text
    HEADING_GAP = 8,
    EXAMPLE_PAD = 8,
    SYMBOL_OFFSET = 1, // a symbol stands this far right of the text before it, and as far
                       // again before the text after it
    SOURCE_DEPTH = 24,
};

struct Fonts {
    FONT *text;
    FONT *symbol;
    FONT *title;
    FONT *heading;
};

struct Layout {
    const IntroPage &page;
    BITMAP *bmp;
    Fonts fonts;
    int x;     // left edge of the current column
    int width; // width of the current column
    int y;     // top of the next line
    int columns_top;
    int line_number;
};

// A line that does not fit its column, or a page that runs out of rows, fails the build.
static void fail(const Layout &layout, const char *what)
{
    intro_fail(layout.page, layout.line_number, what);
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

// Draws (or, with draw 0, only measures) a text with its symbols in f; the width.
static int text_run(Layout &layout, FONT *f, const std::string &text, int x, int y, int colour,
                    int draw)
{
    std::vector<IntroRun> runs;
    intro_runs(text, runs);
    const int start = x;
    for (const IntroRun &run : runs) {
        if (run.unicode == nullptr) {
            if (draw)
                textout_ex(layout.bmp, f, run.plain.c_str(), x, y, colour, -1);
            x += text_length(f, run.plain.c_str());
            continue;
        }
        const char glyph[2] = {static_cast<char>(run.glyph), '\0'};
        if (draw)
            textout_ex(layout.bmp, layout.fonts.symbol, glyph, x + SYMBOL_OFFSET, y, colour, -1);
        x += text_length(layout.fonts.symbol, glyph) + 2 * SYMBOL_OFFSET;
    }
    return x - start;
}

static void need_rows(Layout &layout, int rows)
{
    if (layout.y + rows > PAGE_HEIGHT - MARGIN / 2)
        fail(layout, "the page is full");
}

static void draw_line(Layout &layout, FONT *f, const std::string &text, int colour)
{
    need_rows(layout, text_height(f));
    if (text_run(layout, f, text, layout.x, layout.y, colour, 0) > layout.width)
        fail(layout, "the line is wider than its column");
    text_run(layout, f, text, layout.x, layout.y, colour, 1);
    layout.y += text_height(f) + LINE_GAP;
}

// The name in bold, the rest from TAB_INDENT on.
static void draw_named_line(Layout &layout, const IntroLine &line)
{
    const int th = text_height(layout.fonts.text);
    need_rows(layout, th);
    if (text_run(layout, layout.fonts.heading, line.name, 0, 0, 0, 0) >= TAB_INDENT ||
        TAB_INDENT + text_run(layout, layout.fonts.text, line.rest, 0, 0, 0, 0) > layout.width)
        fail(layout, "the line is wider than its column");
    text_run(layout, layout.fonts.heading, line.name, layout.x, layout.y, text_colour(), 1);
    text_run(layout, layout.fonts.text, line.rest, layout.x + TAB_INDENT, layout.y,
             text_colour(), 1);
    layout.y += th + LINE_GAP;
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

static void draw_example(Layout &layout, const std::string &proposition)
{
    int rule_y;
    BITMAP *tree =
        draw_example_tree(proposition.c_str(), layout.fonts.text, layout.fonts.symbol, &rule_y);
    if (!tree)
        fail(layout, "no example tree");
    int right, bottom;
    ink_extent(tree, rule_y, &right, &bottom);
    int w = right + 1 + EXAMPLE_PAD;
    int h = bottom + 1 + EXAMPLE_PAD;
    if (w + 2 > layout.width)
        fail(layout, "the example tree is wider than its column");
    need_rows(layout, h + 2);
    rect(layout.bmp, layout.x, layout.y, layout.x + w + 1, layout.y + h + 1, rule_colour());
    blit(tree, layout.bmp, 0, 0, layout.x + 1, layout.y + 1, w, h);
    destroy_bitmap(tree);
    layout.y += h + 2 + LINE_GAP * 2;
}

static void draw_rule(Layout &layout)
{
    need_rows(layout, 2 * LINE_GAP + 1);
    layout.y += LINE_GAP;
    hline(layout.bmp, MARGIN, layout.y, PAGE_WIDTH - MARGIN - 1, rule_colour());
    layout.y += 2 * LINE_GAP + 1;
    layout.columns_top = layout.y;
    layout.width = LEFT_COLUMN_WIDTH;
}

static void draw_page_line(Layout &layout, const IntroLine &line)
{
    layout.line_number = line.number;
    switch (line.kind) {
    case INTRO_HEADING:
        if (layout.y > layout.columns_top)
            layout.y += HEADING_GAP;
        draw_line(layout, layout.fonts.heading, line.text, accent_colour());
        break;
    case INTRO_TITLE:
        draw_line(layout, layout.fonts.title, line.text, accent_colour());
        break;
    case INTRO_RULE:
        draw_rule(layout);
        break;
    case INTRO_RIGHT_COLUMN:
        layout.x = RIGHT_COLUMN_X;
        layout.width = PAGE_WIDTH - MARGIN - RIGHT_COLUMN_X;
        layout.y = layout.columns_top;
        break;
    case INTRO_EXAMPLE:
        draw_example(layout, line.text);
        break;
    case INTRO_GAP:
        layout.y += (text_height(layout.fonts.text) + LINE_GAP) / 2;
        break;
    case INTRO_TEXT:
        if (line.named)
            draw_named_line(layout, line);
        else
            draw_line(layout, layout.fonts.text, line.text, text_colour());
        break;
    }
}

static FONT *open_font(const char *path)
{
    FONT *f = load_font(path, nullptr, nullptr);
    if (!f) {
        fprintf(stderr, "vorn_intro: cannot load the font %s\n", path);
        exit(1);
    }
    return f;
}

void write_intro_picture(const IntroPage &page, const char *const font_paths[4],
                         const char *out_path)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        intro_fail(page, 0, "cannot start the graphics library");
    set_uformat(U_ASCII);
    set_color_depth(SOURCE_DEPTH);
    Layout layout{page, create_bitmap(PAGE_WIDTH, PAGE_HEIGHT),
                  Fonts{open_font(font_paths[0]), open_font(font_paths[1]),
                        open_font(font_paths[2]), open_font(font_paths[3])},
                  MARGIN, PAGE_WIDTH - 2 * MARGIN, MARGIN / 2, MARGIN / 2, 0};
    if (!layout.bmp)
        intro_fail(page, 0, "cannot create the picture");
    clear_to_color(layout.bmp, makecol(255, 255, 255));
    for (const IntroLine &line : page.lines)
        draw_page_line(layout, line);
    if (save_bmp(out_path, layout.bmp, nullptr) != 0) {
        fprintf(stderr, "vorn_intro: cannot write %s\n", out_path);
        exit(1);
    }
    destroy_bitmap(layout.bmp);
    for (FONT *f : {layout.fonts.text, layout.fonts.symbol, layout.fonts.title, layout.fonts.heading})
        destroy_font(f);
}
