// PDF and PNG of the tree picture through cairo, the text in DejaVu Sans from its font file,
// shaped by HarfBuzz.
#include "writers/cairo_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "writers/document_text.h"

enum {
    BAND_PIXELS = 4 << 20,  // about this many pixels of a PNG are drawn at a time
    TILE_WIDTH = 16384,     // the widest surface drawn into; cairo's own limit is 32767
    TEXT_MARGIN = TEXT_EM_PIXELS,
    PAPER_GREY = 255, // white, from which the ink's alpha is taken
    SHAPE_UNITS = 1024, // HarfBuzz's positions come in this many parts of a pixel
};

static const char FONT_FILE[] = VORN_DOCUMENT_FONT;
static const double PIXELS_PER_METRE_AT_72_DPI = 72 / 0.0254;

// The font the text is set in: cairo's face to draw its glyphs, HarfBuzz's font over the same
// FreeType face to shape the text into them, and a buffer to shape in.
struct DocumentFont {
    cairo_font_face_t *face;
    hb_font_t *shaper;
    hb_buffer_t *buffer;
};

// Loaded once and kept for the process; nullptr when the file cannot be read.
static const DocumentFont *document_font()
{
    static DocumentFont font{};
    static bool tried = false;
    if (tried)
        return font.face != nullptr ? &font : nullptr;
    tried = true;
    FT_Library library;
    FT_Face ft_face;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    if (FT_New_Face(library, FONT_FILE, 0, &ft_face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    cairo_font_face_t *face = cairo_ft_font_face_create_for_ft_face(ft_face, 0);
    hb_face_t *hb_face = hb_ft_face_create_referenced(ft_face);
    // HarfBuzz's own OpenType functions read the font's design advances and kerning, which do
    // not depend on hinting or on the size cairo renders at: the same as an SVG reader's.
    hb_font_t *shaper = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_set_scale(shaper, TEXT_EM_PIXELS * SHAPE_UNITS, TEXT_EM_PIXELS * SHAPE_UNITS);
    hb_buffer_t *buffer = hb_buffer_create();
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        !hb_buffer_allocation_successful(buffer)) {
        cairo_font_face_destroy(face);
        hb_font_destroy(shaper);
        hb_buffer_destroy(buffer);
        FT_Done_Face(ft_face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    font = DocumentFont{face, shaper, buffer};
    return &font;
}

static void centred_segment(cairo_t *cr, int x1, int y1, int x2, int y2)
{
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
}

// A text shaped into glyphs from the origin on, with the clusters that map them back to its
// bytes, so that a PDF gives the text back.
struct ShapedText {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    double advance;
};

static void shape(const DocumentFont &font, const char *text, ShapedText &shaped)
{
    hb_buffer_t *buffer = font.buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, text, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(font.shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *position = hb_buffer_get_glyph_positions(buffer, &count);
    shaped.glyphs.resize(count);
    shaped.clusters.clear();
    hb_position_t pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        shaped.glyphs[i] = {info[i].codepoint,
                            static_cast<double>(pen + position[i].x_offset) / SHAPE_UNITS,
                            -static_cast<double>(position[i].y_offset) / SHAPE_UNITS};
        pen += position[i].x_advance;
        // Left to right, a cluster's glyphs follow each other and the clusters' bytes ascend.
        if (i == 0 || info[i].cluster != info[i - 1].cluster) {
            if (!shaped.clusters.empty())
                shaped.clusters.back().num_bytes =
                    static_cast<int>(info[i].cluster - info[i - 1].cluster);
            shaped.clusters.push_back({0, 0});
        }
        ++shaped.clusters.back().num_glyphs;
    }
    if (count > 0)
        shaped.clusters.back().num_bytes =
            static_cast<int>(strlen(text) - info[count - 1].cluster);
    shaped.advance = static_cast<double>(pen) / SHAPE_UNITS;
}

// A header line from its start, a label's advance centred on its anchor, each on its baseline.
static void show_text(cairo_t *cr, const DocumentFont &font, const DocumentText &t,
                      ShapedText &shaped)
{
    shape(font, t.text, shaped);
    const double x = t.place == IN_HEADER ? t.x : t.anchor - shaped.advance / 2;
    for (cairo_glyph_t &g : shaped.glyphs) {
        g.x += x;
        g.y += t.baseline;
    }
    cairo_show_text_glyphs(cr, t.text, -1, shaped.glyphs.data(),
                           static_cast<int>(shaped.glyphs.size()), shaped.clusters.data(),
                           static_cast<int>(shaped.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
}

// Strokes one unit wide through pixel centres (+0.5), where the raster's one-pixel lines lie.
struct Strokes {
    cairo_t *cr;
    void line(const PictureLine &l, const PictureRect &)
    {
        centred_segment(cr, l.x1, l.y1, l.x2, l.y2);
    }
    void box(const PictureRect &b, const PictureNode &)
    {
        cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.right - b.left, b.bottom - b.top);
    }
    void text(const PictureText &, PictureTextPlace, const PictureRect &) {}
};

struct Texts {
    cairo_t *cr;
    const DocumentFont &font;
    ShapedText shaped;
    void text(const DocumentText &t, const PictureRect &) { show_text(cr, font, t, shaped); }
};

// Draws the ink of every item that may reach area (in picture pixels), in black. The glyphs
// are drawn unhinted, where the shaping puts them. Done, or OUTCOME_NO_MEMORY when there is not
// memory enough to shape the text.
static Outcome draw_ink(cairo_t *cr, const TreePicture &picture, const DocumentFont &font,
                        const PictureRect &area)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    Strokes strokes{cr};
    visit_picture(picture, area, strokes);
    cairo_stroke(cr);
    cairo_set_font_face(cr, font.face);
    cairo_set_font_size(cr, TEXT_EM_PIXELS);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // An outline glyph may reach past a text's extent, by up to this margin.
    const PictureRect text_area = {area.left - TEXT_MARGIN, area.top - TEXT_MARGIN,
                                   area.right + TEXT_MARGIN, area.bottom + TEXT_MARGIN};
    return catch_memory_failure([&] {
        Texts texts{cr, font, {}};
        visit_document_texts(picture, text_area, texts);
        return done();
    });
}

// ---- PDF -------------------------------------------------------------------------------------

static cairo_status_t append_bytes(void *closure, const unsigned char *data, unsigned int length)
{
    const Outcome appended = catch_memory_failure([&] {
        static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
        return done();
    });
    return appended.failed() ? CAIRO_STATUS_NO_MEMORY : CAIRO_STATUS_SUCCESS;
}

// The PDF is small: it is built in memory.
Outcome picture_pdf(const TreePicture &picture, const char *title, PictureBackground background,
                    std::string &pdf)
{
    pdf.clear();
    const DocumentFont *font = document_font();
    if (font == nullptr)
        return failure(OUTCOME_NO_FONT, 0, FONT_FILE);
    // The proposition as document information takes it: plain text.
    std::string plain;
    const Outcome titled = catch_memory_failure([&] {
        plain = printable_text(title);
        return done();
    });
    if (titled.failed())
        return titled;
    const double longest = std::max(picture.width, picture.height);
    const double scale = longest > PDF_PAGE_LIMIT ? PDF_PAGE_LIMIT / longest : 1;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(
        append_bytes, &pdf, picture.width * scale, picture.height * scale);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, plain.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "vorn-render");
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    if (background == BACKGROUND_WHITE) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    const Outcome drawn =
        draw_ink(cr, picture, *font, PictureRect{0, 0, picture.width - 1, picture.height - 1});
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn.failed() || status != CAIRO_STATUS_SUCCESS) {
        pdf.clear();
        return failure(OUTCOME_NO_MEMORY);
    }
    return done();
}

// ---- PNG -------------------------------------------------------------------------------------

// One band of rows of the scaled picture, as 8-bit alpha tiles side by side, and the row handed
// to libpng: a PNG is drawn a band at a time, so that memory stays small whatever its size.
struct PngBand {
    PictureBackground background;
    int scale;
    int width;  // of the PNG, in its pixels
    int height;
    int rows;   // a band's rows
    std::vector<cairo_surface_t *> tiles;
    std::vector<cairo_t *> contexts;
    std::vector<png_byte> row;
};

static void free_band(PngBand &band)
{
    for (cairo_t *cr : band.contexts)
        cairo_destroy(cr);
    for (cairo_surface_t *tile : band.tiles)
        cairo_surface_destroy(tile);
    band.contexts.clear();
    band.tiles.clear();
}

// A pixel of the PNG: grey on white paper, or black ink with its alpha over none.
static int png_channels(PictureBackground background)
{
    return background == BACKGROUND_WHITE ? 1 : 2;
}

static Outcome make_band(PngBand &band, const TreePicture &picture, int scale,
                         PictureBackground background)
{
    band.background = background;
    band.scale = scale;
    band.width = picture.width * scale;
    band.height = picture.height * scale;
    band.rows = std::max(1, std::min(band.height, BAND_PIXELS / band.width));
    const size_t tiles = static_cast<size_t>((band.width + TILE_WIDTH - 1) / TILE_WIDTH);
    return catch_memory_failure([&] {
        band.row.resize(static_cast<size_t>(band.width) * png_channels(background));
        band.tiles.reserve(tiles);
        band.contexts.reserve(tiles);
        for (int left = 0; left < band.width; left += TILE_WIDTH) {
            const int w = std::min<int>(TILE_WIDTH, band.width - left);
            band.tiles.push_back(cairo_image_surface_create(CAIRO_FORMAT_A8, w, band.rows));
            band.contexts.push_back(cairo_create(band.tiles.back()));
            if (cairo_status(band.contexts.back()) != CAIRO_STATUS_SUCCESS)
                return failure(OUTCOME_NO_MEMORY);
        }
        return done();
    });
}

// Draws the band whose first row is top into the tiles: ink as alpha over none. Done, or
// OUTCOME_NO_MEMORY when there is not memory enough for it.
static Outcome draw_band(PngBand &band, const TreePicture &picture, const DocumentFont &font,
                         int top)
{
    const double s = band.scale;
    for (size_t i = 0; i < band.tiles.size(); ++i) {
        cairo_surface_t *tile = band.tiles[i];
        cairo_t *cr = band.contexts[i];
        const int left = static_cast<int>(i) * TILE_WIDTH;
        cairo_surface_flush(tile);
        memset(cairo_image_surface_get_data(tile), 0,
               static_cast<size_t>(cairo_image_surface_get_stride(tile)) * band.rows);
        cairo_surface_mark_dirty(tile);
        cairo_identity_matrix(cr);
        cairo_translate(cr, -left, -top);
        cairo_scale(cr, s, s);
        // The picture pixels the tile's pixels fall in, a part of one included.
        const int end_x = left + cairo_image_surface_get_width(tile);
        const PictureRect area{left / band.scale, top / band.scale,
                               (end_x + band.scale - 1) / band.scale - 1,
                               (top + band.rows + band.scale - 1) / band.scale - 1};
        const Outcome drawn = draw_ink(cr, picture, font, area);
        cairo_surface_flush(tile);
        if (drawn.failed())
            return drawn;
    }
    return done();
}

// Row k of the band into band.row: white paper less the ink's alpha, or black ink and its alpha.
static void band_row(PngBand &band, int k)
{
    const bool paper = band.background == BACKGROUND_WHITE;
    for (size_t i = 0; i < band.tiles.size(); ++i) {
        cairo_surface_t *tile = band.tiles[i];
        const unsigned char *alpha = cairo_image_surface_get_data(tile) +
                                     static_cast<size_t>(cairo_image_surface_get_stride(tile)) * k;
        const int w = cairo_image_surface_get_width(tile);
        png_byte *out = band.row.data() + i * TILE_WIDTH * png_channels(band.background);
        for (int x = 0; x < w; ++x) {
            if (paper) {
                out[x] = static_cast<png_byte>(PAPER_GREY - alpha[x]);
            } else {
                out[2 * x] = 0;
                out[2 * x + 1] = alpha[x];
            }
        }
    }
}

static void png_failed(png_structp png, png_const_charp)
{
    longjmp(png_jmpbuf(png), 1);
}

static void png_warned(png_structp, png_const_charp) {}

// The PNG's chunks and rows. Only libpng's calls can jump back here, from its error handler,
// and every object with a destructor lives in the caller.
static Outcome write_png_rows(FILE *file, PngBand &band, const TreePicture &picture,
                              const DocumentFont &font, const char *plain_title)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    if (png == nullptr)
        return failure(OUTCOME_NO_MEMORY);
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return failure(OUTCOME_NO_MEMORY);
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        const Outcome failed = write_failure(); // errno: the failed write's, before the frees
        png_destroy_write_struct(&png, &info);
        return failed;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(band.width),
                 static_cast<png_uint_32>(band.height), 8,
                 band.background == BACKGROUND_WHITE ? PNG_COLOR_TYPE_GRAY
                                                     : PNG_COLOR_TYPE_GRAY_ALPHA,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 per_metre =
        static_cast<png_uint_32>(std::lround(band.scale * PIXELS_PER_METRE_AT_72_DPI));
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<png_charp>("Title");
    text.text = const_cast<png_charp>(plain_title);
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    for (int top = 0; top < band.height; top += band.rows) {
        const Outcome drawn = draw_band(band, picture, font, top);
        if (drawn.failed()) {
            png_destroy_write_struct(&png, &info);
            return drawn;
        }
        const int count = std::min(band.rows, band.height - top);
        for (int k = 0; k < count; ++k) {
            band_row(band, k);
            png_write_row(png, band.row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fflush(file) == 0 ? done() : write_failure();
}

Outcome write_picture_png(FILE *file, const TreePicture &picture, int scale, const char *title,
                          PictureBackground background)
{
    const DocumentFont *font = document_font();
    if (font == nullptr)
        return failure(OUTCOME_NO_FONT, 0, FONT_FILE);
    PngBand band;
    // The proposition as the text chunk takes it: plain text.
    std::string plain;
    Outcome result = catch_memory_failure([&] {
        plain = printable_text(title);
        return make_band(band, picture, scale, background);
    });
    if (!result.failed())
        result = write_png_rows(file, band, picture, *font, plain.c_str());
    free_band(band);
    return result;
}
