// vorn-render's command line: options, then at most one proposition ("--" ends the options).
#include "cli/options.h"

#include <cstring>

#include "cli/trouble.h"
#include "platform/system.h"
#include "words/words.h"

const char STANDARD_OUTPUT_NAME[] = "-";

static OptionsResult usage_error(std::string &error, const std::string &reason)
{
    error = reason;
    return OPTIONS_USAGE_ERROR;
}

static OptionsResult usage_error_about(std::string &error, const char *format, const char *arg)
{
    return usage_error(error, message(format, arg));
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
                                std::string &error)
{
    if (is(arg, "-f")) {
        options.files.push_back(value);
        return OPTIONS_OK;
    }
    const bool given = is(arg, "--depth")        ? options.depth_given
                       : is(arg, "--scale")      ? options.scale_given
                       : is(arg, "--format")     ? options.format_given
                       : is(arg, "--background") ? options.background_given
                       : is(arg, "--page")       ? options.page_given
                       : is(arg, "-o")           ? options.output != nullptr
                                                 : options.out_dir != nullptr;
    if (given)
        return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
    if (is(arg, "--depth")) {
        if (!is(value, "16") && !is(value, "24"))
            return usage_error_about(error, DEPTH_REFUSED_FORMAT, value);
        options.depth = value[0] == '1' ? 16 : 24;
        options.depth_given = true;
    } else if (is(arg, "--scale")) {
        if (strlen(value) != 1 || value[0] < '1' || value[0] > '0' + PNG_SCALE_LIMIT)
            return usage_error(error, message(SCALE_REFUSED_FORMAT, PNG_SCALE_LIMIT, value));
        options.scale = value[0] - '0';
        options.scale_given = true;
    } else if (is(arg, "--format")) {
        options.format = picture_format_named(value);
        if (options.format == FORMAT_NONE)
            return usage_error(error,
                               message(FORMAT_REFUSED_FORMAT, picture_format_names(), value));
        options.format_given = true;
    } else if (is(arg, "--background")) {
        if (!picture_background_named(value, options.background))
            return usage_error_about(error, BACKGROUND_REFUSED_FORMAT, value);
        options.background_given = true;
    } else if (is(arg, "--page")) {
        if (!document_page_named(value, options.document.page))
            return usage_error_about(error, PAGE_REFUSED_FORMAT, value);
        options.page_given = true;
    } else if (is(arg, "-o")) {
        options.output = value;
    } else {
        options.out_dir = value;
    }
    return OPTIONS_OK;
}

// The options that only a picture uses, and what takes each.
struct PictureOption {
    const char *name;
    bool CliOptions::*given;
    PictureFormat only; // the one format that takes it; FORMAT_NONE: the formats that have...
    bool PictureFormatInfo::*has; // ...this: their paper, or a page of their own
};

static const PictureOption PICTURE_OPTIONS[] = {
    {"--depth", &CliOptions::depth_given, FORMAT_BMP, nullptr},
    {"--scale", &CliOptions::scale_given, FORMAT_PNG, nullptr},
    {"--background", &CliOptions::background_given, FORMAT_NONE, &PictureFormatInfo::has_paper},
    {"--page", &CliOptions::page_given, FORMAT_NONE, &PictureFormatInfo::has_page},
    {"--no-header", &CliOptions::header_left_out, FORMAT_NONE, &PictureFormatInfo::has_page},
};

static bool takes(const PictureOption &option, PictureFormat format)
{
    return option.only != FORMAT_NONE ? format == option.only
                                      : picture_format_info(format).*option.has;
}

// The formats that take option, as a refusal names them: "bmp pictures".
static std::string takers_of(const PictureOption &option)
{
    if (option.only != FORMAT_NONE)
        return message(PICTURES_FORMAT, picture_format_info(option.only).name);
    return message(PICTURES_FORMAT, option.has == &PictureFormatInfo::has_paper
                                        ? paper_format_names()
                                        : page_format_names());
}

static OptionsResult not_taken(std::string &error, const char *option, const std::string &takers,
                               const char *run)
{
    return usage_error(error, message(OPTION_NOT_TAKEN_FORMAT, option, takers, run));
}

// A run that writes no picture (no -o and no batch) uses none of the picture's options.
static OptionsResult check_no_picture_options(const CliOptions &options, std::string &error)
{
    if (options.format_given)
        return not_taken(error, "--format", FORMAT_TAKERS, RUN_WITHOUT_PICTURE);
    for (const PictureOption &option : PICTURE_OPTIONS) {
        if (options.*option.given)
            return not_taken(error, option.name, takers_of(option), RUN_WITHOUT_PICTURE);
    }
    return OPTIONS_OK;
}

// The source and the picture's format, checked against each other and against this build; an
// option that the run does not use is refused.
static OptionsResult check_picture(CliOptions &options, std::string &error)
{
    if (options.source == SOURCE_BATCH) {
        if (options.output != nullptr)
            return usage_error(error, BATCH_WITH_OUTPUT);
        if (options.list_nodes)
            return usage_error(error, BATCH_WITH_NODES);
        if (options.format == FORMAT_NONE)
            return usage_error(error, BATCH_NEEDS_FORMAT);
    } else if (options.out_dir != nullptr) {
        return usage_error(error, OUT_DIR_WITHOUT_FILES);
    } else if (options.null_separated) {
        return not_taken(error, "--null", NULL_TAKERS, RUN_OF_ONE_PROPOSITION);
    } else if (options.output == nullptr) {
        return check_no_picture_options(options, error);
    } else if (is(options.output, STANDARD_OUTPUT_NAME)) {
        options.to_standard_output = true;
        if (options.format == FORMAT_NONE)
            return usage_error(error, STREAM_NEEDS_FORMAT);
        if (!picture_format_info(options.format).streamed)
            return usage_error_about(error, STREAM_REFUSED_FORMAT,
                                     picture_format_info(options.format).name);
        if (options.list_nodes)
            return usage_error(error, STREAM_WITH_NODES);
    } else {
        // Written as -o - writes: a file put in its place would take it from standard output.
        options.to_standard_output = descriptor_named(options.output) == 1;
        const char *output = options.output;
        if (options.format == FORMAT_NONE)
            options.format = picture_format_of_path(output);
        if (options.format == FORMAT_NONE && options.to_standard_output)
            return usage_error(error, message(NAMED_STREAM_NEEDS_FORMAT, output));
        if (options.format == FORMAT_NONE)
            return usage_error(error, message(EXTENSION_REFUSED_FORMAT, output,
                                              picture_format_extensions()));
        if (options.to_standard_output && !picture_format_info(options.format).streamed)
            return usage_error(error, message(NAMED_STREAM_REFUSED_FORMAT, output,
                                              picture_format_info(options.format).name));
        if (options.to_standard_output && options.list_nodes)
            return usage_error(error, message(NAMED_STREAM_WITH_NODES_FORMAT, output));
    }
    const PictureFormatInfo &info = picture_format_info(options.format);
    if (!info.written)
        return usage_error(error,
                           message(FORMAT_NOT_WRITTEN_FORMAT, info.name, written_format_names()));
    for (const PictureOption &option : PICTURE_OPTIONS) {
        if (options.*option.given && !takes(option, options.format))
            return not_taken(error, option.name, takers_of(option), info.name);
    }
    return OPTIONS_OK;
}

void print_version(FILE *out)
{
    fprintf(out, RENDER_VERSION_FORMAT, VORN_VERSION);
}

OptionsResult parse_options(int argc, char **argv, CliOptions &options, std::string &error)
{
    options = CliOptions{};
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
                return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
            options.list_nodes = 1;
            continue;
        }
        if (is(arg, "--null") || is(arg, "-0")) {
            if (options.null_separated)
                return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
            options.null_separated = true;
            continue;
        }
        if (is(arg, "--no-header")) {
            if (options.header_left_out)
                return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
            options.header_left_out = true;
            options.document.header = false;
            continue;
        }
        if (!takes_value(arg))
            return usage_error_about(error, OPTION_UNKNOWN_FORMAT, arg);
        if (i + 1 >= argc)
            return usage_error_about(error, OPTION_NEEDS_VALUE_FORMAT, arg);
        const OptionsResult taken = take_value(options, arg, argv[++i], error);
        if (taken != OPTIONS_OK)
            return taken;
    }
    if (i < argc) {
        if (!options.files.empty())
            return usage_error(error, PROPOSITION_AND_FILE);
        // No longer than a proposition file may hold, so that both sources take the same.
        if (strlen(argv[i]) > MAX_LOADED_LENGTH)
            return usage_error(error, message(PROPOSITION_TOO_LONG_FORMAT, MAX_LOADED_LENGTH));
        options.source = SOURCE_ARGUMENT;
        options.proposition = argv[i];
        if (i + 1 < argc)
            return usage_error_about(error, ARGUMENT_AFTER_FORMAT, argv[i + 1]);
    } else if (options.files.size() > 1 || (options.out_dir != nullptr && !options.files.empty())) {
        options.source = SOURCE_BATCH;
    } else if (!options.files.empty()) {
        options.source = SOURCE_FILE;
    } else {
        return usage_error(error, NO_PROPOSITION);
    }
    return check_picture(options, error);
}
