// Parsing vorn-render's command line: options first, then exactly one source, a proposition
// argument or -f FILE; "--" ends the options so that a proposition may begin with '-'.
#include "cli/options.h"

#include <cstring>

#include "cli/printable.h"

static const char USAGE[] =
    "Usage: vorn-render [--depth 16|24] [--nodes] [-o FILE.bmp] PROPOSITION\n"
    "       vorn-render [--depth 16|24] [--nodes] [-o FILE.bmp] -f FILE.vrn\n"
    "Validates the proposition as the editor does and prints its fully parenthesised formula.\n"
    "  --depth 16|24  colour depth of the picture written with -o (16 by default)\n"
    "  --nodes        also print one line per node, INDEX CODE PARENT LEFT RIGHT X Y,\n"
    "                 then one line per atom, atom NUMBER NAME, then extent MAX_X MAX_Y\n"
    "  -o FILE        write the tree picture to FILE as BMP\n"
    "  -f FILE        read the proposition from the first line of FILE\n"
    "  --             end of the options; the next argument is the proposition\n"
    "  --help         print this text\n"
    "  --version      print the program's name and version\n"
    "Exit status: 0 valid, 1 proposition refused, 2 usage error or a file that cannot be\n"
    "read or written.\n";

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
}

void print_version(FILE *out)
{
    fputs("vorn-render " VORN_VERSION "\n", out);
}

OptionsResult parse_options(int argc, char **argv, CliOptions &options, char *error,
                            int error_size)
{
    options = CliOptions{16, 0, nullptr, SOURCE_NONE, nullptr};
    bool depth_given = false;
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
        if (!is(arg, "--depth") && !is(arg, "-o") && !is(arg, "-f"))
            return usage_error_about(error, error_size, "unknown option '%s'", arg);
        if (i + 1 >= argc)
            return usage_error_about(error, error_size, "option '%s' needs a value", arg);
        const char *value = argv[++i];
        if (is(arg, "--depth")) {
            if (depth_given)
                return usage_error_about(error, error_size, "option '%s' given twice", arg);
            if (!is(value, "16") && !is(value, "24"))
                return usage_error_about(error, error_size, "--depth must be 16 or 24, not '%s'",
                                         value);
            options.depth = value[0] == '1' ? 16 : 24;
            depth_given = true;
        } else if (is(arg, "-o")) {
            if (options.output != nullptr)
                return usage_error_about(error, error_size, "option '%s' given twice", arg);
            options.output = value;
        } else {
            if (options.source == SOURCE_FILE)
                return usage_error_about(error, error_size, "option '%s' given twice", arg);
            options.source = SOURCE_FILE;
            options.proposition = value;
        }
    }
    if (i < argc) {
        if (options.source == SOURCE_FILE)
            return usage_error(error, error_size, "give either a proposition or -f FILE, not both");
        if (strlen(argv[i]) > MAX_ARGUMENT_PROPOSITION)
            return usage_error(error, error_size, "the proposition is longer than 509 characters");
        options.source = SOURCE_ARGUMENT;
        options.proposition = argv[i];
        if (i + 1 < argc)
            return usage_error_about(error, error_size,
                                     "unexpected argument '%s' after the proposition", argv[i + 1]);
    }
    if (options.source == SOURCE_NONE)
        return usage_error(error, error_size, "no proposition: give one, or -f FILE");
    return OPTIONS_OK;
}
