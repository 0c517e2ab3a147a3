// vorn_testpicture: the test archive's intro picture, plainly unlike the real one on a screenshot.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "picture/picture.h"

enum { SOURCE_DEPTH = 24 };

// FONT.txt as vorn_fontgen writes it; a solid field with CAPTION large in its middle.
int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: vorn_testpicture FONT.txt CAPTION OUT.bmp\n");
        return 1;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "vorn_testpicture: cannot start the graphics library\n");
        return 1;
    }
    set_uformat(U_ASCII);
    set_color_depth(SOURCE_DEPTH);
    FONT *f = load_font(argv[1], nullptr, nullptr);
    BITMAP *page = create_bitmap(SCREEN_PAPER_WIDTH, SCREEN_PAPER_HEIGHT);
    if (!f || !page) {
        fprintf(stderr, "vorn_testpicture: cannot load %s or create the page\n", argv[1]);
        return 1;
    }
    clear_to_color(page, makecol(0, 128, 96));
    textout_centre_ex(page, f, argv[2], SCREEN_PAPER_WIDTH / 2,
                      (SCREEN_PAPER_HEIGHT - text_height(f)) / 2, makecol(255, 255, 0), -1);
    if (save_bmp(argv[3], page, nullptr) != 0) {
        fprintf(stderr, "vorn_testpicture: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
