// The resource archive pointer: start-up (or a test or tool) sets it once.
#include "resources/archive.h"

DATAFILE *resource_archive = nullptr;
