// Allocations made to fail one at a time: the test binary's operator new refuses the allocation
// that a countdown reaches, so that each allocation of an operation can be made to fail in turn.
#pragma once

// From now on, allocations 0 .. n - 1 succeed and the n-th fails (throws std::bad_alloc), once;
// every allocation after it succeeds again.
void fail_allocation_after(int n);
// Ends the countdown: every allocation succeeds. Whether the countdown's allocation was reached.
bool stop_failing_allocations();
