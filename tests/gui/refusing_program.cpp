// The program with a bitmap maker that refuses the bitmaps a picture is drawn into, named by
// the environment's VORN_REFUSE: "window" (the tree page's) or "band" (an export's, any other
// size). Everything else is the program itself.
#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "app/main_loop.h"
#include "app/screen.h"
#include "raster/raster.h"

static bool refuse_window;

static BITMAP *refusing_maker(int depth, int width, int height)
{
    const bool window = width == PAGE_AREA_WIDTH && height == PAGE_AREA_HEIGHT;
    if (window == refuse_window)
        return nullptr;
    return create_bitmap_ex(depth, width, height);
}

int main()
{
    const char *which = getenv("VORN_REFUSE");
    refuse_window = which != nullptr && strcmp(which, "window") == 0;
    start_up();
    set_bitmap_maker(refusing_maker);
    run_main_loop();
    shut_down("");
}
END_OF_MAIN()
