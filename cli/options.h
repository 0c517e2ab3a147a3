// The command line of vorn-render: the options, the one source of the proposition, and the
// usage text.
#pragma once

#include <cstdio>

enum {
    MAX_ARGUMENT_PROPOSITION = 509, // the most that a proposition file may hold
};

enum SourceKind { SOURCE_NONE, SOURCE_ARGUMENT, SOURCE_FILE };

struct CliOptions {
    int depth;             // colour depth of the picture: 16 or 24
    int list_nodes;        // --nodes
    const char *output;    // -o FILE, or nullptr
    SourceKind source;
    const char *proposition; // SOURCE_ARGUMENT: the text; SOURCE_FILE: the file's path
};

enum OptionsResult { OPTIONS_OK, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_USAGE_ERROR };

// Reads argv into options. On OPTIONS_USAGE_ERROR, error (error_size bytes) holds a one-line
// reason without the line end.
OptionsResult parse_options(int argc, char **argv, CliOptions &options, char *error,
                            int error_size);
void print_usage(FILE *out);
// "vorn-render VERSION", the version of the build.
void print_version(FILE *out);
