// Fuzz target of the headless picture path: a short text's tree drawn, windowed and written.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/limits.h"
#include "model/parser.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "resources/font_glyphs.h"
#include "writers/dot_writer.h"
#include "writers/svg_writer.h"
#include "tests/fuzz/document_checks.h"
#include "tests/fuzz/tree_invariants.h"
#include "tests/library_picture.h"

// The editor's field holds at most 128 characters; longer texts come only from files and are
// left to the parser's own fuzz target, since their pictures take long to draw.
static const size_t MAX_TEXT = 128;

// The library's built-in font serves as both fonts, drawn by the library and by the raster.
static LibraryFonts fonts;
static GlyphFontData builtin;
static PictureGlyphs glyphs;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "fuzz_render: the library does not start\n");
        abort();
    }
    set_color_depth(16);
    fonts = {font, font};
    if (convert_font_glyphs(font, builtin) != 0) {
        fprintf(stderr, "fuzz_render: the built-in font is not mono\n");
        abort();
    }
    glyphs = {glyph_font_of(builtin), glyph_font_of(builtin)};
    return 0;
}

static Refusal refusal;

static void fail(const char *what, const char *text)
{
    fprintf(stderr, "fuzz_render: %s (text '%s', refusal kind %d at %d)\n", what, text,
            refusal.kind, refusal.position);
    abort();
}

// The empty text is refused as such; any other at a character of the text, or the one just
// after its last, unless the node table could not be had.
static void check_refusal(const char *text, size_t n)
{
    if (n == 0) {
        if (refusal.kind != REFUSAL_EMPTY || refusal.position != 0)
            fail("the empty text was refused as something else", text);
    } else if (refusal.kind == REFUSAL_AT_POSITION) {
        if (refusal.position < 0 || refusal.position > static_cast<int>(n))
            fail("a refusal names a position outside the text", text);
    } else if (refusal.kind != REFUSAL_NO_MEMORY) {
        fail("a text was refused as empty or as accepted", text);
    }
}

static int expected_extent(int largest, int minimum)
{
    return largest + 100 < minimum ? minimum : largest + 100;
}

static bool same_bytes(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < a->h; y++)
        if (memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w) * 2) != 0)
            return false;
    return true;
}

static bool same_pixels(BITMAP *window, BITMAP *whole, int left, int top)
{
    for (int y = 0; y < window->h; y++)
        for (int x = 0; x < window->w; x++) {
            const int expected = left + x < whole->w && top + y < whole->h
                                     ? getpixel(whole, left + x, top + y)
                                     : makecol(255, 255, 255);
            if (getpixel(window, x, y) != expected)
                return false;
        }
    return true;
}

// The tree's picture, whole and through a window placed by seed.
static void check_picture(const SyntaxTree &tree, const char *text, unsigned seed)
{
    TreePicture picture;
    if (make_tree_picture(tree, glyph_text_measure(glyphs), picture).failed())
        fail("the picture of a short text was not laid out", text);
    if (picture.width != expected_extent(tree.max_x, SCREEN_PAPER_WIDTH) ||
        picture.height != expected_extent(tree.max_y, SCREEN_PAPER_HEIGHT))
        fail("the picture has the wrong size", text);
    BITMAP *whole = create_bitmap(picture.width, picture.height);
    draw_picture_window(bitmap_pixel_rows(whole), picture, glyphs, 0, 0);
    if (getpixel(whole, 0, 30) != 0 || getpixel(whole, whole->w - 1, 30) != 0)
        fail("the rule under the header is missing", text);
    // Every node's box is outlined where the layout put it; lines and labels are black as well,
    // so nothing can have drawn over the corners. A refusal's partial tree may hold positions
    // past the extent it has recorded, which the picture cuts off: only corners within it count.
    for (int i = 0; i < tree.node_count; i++) {
        const TreeNode &node = tree.nodes[i];
        for (const int corner : {0, 1}) {
            const int x = node.x + (corner ? 79 : 20), y = node.y + (corner ? 79 : 50);
            if (x < whole->w && y < whole->h && getpixel(whole, x, y) != 0)
                fail("a node's box is not outlined", text);
        }
    }
    const int w = 1 + static_cast<int>(seed % 700u);
    const int h = 1 + static_cast<int>((seed / 700u) % 300u);
    const int left = static_cast<int>((seed * 2654435761u) % static_cast<unsigned>(picture.width));
    const int top = static_cast<int>((seed * 40503u) % static_cast<unsigned>(picture.height));
    BITMAP *window = create_bitmap(w, h);
    draw_picture_window(bitmap_pixel_rows(window), picture, glyphs, left, top);
    if (!same_pixels(window, whole, left, top))
        fail("a window differs from the whole picture", text);
    BITMAP *by_library = create_bitmap(w, h);
    library_picture_window(by_library, picture, fonts, left, top);
    if (!same_bytes(window, by_library))
        fail("a window differs from the library's drawing of it", text);
    destroy_bitmap(by_library);
    destroy_bitmap(window);
    destroy_bitmap(whole);
    std::string document;
    if (picture_svg(picture, text, BACKGROUND_WHITE, document).failed())
        fail("the SVG of a short text was not written", text);
    if (const char *fault = svg_fault(document, picture))
        fail(fault, text);
    if (picture_dot(picture, document).failed())
        fail("the DOT of a short text was not written", text);
    if (const char *fault = dot_fault(document, picture))
        fail(fault, text);
}

// The documents' picture of the tree on each page, with and without its header: every box on the
// page and as wide as it must be, and its SVG well-formed with every item.
static void check_documents(const SyntaxTree &tree, const char *text)
{
    const DocumentOptions options[] = {{PAGE_FITTED, true}, {PAGE_FITTED, false},
                                       {PAGE_SCREEN, true}, {PAGE_SCREEN, false}};
    for (const DocumentOptions &o : options) {
        TreePicture picture;
        if (make_document_picture(tree, o, picture).failed())
            fail("the documents' picture of a short text was not laid out", text);
        for (const PictureRect &b : picture.boxes)
            if (b.left < 0 || b.top < 0 || b.right >= picture.width || b.bottom >= picture.height ||
                b.right - b.left + 1 < 60 || (b.right - b.left + 1) % 2 != 0)
                fail("a document's box is off its page or of a wrong width", text);
        std::string document;
        if (picture_svg(picture, text, BACKGROUND_WHITE, document).failed())
            fail("the SVG of a short text's document was not written", text);
        if (const char *fault = svg_fault(document, picture))
            fail(fault, text);
    }
}

// A text is validated (which lays its tree out) and its tree, accepted or left partial by a
// refusal, is laid out as the picture's geometry and drawn whole into a 16-bit memory bitmap; a
// window of it, placed by the text's own bytes, must hold the same pixels as that part of the
// whole picture. The picture's SVG, titled with the text's own bytes, and its DOT must be
// well-formed and hold every item of the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SyntaxTree tree;
    if (size > MAX_TEXT)
        return 0;
    // The text ends at the first NUL byte, as in the proposition buffer; the copy handed to
    // validation is exactly as long as the text, so that a read past its end is caught.
    const size_t n = strnlen(reinterpret_cast<const char *>(data), size);
    char original[MAX_TEXT + 1];
    memcpy(original, data, n);
    original[n] = '\0';
    char *copy = new char[n + 1];
    memcpy(copy, original, n + 1);

    unsigned seed = 2166136261u;
    for (size_t i = 0; i < size; i++)
        seed = (seed ^ data[i]) * 16777619u;
    refusal = {REFUSAL_EMPTY, -1}; // what no validation reports, so that a verdict unwritten shows
    const int result = validate_proposition(copy, tree, &refusal);
    delete[] copy;
    if (result == 0) {
        if (refusal.kind != REFUSAL_NONE || refusal.position != 0)
            fail("an accepted text was reported as refused", original);
        const char *violation = tree_invariant_violation(tree, original);
        if (violation != nullptr)
            fail(violation, original);
        check_picture(tree, original, seed);
        check_documents(tree, original);
    } else {
        check_refusal(original, n);
        // The tree page draws whatever the tree holds; a refusal leaves a partial tree there
        // (or the previous one, for the empty text), which must draw without harm too, and so
        // must the documents of it.
        check_picture(tree, original, seed);
        check_documents(tree, original);
    }
    return 0;
}
