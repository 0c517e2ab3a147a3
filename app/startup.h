// The screen's bitmap and sizes, start-up, and the single way out of the program.
#pragma once

#include <allegro.h>

enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };

// The frame composed every pass and copied to the screen. Global, as the library's own
// screen is: the commands' dialogs put it back on the screen before they draw.
extern BITMAP *back_buffer;

// Brings up the library, the screen mode, the bitmap and the archive, or ends the program with
// its message.
void start_up();
// Returns to text mode, shows message unless it is empty, exits with 0.
[[noreturn]] void shut_down(const char *message);
