// vorn-render's command line: options, then at most one proposition ("--" ends the options).
#include "cli/options.h"

#include <cstring>

#include "cli/printable.h"
#include "platform/system.h"
#include "words/words.h"

const char STANDARD_OUTPUT_NAME[] = "-";

static OptionsResult usage_error(char *error, int error_size, const char *reason)
{
    snprintf(error, error_size, "%s", reason);
    return OPTIONS_USAGE_ERROR;
}

static OptionsResult usage_error(char *error, int error_size, const std::string &reason)
{
    return usage_error(error, error_size, reason.c_str());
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
    fputs(RENDER_USAGE, out);
    fprintf(out, RENDER_WRITTEN_FORMAT, written_format_names().c_str());
    fputs(RENDER_EXIT_STATUS, out);
}

// The options that take a value, each at most once but -f.
static const char *const VALUE_OPTIONS[] = {"--depth",   "--scale", "--format", "--background",
                                            "--page",    "--out-dir", "-o",    "-f"};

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
                       : is(arg, "--background") ? options.background_given != 0
                       : is(arg, "--page")   ? options.page_given != 0
                       : is(arg, "-o")       ? options.output != nullptr
                                             : options.out_dir != nullptr;
    if (given)
        return usage_error_about(error, error_size, OPTION_TWICE_FORMAT, arg);
    if (is(arg, "--depth")) {
        if (!is(value, "16") && !is(value, "24"))
            return usage_error_about(error, error_size, DEPTH_REFUSED_FORMAT, value);
        options.depth = value[0] == '1' ? 16 : 24;
    } else if (is(arg, "--scale")) {
        if (strlen(value) != 1 || value[0] < '1' || value[0] > '0' + PNG_SCALE_LIMIT)
            return usage_error(error, error_size,
                               formatted(SCALE_REFUSED_FORMAT, PNG_SCALE_LIMIT,
                                         printable_text(value).c_str()));
        options.scale = value[0] - '0';
    } else if (is(arg, "--format")) {
        options.format = picture_format_named(value);
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size,
                               formatted(FORMAT_REFUSED_FORMAT, picture_format_names().c_str(),
                                         printable_text(value).c_str()));
    } else if (is(arg, "--background")) {
        if (!picture_background_named(value, options.background))
            return usage_error_about(error, error_size, BACKGROUND_REFUSED_FORMAT, value);
        options.background_given = 1;
    } else if (is(arg, "--page")) {
        if (!document_page_named(value, options.document.page))
            return usage_error_about(error, error_size, PAGE_REFUSED_FORMAT, value);
        options.page_given = 1;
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
            return usage_error(error, error_size, BATCH_WITH_OUTPUT);
        if (options.list_nodes)
            return usage_error(error, error_size, BATCH_WITH_NODES);
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size, BATCH_NEEDS_FORMAT);
    } else if (options.out_dir != nullptr) {
        return usage_error(error, error_size, OUT_DIR_WITHOUT_FILES);
    } else if (options.output == nullptr) {
        return OPTIONS_OK; // no picture is written: its format does not matter
    } else if (is(options.output, STANDARD_OUTPUT_NAME)) {
        options.to_standard_output = true;
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size, STREAM_NEEDS_FORMAT);
        if (!picture_format_info(options.format).streamed)
            return usage_error_about(error, error_size, STREAM_REFUSED_FORMAT,
                                     picture_format_info(options.format).name);
        if (options.list_nodes)
            return usage_error(error, error_size, STREAM_WITH_NODES);
    } else {
        // Written as -o - writes: a file put in its place would take it from standard output.
        options.to_standard_output = descriptor_named(options.output) == 1;
        const std::string shown = printable_text(options.output);
        if (options.format == FORMAT_NONE)
            options.format = picture_format_of_path(options.output);
        if (options.format == FORMAT_NONE && options.to_standard_output)
            return usage_error(error, error_size,
                               formatted(NAMED_STREAM_NEEDS_FORMAT, shown.c_str()));
        if (options.format == FORMAT_NONE)
            return usage_error(error, error_size,
                               formatted(EXTENSION_REFUSED_FORMAT, shown.c_str(),
                                         picture_format_extensions().c_str()));
        if (options.to_standard_output && !picture_format_info(options.format).streamed)
            return usage_error(error, error_size,
                               formatted(NAMED_STREAM_REFUSED_FORMAT, shown.c_str(),
                                         picture_format_info(options.format).name));
        if (options.to_standard_output && options.list_nodes)
            return usage_error(error, error_size,
                               formatted(NAMED_STREAM_WITH_NODES_FORMAT, shown.c_str()));
    }
    const PictureFormatInfo &info = picture_format_info(options.format);
    if (!info.written)
        return usage_error(error, error_size,
                           formatted(FORMAT_NOT_WRITTEN_FORMAT, info.name,
                                     written_format_names().c_str()));
    if (options.background_given && !info.has_paper)
        return usage_error(error, error_size,
                           formatted(BACKGROUND_NOT_TAKEN_FORMAT, paper_format_names().c_str(),
                                     info.name));
    if ((options.page_given || !options.document.header) && !info.has_page)
        return usage_error(error, error_size,
                           formatted(PAGE_OPTION_NOT_TAKEN_FORMAT,
                                     options.page_given ? "--page" : "--no-header",
                                     page_format_names().c_str(), info.name));
    return OPTIONS_OK;
}

void print_version(FILE *out)
{
    fprintf(out, RENDER_VERSION_FORMAT, VORN_VERSION);
}

OptionsResult parse_options(int argc, char **argv, CliOptions &options, char *error,
                            int error_size)
{
    // depth and scale stay 0 until given, so that a second one shows.
    options = CliOptions{0, 0, 0, nullptr, false, nullptr, FORMAT_NONE, BACKGROUND_WHITE, 0,
                         SOURCE_NONE, nullptr, {}, DEFAULT_DOCUMENT, 0};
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
            if (options.list_nodes)
                return usage_error_about(error, error_size, OPTION_TWICE_FORMAT, arg);
            options.list_nodes = 1;
            continue;
        }
        if (is(arg, "--no-header")) {
            if (!options.document.header)
                return usage_error_about(error, error_size, OPTION_TWICE_FORMAT, arg);
            options.document.header = false;
            continue;
        }
        if (!takes_value(arg))
            return usage_error_about(error, error_size, OPTION_UNKNOWN_FORMAT, arg);
        if (i + 1 >= argc)
            return usage_error_about(error, error_size, OPTION_NEEDS_VALUE_FORMAT, arg);
        const OptionsResult taken = take_value(options, arg, argv[++i], error, error_size);
        if (taken != OPTIONS_OK)
            return taken;
    }
    options.depth = options.depth != 0 ? options.depth : 16;
    options.scale = options.scale != 0 ? options.scale : 1;
    if (i < argc) {
        if (!options.files.empty())
            return usage_error(error, error_size, PROPOSITION_AND_FILE);
        // No longer than a proposition file may hold, so that both sources take the same.
        if (strlen(argv[i]) > MAX_LOADED_LENGTH)
            return usage_error(error, error_size,
                               formatted(PROPOSITION_TOO_LONG_FORMAT, MAX_LOADED_LENGTH));
        options.source = SOURCE_ARGUMENT;
        options.proposition = argv[i];
        if (i + 1 < argc)
            return usage_error_about(error, error_size, ARGUMENT_AFTER_FORMAT, argv[i + 1]);
    } else if (options.files.size() > 1 || (options.out_dir != nullptr && !options.files.empty())) {
        options.source = SOURCE_BATCH;
    } else if (!options.files.empty()) {
        options.source = SOURCE_FILE;
        options.proposition = options.files[0];
    } else {
        return usage_error(error, error_size, NO_PROPOSITION);
    }
    return check_picture(options, error, error_size);
}
