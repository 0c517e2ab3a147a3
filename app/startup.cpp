// Start-up and shutdown: the library, the graphics mode, the frame and the archive.
#include "app/startup.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdlib>

#include "app/bevel_box.h"
#include "app/screen_geometry.h"
#include "platform/system.h"
#include "resources/archive.h"
#include "resources/resource_loader.h"
#include "words/words.h"

void shut_down(const char *message)
{
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    if (message[0] != '\0')
        allegro_message("%s", message);
    allegro_exit();
    exit(0);
}

// The library's dialogs follow the pointer where its driver put it last. Its copy in mouse_x and
// mouse_y can lag behind that: while a dialog draws an object that the pointer is not over, the
// library holds the copy at the pointer's last drawn place, and the copy catches up only at the
// next mouse event. A pointer that comes to rest over the editor's field meanwhile would leave
// the focus with the button it crossed, and the keys typed next would go to that button.
static int driver_mouse_x()
{
    return _mouse_x;
}

static int driver_mouse_y()
{
    return _mouse_y;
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

// Drawn with the library's built-in font, its text centred in the face as a button's label is:
// the archive is not loaded yet.
static void show_loading_box()
{
    draw_bevel_box(screen, LOADING_BOX_X, LOADING_BOX_Y, LOADING_BOX_WIDTH, LOADING_BOX_HEIGHT,
                   BOX_FILLED_RAISED);
    textout_centre_ex(screen, font, LOADING_TEXT, LOADING_BOX_X + LOADING_BOX_WIDTH / 2,
                      LOADING_BOX_Y + (LOADING_BOX_HEIGHT - text_height(font)) / 2, 0, -1);
}

void start_up(ViewState &view)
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

    view.back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (view.back_buffer == nullptr)
        shut_down(NO_SCREEN_MEMORY);

    view.resource_archive = load_resource_archive(VORN_ARCHIVE_PASSWORD);
    if (view.resource_archive == nullptr)
        shut_down(NO_ARCHIVE);

    set_mouse_sprite(archive_bitmap(view.resource_archive, RES_ARROW_CURSOR));
    set_mouse_sprite_focus(ARROW_CURSOR_FOCUS, ARROW_CURSOR_FOCUS);
    // The library's dialogs and message boxes write in its global font.
    font = archive_font(view.resource_archive, RES_FONT);
    gui_mouse_x = driver_mouse_x;
    gui_mouse_y = driver_mouse_y;
}
