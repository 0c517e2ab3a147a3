// The expected main screen, composed headless with the drawing code and the real archive.
#include "tests/gui/expected_screen.h"

#include <cerrno>
#include <cstdlib>

#include "draw/bevel_box.h"
#include "draw/button_panel.h"
#include "draw/resources.h"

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
        if (archive != nullptr) {
            resource_archive = archive;
            font = static_cast<FONT *>(archive[RES_FONT].dat);
        }
    }
    return archive;
}

BITMAP *expected_main_screen(int page_id)
{
    if (expected_archive() == nullptr)
        return nullptr;
    BITMAP *bmp = create_bitmap_ex(16, 800, 600);
    clear_to_color(bmp, 0);
    blit(static_cast<BITMAP *>(resource_archive[RES_INTRO_PICTURE].dat), bmp, 0, 0, 0, 0, 675,
         600);
    draw_bevel_box(bmp, 675, 0, 125, 600, BOX_FILLED_RAISED);
    static const char *const labels[] = {"Koniec", "Info", "Export", "Ulozit", "Nahrat", "Vyrok"};
    for (int i = 0; i < 6; i++)
        draw_button(bmp, 685, static_cast<int16_t>(570 - 25 * i), 105, 20, labels[i], 0);
    draw_button(bmp, 685, 10, 105, 20, "Uvod", page_id == 100);
    draw_button(bmp, 685, 35, 105, 20, "Strom", page_id == 101);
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
