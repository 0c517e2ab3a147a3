// The process-wide screen bitmaps and the single way out of the program.
#pragma once

#include <allegro.h>

enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };

extern BITMAP *back_buffer; // the frame composed every pass and copied to the screen
extern BITMAP *page_canvas; // its left 675x600 holds the current page

// Brings up the library, the screen mode, the bitmaps and the archive, or ends the program with
// its message.
void start_up();
// Frees the tree store, returns to text mode, shows message unless it is empty, exits with 0.
[[noreturn]] void shut_down(const char *message);
