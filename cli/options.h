// vorn-render's command line: the options, where the proposition comes from, the usage.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/limits.h"
#include "writers/picture_formats.h"

enum SourceKind {
    SOURCE_NONE,
    SOURCE_ARGUMENT,
    SOURCE_FILE,
    SOURCE_BATCH, // several -f FILE, or -f with --out-dir: each picture into a folder
};

struct CliOptions {
    int depth = 16;              // colour depth of a BMP picture: 16 or 24
    int scale = 1;               // pixels of a PNG picture a picture pixel: 1 to 8
    bool depth_given = false;    // --depth was given
    bool scale_given = false;    // --scale was given
    int list_nodes = 0;          // --nodes
    bool null_separated = false; // --null: a batch ends each path it prints with a NUL byte
    const char *output = nullptr; // -o FILE, "-" for standard output, or nullptr
    bool to_standard_output = false; // -o names standard output: "-", or a name of it
    const char *out_dir = nullptr;   // --out-dir DIR, or nullptr for each input's own folder
    PictureFormat format = FORMAT_NONE; // from --format, else from the extension of -o FILE
    bool format_given = false;          // --format was given
    PictureBackground background = BACKGROUND_WHITE;
    bool background_given = false; // --background was given
    DocumentOptions document = DEFAULT_DOCUMENT; // --page and --no-header
    bool page_given = false;       // --page was given
    bool header_left_out = false;  // --no-header was given
    SourceKind source = SOURCE_NONE;
    const char *proposition = nullptr; // SOURCE_ARGUMENT: the proposition given
    std::vector<const char *> files;   // SOURCE_FILE and SOURCE_BATCH: every -f FILE in order
};

enum OptionsResult { OPTIONS_OK, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_USAGE_ERROR };

// The -o value that names standard output.
extern const char STANDARD_OUTPUT_NAME[];

// Reads argv into options. On OPTIONS_USAGE_ERROR, error holds a one-line reason without the
// line end. A -o FILE that names standard output (/dev/stdout, /dev/fd/1, the same file as it)
// is taken as -o - is, with its refusals. An option that the run does not use is refused,
// naming what takes it.
OptionsResult parse_options(int argc, char **argv, CliOptions &options, std::string &error);
void print_usage(FILE *out);
// "vorn-render VERSION", the version of the build.
void print_version(FILE *out);
