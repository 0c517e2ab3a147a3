// The program that cannot have what the environment's VORN_REFUSE names: "picture", the memory
// of the tree picture (no C++ allocation succeeds once the main loop has started), or "band",
// the memory of an export's bands (no C++ allocation of a band's size succeeds). Everything else
// is the program itself.
#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/main_loop.h"
#include "app/startup.h"

enum {
    // A band holds a quarter of a megabyte of the file or more; nothing else that the program
    // allocates itself comes near.
    BAND_SIZE = 128 * 1024,
};

static size_t refused_size = static_cast<size_t>(-1); // allocations of this many bytes and more

// Every allocation of the program's own C++ code comes here; the library allocates with malloc.
void *operator new(std::size_t size)
{
    void *block = size >= refused_size ? nullptr : std::malloc(size != 0 ? size : 1);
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

int main()
{
    const char *which = getenv("VORN_REFUSE");
    const bool picture = which != nullptr && strcmp(which, "picture") == 0;
    ViewState view;
    start_up(view);
    start_main_loop(view);
    refused_size = picture ? 0 : BAND_SIZE;
    while (run_pass(view)) {
    }
    shut_down("");
}
END_OF_MAIN()
