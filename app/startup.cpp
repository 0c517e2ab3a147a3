// Start-up and shutdown: the library, the graphics mode, the frame and the archive.
#include <allegro.h>
#include <cstdlib>

#include "app/bevel_box.h"
#include "app/screen.h"
#include "platform/system.h"
#include "resources/archive.h"
#include "resources/resource_loader.h"
#include "words/words.h"

BITMAP *back_buffer = nullptr;

void shut_down(const char *message)
{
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
    textout_centre_ex(screen, font, LOADING_TEXT, 400, 296, 0, -1);
}

void start_up()
{
    begin_lenient_library_timers();
    allegro_init();
    install_keyboard();
    install_timer();
    install_mouse();
    end_lenient_library_timers();

    if (set_screen_mode() != 0)
        shut_down(NO_GRAPHICS_MODE);
    set_uformat(U_ASCII);
    // Paths are single-byte too: a name with bytes of 128 and more is used as it is typed.
    set_filename_encoding(U_ASCII);

    show_loading_box();

    back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (back_buffer == nullptr)
        shut_down(NO_SCREEN_MEMORY);

    resource_archive = load_resource_archive(VORN_ARCHIVE_PASSWORD);
    if (resource_archive == nullptr)
        shut_down(NO_ARCHIVE);

    set_mouse_sprite(static_cast<BITMAP *>(resource_archive[RES_ARROW_CURSOR].dat));
    set_mouse_sprite_focus(2, 2);
    // The library's dialogs and message boxes write in its global font.
    font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
}
