// What the benchmarks of the program on a display need from outside, checked before start_up.
#pragma once

#include <unistd.h>

#include <cstdlib>

namespace bench {

// nullptr when DISPLAY is set and Vorn.dat lies in the working folder; else the reason.
inline const char *missing_display_precondition()
{
    const char *display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        return "DISPLAY is not set: run_benchmarks.sh starts an Xvfb for this benchmark";
    if (access("Vorn.dat", R_OK) != 0)
        return "no Vorn.dat in the working folder: run in the build folder";
    return nullptr;
}

} // namespace bench
