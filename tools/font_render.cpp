// vorn_fontgen: a TrueType font's hinted monochrome glyphs as the grid that dat grabs as a FONT.
#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum {
    MAX_CODE = 255,            // single-byte text: a code is one byte
    GRID_COLUMNS = 16,         // glyph cells per row of the grid picture
    GRID_BORDER = 255,         // colour that separates the cells
    GRID_INK = 1,              // a set pixel of a monochrome glyph
    GRID_PAPER = 0,
    NO_CHARACTER = -1,
    TIGHT_RIGHT_BLANK = 1,     // blank columns a tight cell keeps right of its ink, at most
};

struct CharMap {
    long unicode[MAX_CODE + 1]; // NO_CHARACTER where the map leaves a code blank
    int first;
    int last;
};

struct CellMetrics {
    int ascent;  // rows above the baseline, the baseline row excluded
    int descent; // rows from the baseline down, the baseline row included
};

static void fail(const char *what, const char *detail)
{
    fprintf(stderr, "vorn_fontgen: %s%s%s\n", what, detail[0] ? ": " : "", detail);
    exit(1);
}

// One line is "CODE UNICODE" or "FIRST-LAST UNICODE" (consecutive characters), in C notation
// for the codes and U+XXXX for the character; anything after them and lines starting with '#'
// are comments.
static void read_charmap(const char *path, CharMap *map)
{
    FILE *in = fopen(path, "r");
    if (!in)
        fail("cannot read the character map", path);
    for (long &u : map->unicode)
        u = NO_CHARACTER;
    map->first = MAX_CODE + 1;
    map->last = -1;
    char line[256];
    int line_number = 0;
    while (fgets(line, sizeof line, in)) {
        line_number++;
        char *p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0')
            continue;
        char *end;
        long first = strtol(p, &end, 0);
        long last = first;
        if (*end == '-')
            last = strtol(end + 1, &end, 0);
        while (*end == ' ' || *end == '\t')
            end++;
        long unicode = -1;
        if (strncmp(end, "U+", 2) == 0)
            unicode = strtol(end + 2, &end, 16);
        if (first < 0 || last > MAX_CODE || first > last || unicode < 0) {
            char where[300];
            snprintf(where, sizeof where, "%s line %d", path, line_number);
            fail("malformed character map entry", where);
        }
        for (long code = first; code <= last; code++)
            map->unicode[code] = unicode + (code - first);
        if (first < map->first)
            map->first = static_cast<int>(first);
        if (last > map->last)
            map->last = static_cast<int>(last);
    }
    fclose(in);
    if (map->last < 0)
        fail("the character map is empty", path);
}

static const FT_Bitmap *render_glyph(FT_Face face, long unicode)
{
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(unicode));
    if (index == 0)
        return nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return nullptr;
    return &face->glyph->bitmap;
}

// Every glyph cell has the same height, taken from the ink of printable ASCII at this size, so
// that fonts made from the same face and size share one baseline and one text_height.
static CellMetrics ascii_metrics(FT_Face face)
{
    CellMetrics m = {0, 0};
    for (long c = 0x21; c <= 0x7E; c++) {
        const FT_Bitmap *b = render_glyph(face, c);
        if (!b)
            continue;
        int top = face->glyph->bitmap_top;
        int bottom = static_cast<int>(b->rows) - top;
        if (top > m.ascent)
            m.ascent = top;
        if (bottom > m.descent)
            m.descent = bottom;
    }
    return m;
}

static bool ink_at(const FT_Bitmap *b, int x, int y)
{
    const unsigned char *row = b->buffer + y * b->pitch;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Whether row y of the glyph's bitmap falls inside the cell.
static bool row_in_cell(FT_Face face, int y, CellMetrics m)
{
    int row = m.ascent - face->glyph->bitmap_top + y;
    return row >= 0 && row < m.ascent + m.descent;
}

// The first and last bitmap column with ink in the rows the cell shows; false when none has.
static bool ink_columns(FT_Face face, const FT_Bitmap *b, CellMetrics m, int *first, int *last)
{
    *first = static_cast<int>(b->width);
    *last = -1;
    for (int y = 0; y < static_cast<int>(b->rows); y++) {
        if (!row_in_cell(face, y, m))
            continue;
        for (int x = 0; x < static_cast<int>(b->width); x++)
            if (ink_at(b, x, y)) {
                *first = x < *first ? x : *first;
                *last = x > *last ? x : *last;
            }
    }
    return *last >= 0;
}

// A glyph's cell is its advance wide; ink left of the origin (a 'j' tail) is shifted into the
// cell and widens it, since a grabbed font has no bearings. A character the face lacks gets
// a blank cell as wide as a space. A tight cell starts at the glyph's first ink column and
// ends at most TIGHT_RIGHT_BLANK columns after its last, never past the full cell; a glyph
// without ink in the cell keeps the full cell.
struct Cell {
    int width;
    int shift; // with bitmap_left, the cell column of the bitmap's column 0
};

static Cell cell_of(FT_Face face, const FT_Bitmap *b, int space_width, CellMetrics m, bool tight)
{
    if (!b)
        return Cell{space_width, 0};
    int advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    int left = face->glyph->bitmap_left;
    int shift = left < 0 ? -left : 0;
    int right = left + shift + static_cast<int>(b->width);
    int width = advance + shift > right ? advance + shift : right;
    Cell full{width > 0 ? width : 1, shift};
    int first, last;
    if (!tight || !ink_columns(face, b, m, &first, &last))
        return full;
    int blank_right = full.width - 1 - (left + full.shift + last);
    if (blank_right > TIGHT_RIGHT_BLANK)
        blank_right = TIGHT_RIGHT_BLANK;
    return Cell{last - first + 1 + blank_right, -left - first};
}

static int clipped_rows(FT_Face face, const FT_Bitmap *b, CellMetrics m)
{
    int clipped = 0;
    for (int y = 0; y < static_cast<int>(b->rows); y++) {
        if (row_in_cell(face, y, m))
            continue;
        for (int x = 0; x < static_cast<int>(b->width); x++)
            if (ink_at(b, x, y)) {
                clipped++;
                break;
            }
    }
    return clipped;
}

static void paint_glyph(BITMAP *grid, int x0, int y0, FT_Face face, const FT_Bitmap *b, Cell cell,
                        CellMetrics m)
{
    int height = m.ascent + m.descent;
    for (int y = 0; y < static_cast<int>(b->rows); y++) {
        int row = m.ascent - face->glyph->bitmap_top + y;
        if (row < 0 || row >= height)
            continue;
        for (int x = 0; x < static_cast<int>(b->width); x++) {
            int col = face->glyph->bitmap_left + cell.shift + x;
            if (col >= 0 && col < cell.width && ink_at(b, x, y))
                putpixel(grid, x0 + col, y0 + row, GRID_INK);
        }
    }
}

// Glyphs the face cannot give in full are worth a note, not a failure: the codes that matter
// are checked by the archive tests.
static void report_codes(const char *what, const int *codes, int count)
{
    if (count == 0)
        return;
    fprintf(stderr, "vorn_fontgen: %d codes %s:", count, what);
    for (int i = 0; i < count; i++)
        fprintf(stderr, " 0x%02X", codes[i]);
    fprintf(stderr, "\n");
}

// The grid: cells of paper colour, each row of cells framed by border lines, which is the
// layout the datafile tool's bitmap-font grabber scans for.
static void write_grid(FT_Face face, const CharMap &map, CellMetrics m, bool tight,
                       const char *out_path)
{
    const FT_Bitmap *space = render_glyph(face, ' ');
    int space_width = space ? static_cast<int>((face->glyph->advance.x + 32) >> 6) : 1;
    int count = map.last - map.first + 1;
    Cell cells[MAX_CODE + 1];
    int grid_width = 0;
    for (int i = 0; i < count; i++) {
        long u = map.unicode[map.first + i];
        cells[i] = cell_of(face, u == NO_CHARACTER ? nullptr : render_glyph(face, u), space_width,
                           m, tight);
    }
    for (int i = 0; i < count; i += GRID_COLUMNS) {
        int w = 1;
        for (int j = i; j < i + GRID_COLUMNS && j < count; j++)
            w += cells[j].width + 1;
        if (w > grid_width)
            grid_width = w;
    }
    int height = m.ascent + m.descent;
    int rows = (count + GRID_COLUMNS - 1) / GRID_COLUMNS;
    BITMAP *grid = create_bitmap_ex(8, grid_width, rows * (height + 1) + 1);
    if (!grid)
        fail("cannot create the grid bitmap", "");
    clear_to_color(grid, GRID_BORDER);
    int missing[MAX_CODE + 1], clipped[MAX_CODE + 1];
    int missing_count = 0, clipped_count = 0;
    for (int i = 0; i < count; i++) {
        int code = map.first + i;
        int x0 = 1;
        for (int j = i - i % GRID_COLUMNS; j < i; j++)
            x0 += cells[j].width + 1;
        int y0 = 1 + (i / GRID_COLUMNS) * (height + 1);
        rectfill(grid, x0, y0, x0 + cells[i].width - 1, y0 + height - 1, GRID_PAPER);
        long u = map.unicode[code];
        const FT_Bitmap *b = u == NO_CHARACTER ? nullptr : render_glyph(face, u);
        if (u != NO_CHARACTER && !b)
            missing[missing_count++] = code;
        if (!b)
            continue;
        if (clipped_rows(face, b, m))
            clipped[clipped_count++] = code;
        paint_glyph(grid, x0, y0, face, b, cells[i], m);
    }
    report_codes("not in the face, left blank", missing, missing_count);
    report_codes("taller than the cell, clipped", clipped, clipped_count);
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = RGB{63, 0, 63, 0};
    pal[GRID_PAPER] = RGB{63, 63, 63, 0};
    pal[GRID_INK] = RGB{0, 0, 0, 0};
    if (save_pcx(out_path, grid, pal) != 0)
        fail("cannot write", out_path);
    destroy_bitmap(grid);
}

static void write_script(const char *script_path, const char *grid_path, const CharMap &map)
{
    FILE *out = fopen(script_path, "w");
    if (!out)
        fail("cannot write", script_path);
    const char *name = strrchr(grid_path, '/');
    fprintf(out, "%s 0x%02X 0x%02X\n", name ? name + 1 : grid_path, map.first, map.last);
    if (fclose(out) != 0)
        fail("cannot write", script_path);
}

// With --tight, a cell holds its glyph's ink and no more than one blank column after it, for
// fonts whose glyphs are set with their own spacing around them.
int main(int argc, char **argv)
{
    bool tight = argc > 1 && strcmp(argv[1], "--tight") == 0;
    if (tight) {
        argc--;
        argv++;
    }
    if (argc != 6)
        fail("usage", "vorn_fontgen [--tight] FONT.ttf PIXEL_SIZE CHARMAP OUT.pcx OUT.txt");
    int pixels = atoi(argv[2]);
    if (pixels < 4 || pixels > 200)
        fail("pixel size out of range", argv[2]);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        fail("cannot start the graphics library", "");
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        fail("cannot start FreeType", "");
    if (FT_New_Face(library, argv[1], 0, &face) != 0)
        fail("cannot open the font", argv[1]);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
        fail("the font has no such size", argv[2]);
    CharMap map;
    read_charmap(argv[3], &map);
    CellMetrics m = ascii_metrics(face);
    write_grid(face, map, m, tight, argv[4]);
    write_script(argv[5], argv[4], map);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
