// Fuzz target of the archive check: it reads only its bytes, and what it accepts loads and draws.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "resources/resource_loader.h"

enum { CANVAS_WIDTH = 64, CANVAS_HEIGHT = 32, FIRST_CODE = 1, LAST_CODE = 255 };

static BITMAP *canvas;
static char every_code[LAST_CODE - FIRST_CODE + 2];

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_archive_check: %s\n", what);
    abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        fail("cannot start the graphics library");
    set_color_depth(16);
    canvas = create_bitmap(CANVAS_WIDTH, CANVAS_HEIGHT);
    if (canvas == nullptr)
        fail("cannot create the canvas");
    for (int code = FIRST_CODE; code <= LAST_CODE; code++)
        every_code[code - FIRST_CODE] = static_cast<char>(code);
    return 0;
}

static void use_objects(const DATAFILE *archive)
{
    for (int i = 0; archive[i].type != DAT_END; i++) {
        if (archive[i].type == DAT_FONT) {
            const FONT *f = static_cast<const FONT *>(archive[i].dat);
            text_length(f, every_code);
            textout_ex(canvas, f, every_code, 0, 0, makecol(0, 0, 0), makecol(255, 255, 255));
        } else {
            BITMAP *bmp = static_cast<BITMAP *>(archive[i].dat);
            blit(bmp, canvas, 0, 0, 0, 0, bmp->w, bmp->h);
        }
    }
}

// Over damaged copies of the real archive's contents (the build writes the seeds): the check
// reads nothing outside the bytes it is given, and whatever it accepts loads with the library's
// object readers, goes through archive_is_usable, draws every byte with each font and blits
// each bitmap without a fault, and is released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int accepted = archive_is_well_formed(data, size);
    DATAFILE *archive = load_archive_bytes(data, size);
    if (!accepted) {
        if (archive != nullptr)
            fail("bytes that the check refuses were loaded");
        return 0;
    }
    if (archive == nullptr)
        fail("bytes that the check accepts did not load");
    archive_is_usable(archive);
    use_objects(archive);
    unload_datafile(archive);
    return 0;
}
