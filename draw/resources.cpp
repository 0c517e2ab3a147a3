// The resource archive pointer: start-up (or a test or tool) sets it once; the drawing code
// reaches the symbol font through it.
#include "draw/resources.h"

DATAFILE *resource_archive = nullptr;
