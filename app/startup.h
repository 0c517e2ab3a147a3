// Start-up, which brings up the library, the screen mode, the frame and the archive, and the
// single way out of the program.
#pragma once

#include "app/view_state.h"

// Brings up the library and the screen mode, and makes view's frame and archive, or ends the
// program with its message.
void start_up(ViewState &view);
// Returns to text mode, shows message unless it is empty, exits with 0.
[[noreturn]] void shut_down(const char *message);
