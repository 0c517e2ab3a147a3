// Files that lie beside the running executable, wherever it was started from.
#pragma once

#include <cstddef>

// The path of name in the running executable's folder; 0, or -1 when the executable's own path
// cannot be found or the result does not fit size bytes.
int path_beside_program(char *path, size_t size, const char *name);
