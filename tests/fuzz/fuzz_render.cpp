// Fuzz target of the headless picture path: a short text is validated (which lays its tree out)
// and the store, accepted or left partial by a refusal, is drawn with render_tree_image into a
// 16-bit memory bitmap, as the tree page draws it.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/archive.h"
#include "draw/tree_image.h"
#include "model/parser.h"
#include "model/tree_store.h"
#include "tests/fuzz/tree_invariants.h"

// The editor's field holds at most 128 characters; longer texts come only from files and are
// left to the parser's own fuzz target, since their pictures take long to draw.
static const size_t MAX_TEXT = 128;

// The library's built-in font serves as both fonts; the picture uses no other object, so the
// two pointers and the intro picture are small stand-ins.
static DATAFILE archive[RES_OBJECT_COUNT + 1];

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "fuzz_render: the library does not start\n");
        abort();
    }
    set_color_depth(16);
    archive[RES_FONT] = {font, DAT_FONT, 0, nullptr};
    archive[RES_PAN_CURSOR] = {create_bitmap(1, 1), DAT_BITMAP, 0, nullptr};
    archive[RES_ARROW_CURSOR] = {create_bitmap(1, 1), DAT_BITMAP, 0, nullptr};
    archive[RES_SYMBOL_FONT] = {font, DAT_FONT, 0, nullptr};
    archive[RES_INTRO_PICTURE] = {create_bitmap(1, 1), DAT_BITMAP, 0, nullptr};
    archive[RES_OBJECT_COUNT] = {nullptr, DAT_END, 0, nullptr};
    resource_archive = archive;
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

static void check_picture(const char *text)
{
    if (render_tree_image() != 0 || tree_image == nullptr)
        fail("the picture of a short text was not made", text);
    if (tree_image->w != expected_extent(SyntaxTree.max_x, TREE_MIN_WIDTH) ||
        tree_image->h != expected_extent(SyntaxTree.max_y, TREE_MIN_HEIGHT) ||
        bitmap_color_depth(tree_image) != 16)
        fail("the picture has the wrong size or depth", text);
    if (getpixel(tree_image, 0, 30) != 0 || getpixel(tree_image, tree_image->w - 1, 30) != 0)
        fail("the rule under the header is missing", text);
    // Every node's box is outlined where the layout put it; lines and labels are black as well,
    // so nothing can have drawn over the corners.
    for (int i = 0; i < SyntaxTree.node_count; i++) {
        const TreeNode &node = SyntaxTree.nodes[i];
        if (getpixel(tree_image, node.x + 20, node.y + 50) != 0 ||
            getpixel(tree_image, node.x + 79, node.y + 79) != 0)
            fail("a node's box is not outlined", text);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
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

    refusal = {REFUSAL_EMPTY, -1}; // what no validation reports, so that a verdict unwritten shows
    const int result = validate_proposition(copy, &refusal);
    delete[] copy;
    if (result == 0) {
        if (refusal.kind != REFUSAL_NONE || refusal.position != 0)
            fail("an accepted text was reported as refused", original);
        const char *violation = tree_invariant_violation(original);
        if (violation != nullptr)
            fail(violation, original);
        check_picture(original);
    } else {
        check_refusal(original, n);
        // The tree page draws whatever the store holds; a refusal leaves a partial tree there
        // (or the previous one, for the empty text), which must draw without harm too.
        if (render_tree_image() != 0)
            fail("the picture of a partial tree was not made", original);
    }
    return 0;
}
