// Start-up and shutdown: the library and its devices, the graphics mode, the loading box, the
// two screen bitmaps, the resource archive, and the one way out.
#include <allegro.h>
#include <cstdlib>

#include "resources/resource_loader.h"
#include "app/screen.h"
#include "app/bevel_box.h"
#include "resources/archive.h"
#include "model/syntax_tree.h"
#include "platform/system.h"

BITMAP *back_buffer = nullptr;
BITMAP *page_canvas = nullptr;

void shut_down(const char *message)
{
    release_tree();
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    if (message[0] != '\0')
        allegro_message("%s", message);
    allegro_exit();
    exit(0);
}

// 16-bit colour, else 24-bit; nothing else is tried.
static int set_screen_mode()
{
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0)
        return 0;
    set_color_depth(24);
    return set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
}

// Drawn with the library's built-in font: the archive is not loaded yet.
static void show_loading_box()
{
    draw_bevel_box(screen, 300, 290, 200, 20, BOX_FILLED_RAISED);
    textout_centre_ex(screen, font, "Nahravam data", 400, 296, 0, -1);
}

void start_up()
{
    begin_lenient_library_timers();
    allegro_init();
    install_keyboard();
    install_timer();
    install_mouse();
    end_lenient_library_timers();

    release_tree();

    if (set_screen_mode() != 0)
        shut_down("Can't set graphics mode!");
    set_uformat(U_ASCII);
    // Paths are single-byte too: a name with bytes of 128 and more is used as it is typed.
    set_filename_encoding(U_ASCII);

    show_loading_box();

    back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    page_canvas = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (back_buffer == nullptr || page_canvas == nullptr)
        shut_down("Nedostatok pamate pre obrazovku!");

    resource_archive = load_resource_archive(VORN_ARCHIVE_PASSWORD);
    if (resource_archive == nullptr)
        shut_down("Nemozem najst datovy subor!");

    set_mouse_sprite(static_cast<BITMAP *>(resource_archive[RES_ARROW_CURSOR].dat));
    set_mouse_sprite_focus(2, 2);
    font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
}
