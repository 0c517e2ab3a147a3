// vorn-render's command line: the options, where the proposition comes from, the usage.
#pragma once

#include <cstdio>
#include <vector>

#include "writers/picture_formats.h"
#include "model/limits.h"

// vorn-render's exit statuses; several files give the worst of theirs.
enum { EXIT_VALID = 0, EXIT_REFUSED = 1, EXIT_TROUBLE = 2 };

enum SourceKind {
    SOURCE_NONE,
    SOURCE_ARGUMENT,
    SOURCE_FILE,
    SOURCE_BATCH, // several -f FILE, or -f with --out-dir: each picture into a folder
};

struct CliOptions {
    int depth;             // colour depth of a BMP picture: 16 or 24
    int scale;             // pixels of a PNG picture a picture pixel: 1 to 8
    int list_nodes;        // --nodes
    const char *output;    // -o FILE, "-" for standard output, or nullptr
    bool to_standard_output; // -o names standard output: "-", or a name of it (/dev/stdout)
    const char *out_dir;   // --out-dir DIR, or nullptr for each input's own folder
    PictureFormat format;  // from --format, else from the extension of -o FILE
    PictureBackground background;
    int background_given;  // --background was given
    SourceKind source;
    const char *proposition;        // SOURCE_ARGUMENT: the text; SOURCE_FILE: the file's path
    std::vector<const char *> files; // SOURCE_FILE and SOURCE_BATCH: every -f FILE in order
    DocumentOptions document; // --page and --no-header
    int page_given;           // --page was given
};

enum OptionsResult { OPTIONS_OK, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_USAGE_ERROR };

// The -o value that names standard output.
extern const char STANDARD_OUTPUT_NAME[];

// Reads argv into options. On OPTIONS_USAGE_ERROR, error (error_size bytes) holds a one-line
// reason without the line end. A -o FILE that names standard output (/dev/stdout, /dev/fd/1,
// the same file as it) is taken as -o - is, with its refusals.
OptionsResult parse_options(int argc, char **argv, CliOptions &options, char *error,
                            int error_size);
void print_usage(FILE *out);
// "vorn-render VERSION", the version of the build.
void print_version(FILE *out);
