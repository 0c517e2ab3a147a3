// Parsing vorn-render's command line: options first, then at most one proposition argument;
// "--" ends the options so that a proposition may begin with '-'. The picture's format comes
// from --format or from the extension of -o FILE, and is checked against what this build writes.
#include "cli/options.h"

#include <cstring>

#include "cli/printable.h"

const char STANDARD_OUTPUT_NAME[] = "-";

enum { FORMAT_TEXT_SIZE = 200 }; // a message's format with the list of formats in it

static const char USAGE[] =
    "Usage: vorn-render [OPTION...] PROPOSITION\n"
    "       vorn-render [OPTION...] -f FILE.vrn\n"
    "       vorn-render --format FORMAT [OPTION...] -f FILE.vrn -f FILE.vrn...\n"
    "Validates the proposition as the editor does and prints its fully parenthesised formula;\n"
    "with -o it writes the tree picture too, and for several -f FILE the picture of each.\n"
    "  -o FILE          write the tree picture to FILE in the format its extension names:\n"
    "                   .bmp, .svg, .pdf, .png or .dot, in any case; -o - writes an SVG or\n"
    "                   DOT picture to standard output, which then holds nothing else\n"
    "  --format FORMAT  bmp, svg, pdf, png or dot, whatever the extension of FILE\n"
    "  --depth 16|24    colour depth of a BMP picture (16 by default)\n"
    "  --scale N        PNG pixels a picture pixel, 1 to 8 (1 by default); the PNG prints\n"
    "                   at 72 x N dots per inch, the same size at every scale\n"
    "  --nodes          also print one line per node, INDEX CODE PARENT LEFT RIGHT X Y,\n"
    "                   then one line per atom, atom NUMBER NAME, then extent MAX_X MAX_Y\n"
    "  -f FILE          read the proposition from the first line of FILE; given more than\n"
    "                   once (or with --out-dir), it writes each file's picture named after\n"
    "                   it with the format's extension (p.vrn gives p.svg) and prints the\n"
    "                   picture's path on a line of its own; --format is needed then, -o and\n"
    "                   --nodes are not taken, and refusals go to standard error by file\n"
    "  --out-dir DIR    the folder the pictures of -f FILE go to (by default each file's own)\n"
    "  --               end of the options; the next argument is the proposition\n"
    "  --help           print this text\n"
    "  --version        print the program's name and version\n"
    "The fonts are built in: no resource archive (Vorn.dat) is read.\n";

static const char EXIT_STATUS[] =
    "Exit status: 0 valid, 1 proposition refused, 2 usage error or a file that cannot be\n"
    "read or written; for several files 2 if any file could not be read or written, else 1\n"
    "if any proposition was refused, else 0.\n";

static OptionsResult usage_error(char *error, int error_size, const char *reason)
{
    snprintf(error, error_size, "%s", reason);
    return OPTIONS_USAGE_ERROR;
}

static OptionsResult usage_error_about(char *error, int error_size, const char *format,
                                       const char *arg)
{
    format_quoted(error, error_size, format, arg);
    return OPTIONS_USAGE_ERROR;
}

static bool is(const char *arg, const char *name)
{
    return strcmp(arg, name) == 0;
}

void print_usage(FILE *out)
{
    fputs(USAGE, out);
    fprintf(out, "This build writes %s pictures.\n", written_format_names());
    fputs(EXIT_STATUS, out);
}

// The options that take a value, each at most once but -f.
static const char *const VALUE_OPTIONS[] = {"--depth", "--scale", "--format", "--out-dir", "-o",
                                            "-f"};

static bool takes_value(const char *arg)
{
    for (const char *name : VALUE_OPTIONS) {
        if (is(arg, name))
            return true;
    }
    return false;
}

// Stores the value of one of VALUE_OPTIONS; a second one of any but -f is refused.
static OptionsResult take_value(CliOptions &options, const char *arg, const char *value,
                                char *error, int error_size)
{
    if (is(arg, "-f")) {
        options.files.push_back(value);
        return OPTIONS_OK;
    }
    const bool given = is(arg, "--depth")    ? options.depth != 0
                       : is(arg, "--scale")  ? options.scale != 0
                       : is(arg, "--format") ? options.format != FORMAT_NONE
                       : is(arg, "-o")       ? options.output != nullptr
                                             : options.out_dir != nullptr;
    if (given)
        return usage_error_about(error, error_size, "option '%s' given twice", arg);
    if (is(arg, "--depth")) {
        if (!is(value, "16") && !is(value, "24"))
            return usage_error_about(error, error_size, "--depth must be 16 or 24, not '%s'",
                                     value);
        options.depth = value[0] == '1' ? 16 : 24;
    } else if (is(arg, "--scale")) {
        if (strlen(value) != 1 || value[0] < '1' || value[0] > '0' + PNG_SCALE_LIMIT)
        {
            char format[FORMAT_TEXT_SIZE];
            snprintf(format, sizeof format, "--scale must be 1 to %d, not '%%s'",
                     PNG_SCALE_LIMIT);
            return usage_error_about(error, error_size, format, value);
        }
        options.scale = value[0] - '0';
    } else if (is(arg, "--format")) {
        options.format = picture_format_named(value);
        if (options.format == FORMAT_NONE) {
            char format[FORMAT_TEXT_SIZE];
            snprintf(format, sizeof format, "--format must be %s, not '%%s'",
                     picture_format_names());
            return usage_error_about(error, error_size, format, value);
        }
    } else if (is(arg, "-o")) {
        options.output = value;
    } else {
        options.out_dir = value;
    }
    return OPTIONS_OK;
}

// The source and the picture's format, checked against each other and against this build.
static OptionsResult check_picture(CliOptions &options, char *error, int error_size)
{
    if (options.source == SOURCE_BATCH) {
        if (options.output != nullptr)
            return usage_error(error, error_size,
                               "-o cannot go with several -f FILE or --out-dir: each picture is "
                               "named after its file");
        if (options.list_nodes)
            return usage_error(error, error_size,
                               "--nodes cannot go with several -f FILE or --out-dir");
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size,
                               "several -f FILE or --out-dir need --format FORMAT");
    } else if (options.out_dir != nullptr) {
        return usage_error(error, error_size, "--out-dir goes with -f FILE, not a proposition");
    } else if (options.output == nullptr) {
        return OPTIONS_OK; // no picture is written: its format does not matter
    } else if (is(options.output, STANDARD_OUTPUT_NAME)) {
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size, "-o - needs --format svg or --format dot");
        if (!picture_format_info(options.format).streamed)
            return usage_error_about(error, error_size,
                                     "-o - writes svg or dot to standard output, not %s",
                                     picture_format_info(options.format).name);
        if (options.list_nodes)
            return usage_error(error, error_size,
                               "--nodes cannot go with -o -, which writes the picture to "
                               "standard output");
    } else if (options.format == FORMAT_NONE) {
        options.format = picture_format_of_path(options.output);
        if (options.format == FORMAT_NONE) {
            char format[FORMAT_TEXT_SIZE];
            snprintf(format, sizeof format,
                     "no picture format for '%%s': its extension must be %s (in any case), "
                     "or give --format",
                     picture_format_extensions());
            return usage_error_about(error, error_size, format, options.output);
        }
    }
    if (!picture_format_info(options.format).written) {
        char format[FORMAT_TEXT_SIZE];
        snprintf(format, sizeof format, "this build does not write %%s pictures; it writes %s",
                 written_format_names());
        return usage_error_about(error, error_size, format,
                                 picture_format_info(options.format).name);
    }
    return OPTIONS_OK;
}

void print_version(FILE *out)
{
    fputs("vorn-render " VORN_VERSION "\n", out);
}

OptionsResult parse_options(int argc, char **argv, CliOptions &options, char *error,
                            int error_size)
{
    // depth and scale stay 0 until given, so that a second one shows.
    options = CliOptions{0, 0, 0, nullptr, nullptr, FORMAT_NONE, SOURCE_NONE, nullptr, {}};
    int i = 1;
    for (; i < argc; ++i) {
        const char *arg = argv[i];
        if (is(arg, "--")) {
            ++i;
            break;
        }
        if (arg[0] != '-')
            break;
        if (is(arg, "--help"))
            return OPTIONS_HELP;
        if (is(arg, "--version"))
            return OPTIONS_VERSION;
        if (is(arg, "--nodes")) {
            options.list_nodes = 1;
            continue;
        }
        if (!takes_value(arg))
            return usage_error_about(error, error_size, "unknown option '%s'", arg);
        if (i + 1 >= argc)
            return usage_error_about(error, error_size, "option '%s' needs a value", arg);
        const OptionsResult taken = take_value(options, arg, argv[++i], error, error_size);
        if (taken != OPTIONS_OK)
            return taken;
    }
    options.depth = options.depth != 0 ? options.depth : 16;
    options.scale = options.scale != 0 ? options.scale : 1;
    if (i < argc) {
        if (!options.files.empty())
            return usage_error(error, error_size, "give either a proposition or -f FILE, not both");
        // No longer than a proposition file may hold, so that both sources take the same.
        if (strlen(argv[i]) > MAX_LOADED_LENGTH) {
            snprintf(error, error_size, "the proposition is longer than %d characters",
                     MAX_LOADED_LENGTH);
            return OPTIONS_USAGE_ERROR;
        }
        options.source = SOURCE_ARGUMENT;
        options.proposition = argv[i];
        if (i + 1 < argc)
            return usage_error_about(error, error_size,
                                     "unexpected argument '%s' after the proposition", argv[i + 1]);
    } else if (options.files.size() > 1 || (options.out_dir != nullptr && !options.files.empty())) {
        options.source = SOURCE_BATCH;
    } else if (!options.files.empty()) {
        options.source = SOURCE_FILE;
        options.proposition = options.files[0];
    } else {
        return usage_error(error, error_size, "no proposition: give one, or -f FILE");
    }
    return check_picture(options, error, error_size);
}
