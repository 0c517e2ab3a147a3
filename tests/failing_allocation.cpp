// The test binary's operator new and delete, with the countdown of failing_allocation.h.
#include "tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {
// Replaces the program's global operator new and delete with malloc and free, and lets one chosen
// allocation be refused. fail_allocation_after sets the count that operator new spends, and
// stop_failing_allocations ends it and tells whether the refusal came.
int allocations_left = -1; // -1: no countdown
bool reached = false;
} // namespace

void fail_allocation_after(int n)
{
    allocations_left = n;
    reached = false;
}

bool stop_failing_allocations()
{
    allocations_left = -1;
    return reached;
}

void *operator new(std::size_t size)
{
    if (allocations_left == 0) {
        // Cleared before the throw, so allocations made while the exception is handled succeed.
        // With n = 2, two allocations bring the count to 0 and the third gets here.
        allocations_left = -1;
        reached = true;
        throw std::bad_alloc();
    }
    if (allocations_left > 0)
        --allocations_left;
    // malloc(0) may return null, which would pass for exhausted memory.
    void *block = std::malloc(size != 0 ? size : 1);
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
