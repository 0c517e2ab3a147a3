// vorn_icongen: the program's icon, a small proposition's tree on a white sheet, as an RGBA PNG.
#include "tools/example_tree.h"

#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "raster/raster.h"
#include "resources/font_glyphs.h"

enum {
    SUPERSAMPLE = 8, // samples a pixel across and down, averaged to soften slants and glyph edges
    MIN_SIZE = 16,
    MAX_SIZE = 1024,
    LABEL_DEPTH = 24, // the depth at which the labels are drawn before they are sampled
};

// Fractions of the icon's side.
constexpr double SHEET_MARGIN = 1.0 / 32;  // clear room around the sheet
constexpr double CORNER_RADIUS = 1.0 / 10; // of the sheet's corners
constexpr double FRAME_WIDTH = 1.0 / 96;   // of the sheet's grey edge, at least a pixel
constexpr double TREE_PADDING = 1.0 / 12;  // between the sheet's edge and the tree
constexpr double STROKE_WIDTH = 1.0 / 128; // of the boxes and lines, at least a pixel

// What a sample shows, in the order in which they cover each other.
enum Ink { INK_CLEAR, INK_FRAME, INK_PAPER, INK_TREE, INK_KINDS };

struct Rgb {
    int r, g, b;
};

// The sheet is the picture's paper, the tree in the picture's black.
static const Rgb INK_COLOURS[INK_KINDS] = {
    {0, 0, 0}, {112, 112, 112}, {255, 255, 255}, {0, 0, 0}};

static void fail(const char *what, const char *detail = "")
{
    fprintf(stderr, "vorn_icongen: %s%s\n", what, detail);
    exit(1);
}

static FONT *open_font(const char *path)
{
    FONT *f = load_font(path, nullptr, nullptr);
    if (f == nullptr)
        fail("cannot load the font ", path);
    return f;
}

// The tree picture's part that the icon shows: every box, and so every line between them.
struct Crop {
    int left;
    int top;
    int right; // inclusive
    int bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

static Crop crop_to_boxes(const TreePicture &picture)
{
    if (picture.boxes.empty())
        fail("the proposition's picture has no box");
    Crop crop{picture.width, picture.height, -1, -1};
    for (const PictureRect &b : picture.boxes) {
        crop.left = std::min(crop.left, b.left);
        crop.top = std::min(crop.top, b.top);
        crop.right = std::max(crop.right, b.right);
        crop.bottom = std::max(crop.bottom, b.bottom);
    }
    return crop;
}

// Inside the square [low, high]^2 with corners rounded by radius.
static bool in_rounded_square(double x, double y, double low, double high, double radius)
{
    const double dx = std::max({low + radius - x, 0.0, x - (high - radius)});
    const double dy = std::max({low + radius - y, 0.0, y - (high - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

static double distance_to_segment(double x, double y, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

// The tree at the icon's scale, in icon pixels: picture pixel edge p maps to offset + (p - crop
// edge) * scale.
struct ScaledTree {
    struct Box {
        double x0, y0, x1, y1; // outer edges, on pixel bounds
    };
    struct Line {
        double x1, y1, x2, y2; // through the picture pixels' centres
    };
    std::vector<Box> boxes;
    std::vector<Line> lines;
    double stroke;
    double scale;
    double offset_x;
    double offset_y;
    BITMAP *labels; // the crop's labels drawn at 1:1, black on white
    Crop crop;

    bool label_ink(double x, double y) const
    {
        const int px = static_cast<int>(std::floor((x - offset_x) / scale));
        const int py = static_cast<int>(std::floor((y - offset_y) / scale));
        if (px < 0 || py < 0 || px >= labels->w || py >= labels->h)
            return false;
        return getpixel(labels, px, py) == 0;
    }

    bool ink(double x, double y) const
    {
        for (const Box &b : boxes) {
            const bool outer = x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            const bool inner = x >= b.x0 + stroke && x < b.x1 - stroke && y >= b.y0 + stroke &&
                               y < b.y1 - stroke;
            if (outer && !inner)
                return true;
        }
        for (const Line &l : lines)
            if (distance_to_segment(x, y, l.x1, l.y1, l.x2, l.y2) <= stroke / 2)
                return true;
        return label_ink(x, y);
    }
};

// The picture, laid out by the program's own code and cropped to its boxes, at the icon's scale.
// Boxes and lines are drawn from that geometry with strokes of whole pixels that grow with the
// icon, at least one, and box edges on pixel bounds, so that they stay sharp at every size; the
// labels are the renderer's own glyph pixels, enlarged or shrunk.
static ScaledTree scale_tree(const TreePicture &picture, const PictureGlyphs &glyphs, int size)
{
    ScaledTree tree;
    tree.crop = crop_to_boxes(picture);
    const Crop &crop = tree.crop;
    const double room = size * (1 - 2 * (SHEET_MARGIN + TREE_PADDING));
    tree.scale = room / std::max(crop.width(), crop.height());
    tree.offset_x = (size - crop.width() * tree.scale) / 2;
    tree.offset_y = (size - crop.height() * tree.scale) / 2;
    tree.stroke = std::max(1.0, std::round(size * STROKE_WIDTH));
    auto edge_x = [&](int p) { return std::round(tree.offset_x + (p - crop.left) * tree.scale); };
    auto edge_y = [&](int p) { return std::round(tree.offset_y + (p - crop.top) * tree.scale); };
    for (const PictureRect &b : picture.boxes)
        tree.boxes.push_back({edge_x(b.left), edge_y(b.top), edge_x(b.right + 1),
                              edge_y(b.bottom + 1)});
    auto centre_x = [&](int p) { return tree.offset_x + (p + 0.5 - crop.left) * tree.scale; };
    auto centre_y = [&](int p) { return tree.offset_y + (p + 0.5 - crop.top) * tree.scale; };
    for (const PictureLine &l : picture.lines)
        tree.lines.push_back({centre_x(l.x1), centre_y(l.y1), centre_x(l.x2), centre_y(l.y2)});

    // The labels alone, through the renderer: a copy of the picture without its other items.
    // The rule lies above every box, outside the cropped window.
    TreePicture labels_only = picture;
    labels_only.header.clear();
    labels_only.nodes.clear();
    labels_only.boxes.clear();
    labels_only.lines.clear();
    tree.labels = create_bitmap_ex(LABEL_DEPTH, crop.width(), crop.height());
    if (tree.labels == nullptr)
        fail("cannot create the labels' bitmap");
    draw_picture_window(bitmap_pixel_rows(tree.labels), labels_only, glyphs, crop.left, crop.top);
    return tree;
}

// The icon as straight (not premultiplied) RGBA rows.
static std::vector<png_byte> draw_icon(const ScaledTree &tree, int size)
{
    const double sheet_low = size * SHEET_MARGIN;
    const double sheet_high = size - sheet_low;
    const double radius = size * CORNER_RADIUS;
    const double frame = std::max(1.0, std::round(size * FRAME_WIDTH));
    std::vector<png_byte> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int count[INK_KINDS] = {};
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const double u = x + (sx + 0.5) / SUPERSAMPLE;
                    const double v = y + (sy + 0.5) / SUPERSAMPLE;
                    Ink ink = INK_CLEAR;
                    if (in_rounded_square(u, v, sheet_low + frame, sheet_high - frame,
                                          radius - frame))
                        ink = tree.ink(u, v) ? INK_TREE : INK_PAPER;
                    else if (in_rounded_square(u, v, sheet_low, sheet_high, radius))
                        ink = INK_FRAME;
                    count[ink]++;
                }
            const int covered = SUPERSAMPLE * SUPERSAMPLE - count[INK_CLEAR];
            png_byte *out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            int r = 0, g = 0, b = 0;
            for (int k = INK_FRAME; k < INK_KINDS; ++k) {
                r += count[k] * INK_COLOURS[k].r;
                g += count[k] * INK_COLOURS[k].g;
                b += count[k] * INK_COLOURS[k].b;
            }
            const int half = covered / 2;
            out[0] = static_cast<png_byte>(covered > 0 ? (r + half) / covered : 0);
            out[1] = static_cast<png_byte>(covered > 0 ? (g + half) / covered : 0);
            out[2] = static_cast<png_byte>(covered > 0 ? (b + half) / covered : 0);
            out[3] = static_cast<png_byte>((covered * 255 + SUPERSAMPLE * SUPERSAMPLE / 2) /
                                           (SUPERSAMPLE * SUPERSAMPLE));
        }
    return rgba;
}

// Writes the rows as an 8-bit RGBA PNG with no time stamp, so that a rebuild gives the same
// bytes. 0, or -1 after a message.
static int write_png(const char *path, const std::vector<png_byte> &rgba, int size)
{
    FILE *out = fopen(path, "wb");
    if (out == nullptr) {
        perror(path);
        return -1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        fprintf(stderr, "vorn_icongen: cannot write %s\n", path);
        return -1;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (fclose(out) != 0) {
        perror(path);
        return -1;
    }
    return 0;
}

// The fonts are the scripts that vorn_fontgen writes; SIZE is the icon's side in pixels.
int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: vorn_icongen PROPOSITION GUI_FONT.txt SYMBOL_FONT.txt SIZE "
                        "OUT.png\n");
        return 1;
    }
    char *end = nullptr;
    const long size = strtol(argv[4], &end, 10);
    if (*end != '\0' || size < MIN_SIZE || size > MAX_SIZE) {
        fprintf(stderr, "vorn_icongen: the size must be a whole number of pixels from %d to %d, "
                        "not '%s'\n", MIN_SIZE, MAX_SIZE, argv[4]);
        return 1;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        fail("cannot start the graphics library");
    set_uformat(U_ASCII);
    set_color_depth(LABEL_DEPTH);
    ExampleGlyphs glyphs;
    convert_example_glyphs(open_font(argv[2]), open_font(argv[3]), glyphs);
    TreePicture picture;
    if (lay_out_example_tree(argv[1], glyphs.glyphs, picture) != 0)
        return 1;
    const int side = static_cast<int>(size);
    const ScaledTree tree = scale_tree(picture, glyphs.glyphs, side);
    return write_png(argv[5], draw_icon(tree, side), side) == 0 ? 0 : 1;
}
