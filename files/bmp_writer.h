// A BMP writer that produces the bytes of the library's save_bmp (no palette passed) a row at a
// time instead of a pixel and a byte at a time.
#pragma once

#include <allegro.h>

// Writes bmp, a memory bitmap of 16 or 24 bits, to path as a 24-bit BMP. 0, or -1 when the
// depth is another or the file cannot be opened or fully written and closed.
int write_bmp_rows(const char *path, BITMAP *bmp);
