// Files of a benchmark run, in a folder of its own beside the build, removed at the end.
#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace bench {

inline std::string scratch_file(const char *name)
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "bench-scratch-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            abort();
        char *absolute = realpath(pattern, nullptr);
        dir = absolute;
        free(absolute);
        atexit([] { system(("rm -rf '" + dir + "'").c_str()); });
    }
    return dir + "/" + name;
}

} // namespace bench
