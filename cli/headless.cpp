// The library started for memory bitmaps only; the fonts from the datafile compiled in.
#include "cli/headless.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "embedded_fonts.h"
#include "words/words.h"

int start_headless_drawing(char *error, int error_size)
{
    // Text must be single-byte before anything draws it: the symbol font's glyphs are addressed
    // by the bytes 0xD8..0xDA, which are no characters in UTF-8.
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        snprintf(error, error_size, "%s", CANNOT_START_LIBRARY);
        return -1;
    }
    // Under a UTF-8 locale the library would re-encode every byte from 128 up of a file name
    // as two characters; names are passed to the system exactly as given.
    set_filename_encoding(U_ASCII);
    return 0;
}

PictureFonts embedded_picture_fonts()
{
    return {static_cast<FONT *>(embedded_fonts[EMBEDDED_RES_FONT].dat),
            static_cast<FONT *>(embedded_fonts[EMBEDDED_RES_SYMBOL_FONT].dat)};
}
