// The program that cannot have what the environment's VORN_REFUSE names: "picture", the memory
// of the tree picture (no C++ allocation succeeds once it has started), or "band", the bitmaps
// of an export. Everything else is the program itself.
#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/main_loop.h"
#include "app/screen.h"
#include "raster/raster.h"

static bool refuse_memory;

// Every allocation of the program's own C++ code comes here; the library allocates with malloc.
void *operator new(std::size_t size)
{
    void *block = refuse_memory ? nullptr : std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

static BITMAP *refusing_maker(int, int, int)
{
    return nullptr;
}

int main()
{
    const char *which = getenv("VORN_REFUSE");
    const bool picture = which != nullptr && strcmp(which, "picture") == 0;
    start_up();
    if (picture)
        refuse_memory = true;
    else
        set_bitmap_maker(refusing_maker);
    run_main_loop();
    shut_down("");
}
END_OF_MAIN()
