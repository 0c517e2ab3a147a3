// The library set up as vorn sets it up, with its default timers, then only sleeping.
#include <allegro.h>

enum { SCREEN_W_PIXELS = 800, SCREEN_H_PIXELS = 600, PANEL_GREY = 168, SLEEP_MS = 1000 };

// Keyboard, timer, mouse and an 800x600 16-bit screen painted the panel's grey, with the
// threads' default timers: what the library's own threads cost a program that rests without
// the lenient timers vorn gives them.
int main()
{
    allegro_init();
    install_keyboard();
    install_timer();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, SCREEN_W_PIXELS, SCREEN_H_PIXELS, 0, 0) != 0)
        return 1;
    clear_to_color(screen, makecol(PANEL_GREY, PANEL_GREY, PANEL_GREY));
    for (;;)
        rest(SLEEP_MS);
}
END_OF_MAIN()
