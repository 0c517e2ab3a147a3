// The expected main screen, composed headless with the drawing code and the real archive.
#include "tests/gui/expected_screen.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "app/bevel_box.h"
#include "app/button_panel.h"
#include "resources/archive.h"

DATAFILE *expected_archive()
{
    static DATAFILE *archive = nullptr;
    if (archive == nullptr) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_uformat(U_ASCII);
        set_color_depth(16);
        set_color_conversion(COLORCONV_TOTAL);
        packfile_password(VORN_ARCHIVE_PASSWORD);
        archive = load_datafile(VORN_ARCHIVE);
        packfile_password(nullptr);
        if (archive != nullptr)
            font = archive_font(archive, RES_FONT);
    }
    return archive;
}

BITMAP *expected_main_screen(int page_id)
{
    if (expected_archive() == nullptr)
        return nullptr;
    BITMAP *bmp = create_bitmap_ex(16, 800, 600);
    clear_to_color(bmp, 0);
    // The page is composed after the panel frame and covers the frame's left outline.
    draw_bevel_box(bmp, 675, 0, 125, 600, BOX_FILLED_RAISED);
    blit(archive_bitmap(expected_archive(), RES_INTRO_PICTURE), bmp, 0, 0, 0, 0, 675, 600);
    static const char *const labels[] = {"Koniec", "Info", "Export", "Ulozit", "Nahrat", "Vyrok"};
    for (int i = 0; i < 6; i++)
        draw_button(bmp, font, 685, static_cast<int16_t>(570 - 25 * i), 105, 20, labels[i], 0);
    draw_button(bmp, font, 685, 10, 105, 20, "Uvod", page_id == 100);
    draw_button(bmp, font, 685, 35, 105, 20, "Strom", page_id == 101);
    return bmp;
}

int count_differences(const Screenshot &shot, BITMAP *bmp, int x0, int y0, int x1, int y1,
                      int tolerance, int skip_x, int skip_y, int skip_w, int skip_h)
{
    int differences = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            if (x >= skip_x && x < skip_x + skip_w && y >= skip_y && y < skip_y + skip_h)
                continue;
            int c = getpixel(bmp, x, y);
            int depth = bitmap_color_depth(bmp);
            if (!near_colour(shot.at(x, y), getr_depth(depth, c), getg_depth(depth, c),
                             getb_depth(depth, c), tolerance))
                differences++;
        }
    return differences;
}

bool sprite_drawn_at(const Screenshot &shot, int index, int left, int top)
{
    if (expected_archive() == nullptr)
        return false;
    BITMAP *sprite = archive_bitmap(expected_archive(), index);
    for (int y = 0; y < sprite->h; y++)
        for (int x = 0; x < sprite->w; x++) {
            const int c = getpixel(sprite, x, y);
            if (c == bitmap_mask_color(sprite))
                continue;
            const int depth = bitmap_color_depth(sprite);
            if (left + x < 0 || left + x >= shot.width || top + y < 0 || top + y >= shot.height ||
                !near_colour(shot.at(left + x, top + y), getr_depth(depth, c),
                             getg_depth(depth, c), getb_depth(depth, c)))
                return false;
        }
    return true;
}

bool arrow_drawn_at(const Screenshot &shot, int page_id, int x, int y)
{
    BITMAP *expected = expected_main_screen(page_id);
    if (expected == nullptr)
        return false;
    BITMAP *arrow = archive_bitmap(expected_archive(), RES_ARROW_CURSOR);
    const int left = x - ARROW_FOCUS, top = y - ARROW_FOCUS;
    draw_sprite(expected, arrow, left, top);
    // A margin of the sprite's size around it also catches a pointer drawn a little off.
    const int x0 = std::max(left - arrow->w, page_id == 100 ? 0 : 675);
    const int y0 = std::max(top - arrow->h, 0);
    const int x1 = std::min(left + 2 * arrow->w, 799);
    const int y1 = std::min(top + 2 * arrow->h, 599);
    const bool drawn = x0 <= x1 && count_differences(shot, expected, x0, y0, x1, y1) == 0;
    destroy_bitmap(expected);
    return drawn;
}

BITMAP *other_intro_picture()
{
    static DATAFILE *other = nullptr;
    if (other == nullptr && expected_archive() != nullptr) {
        packfile_password(VORN_ARCHIVE_PASSWORD);
        other = load_datafile(VORN_OTHER_ARCHIVE);
        packfile_password(nullptr);
    }
    return other != nullptr ? static_cast<BITMAP *>(other[RES_INTRO_PICTURE].dat) : nullptr;
}

int differences_from_intro(const Screenshot &shot, BITMAP *intro)
{
    if (intro != nullptr)
        return count_differences(shot, intro, 0, 0, 674, 599);
    BITMAP *expected = expected_main_screen(100);
    int differences = count_differences(shot, expected, 0, 0, 674, 599);
    destroy_bitmap(expected);
    return differences;
}

namespace {

int luminance(Rgb c)
{
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

} // namespace

bool find_text(const Screenshot &shot, const char *text, int *found_x, int *found_y, int x0,
               int y0, int x1, int y1)
{
    if (expected_archive() == nullptr)
        return false;
    FONT *gui_font = archive_font(expected_archive(), RES_FONT);
    int w = text_length(gui_font, text), h = text_height(gui_font);
    BITMAP *mask = create_bitmap_ex(16, w, h);
    clear_to_color(mask, 0);
    textout_ex(mask, gui_font, text, 0, 0, makecol_depth(16, 255, 255, 255), -1);
    std::vector<std::pair<int, int>> ink, paper;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            (getpixel(mask, x, y) != 0 ? ink : paper).push_back({x, y});
    destroy_bitmap(mask);
    if (ink.empty())
        return false;
    for (int y = y0; y + h - 1 <= y1; y++)
        for (int x = x0; x + w - 1 <= x1; x++) {
            int ink_level = luminance(shot.at(x + ink[0].first, y + ink[0].second));
            int paper_level = paper.empty()
                                  ? -1000
                                  : luminance(shot.at(x + paper[0].first, y + paper[0].second));
            if (std::abs(ink_level - paper_level) < 40)
                continue;
            bool match = true;
            for (size_t i = 1; i < ink.size() && match; i++)
                match = std::abs(luminance(shot.at(x + ink[i].first, y + ink[i].second)) -
                                 ink_level) < 20;
            for (size_t i = 1; i < paper.size() && match; i++)
                match = std::abs(luminance(shot.at(x + paper[i].first, y + paper[i].second)) -
                                 paper_level) < 20;
            if (match) {
                if (found_x)
                    *found_x = x;
                if (found_y)
                    *found_y = y;
                return true;
            }
        }
    return false;
}

#include "model/parser.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "resources/font_glyphs.h"

static TreePicture expected_picture;

// The archive's fonts as the program converts them at start.
static const PictureGlyphs &archive_glyphs()
{
    static GlyphFontData text, symbols;
    static PictureGlyphs glyphs = {};
    if (glyphs.text.glyphs == nullptr &&
        convert_font_glyphs(archive_font(expected_archive(), RES_FONT), text) == 0 &&
        convert_font_glyphs(archive_font(expected_archive(), RES_SYMBOL_FONT), symbols) == 0)
        glyphs = {glyph_font_of(text), glyph_font_of(symbols)};
    return glyphs;
}

const TreePicture *expected_tree_picture(const char *text)
{
    if (expected_archive() == nullptr)
        return nullptr;
    SyntaxTree tree{};
    const bool made =
        archive_glyphs().text.glyphs != nullptr && validate_proposition(text, tree) == 0 &&
        !make_tree_picture(tree, glyph_text_measure(archive_glyphs()), expected_picture).failed();
    release_tree(tree);
    return made ? &expected_picture : nullptr;
}

BITMAP *expected_tree_window(int left, int top, int w, int h)
{
    BITMAP *window = create_bitmap_ex(16, w, h);
    draw_picture_window(bitmap_pixel_rows(window), expected_picture, archive_glyphs(), left, top);
    return window;
}
