// A BMP writer that produces the bytes of the library's save_bmp (no palette passed) a row at a
// time instead of a pixel and a byte at a time.
#pragma once

#include <allegro.h>

#include <cstdio>

// Writes bmp, a memory bitmap of 16 or 24 bits, to file as a 24-bit BMP. 0, or -1 when the
// depth is another or a write fails; the caller flushes and closes file.
int write_bmp_rows(FILE *file, BITMAP *bmp);
