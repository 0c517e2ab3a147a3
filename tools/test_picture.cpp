// vorn_testpicture: the intro picture of the test archive, a solid field with one large caption,
// made to differ plainly from the real intro page so that a screenshot tells the two apart.
//
// Usage: vorn_testpicture FONT.txt CAPTION OUT.bmp   (FONT.txt as vorn_fontgen writes it)
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/limits.h"

enum { SOURCE_DEPTH = 24 };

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
    BITMAP *page = create_bitmap(PAGE_AREA_WIDTH, PAGE_AREA_HEIGHT);
    if (!f || !page) {
        fprintf(stderr, "vorn_testpicture: cannot load %s or create the page\n", argv[1]);
        return 1;
    }
    clear_to_color(page, makecol(0, 128, 96));
    textout_centre_ex(page, f, argv[2], PAGE_AREA_WIDTH / 2, (PAGE_AREA_HEIGHT - text_height(f)) / 2,
                      makecol(255, 255, 0), -1);
    if (save_bmp(argv[3], page, nullptr) != 0) {
        fprintf(stderr, "vorn_testpicture: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
