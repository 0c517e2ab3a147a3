// vorn-render's batch: the picture of each of several proposition files, named after it.
#pragma once

#include "cli/options.h"

// Renders every file of options (SOURCE_BATCH) and returns the exit status: EXIT_TROUBLE when
// any file could not be read or written, else EXIT_REFUSED when any proposition was refused,
// else EXIT_VALID. Before anything is written, a missing output folder or two files whose
// pictures would have one name (or would replace a proposition file) give EXIT_TROUBLE.
int render_batch(const CliOptions &options);
