// vorn_spritegen: a mouse pointer drawn as a text grid, as the 24-bit BMP that dat grabs.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum { MAX_SIDE = 64, SOURCE_DEPTH = 24 };

struct Grid {
    char cells[MAX_SIDE][MAX_SIDE + 1];
    int width;
    int height;
};

static void fail(const char *what, const char *detail)
{
    fprintf(stderr, "vorn_spritegen: %s: %s\n", what, detail);
    exit(1);
}

// Lines starting with ';' are comments.
static void read_grid(const char *path, Grid *grid)
{
    FILE *in = fopen(path, "r");
    if (!in)
        fail("cannot read", path);
    grid->width = 0;
    grid->height = 0;
    char line[256];
    while (fgets(line, sizeof line, in)) {
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == ';' || line[0] == '\0')
            continue;
        int width = static_cast<int>(strlen(line));
        if (strspn(line, ".#o") != strlen(line))
            fail("a grid line holds a character other than '.', '#' and 'o'", path);
        if (grid->height == MAX_SIDE || width > MAX_SIDE)
            fail("the grid is larger than 64x64", path);
        if (grid->height > 0 && width != grid->width)
            fail("the grid lines differ in length", path);
        grid->width = width;
        memcpy(grid->cells[grid->height++], line, width + 1);
    }
    fclose(in);
    if (grid->height == 0)
        fail("the grid is empty", path);
}

// '.' transparent (the mask colour, bright magenta), '#' black, 'o' white. A truecolour source
// converts exactly to the mask colour of every screen depth when the archive is loaded, so the
// pointer stays masked.
static int colour_of(char cell)
{
    switch (cell) {
    case '#':
        return makecol_depth(SOURCE_DEPTH, 0, 0, 0);
    case 'o':
        return makecol_depth(SOURCE_DEPTH, 255, 255, 255);
    default:
        return makecol_depth(SOURCE_DEPTH, 255, 0, 255); // MASK_COLOR_24
    }
}

int main(int argc, char **argv)
{
    if (argc != 3)
        fail("usage", "vorn_spritegen GRID.txt OUT.bmp");
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        fail("cannot start the graphics library", allegro_error);
    Grid grid;
    read_grid(argv[1], &grid);
    BITMAP *sprite = create_bitmap_ex(SOURCE_DEPTH, grid.width, grid.height);
    if (!sprite)
        fail("cannot create the bitmap", argv[1]);
    for (int y = 0; y < grid.height; y++)
        for (int x = 0; x < grid.width; x++)
            putpixel(sprite, x, y, colour_of(grid.cells[y][x]));
    if (save_bmp(argv[2], sprite, nullptr) != 0)
        fail("cannot write", argv[2]);
    destroy_bitmap(sprite);
    return 0;
}
