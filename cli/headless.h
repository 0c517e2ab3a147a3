// The graphics library without a display, and the resource archive found beside the program.
#pragma once

// Starts the library with no system driver at the given colour depth and loads Vorn.dat from
// the folder of the running executable. 0, or -1 with a one-line reason in error.
int start_headless_drawing(int depth, char *error, int error_size);
