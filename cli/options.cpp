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
static const char *const VALUE_OPTIONS[] = {"--depth",   "--scale",  "--format", "--background",
                                            "--page",    "--out-dir", "-o",       "-f",
                                            "--values",  "--compare"};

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
                       : is(arg, "--values")     ? options.values_given
                       : is(arg, "--compare")    ? options.compare_given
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
        // A table's format given here: a table is asked for by --table=FORMAT.
        if (options.format == FORMAT_NONE && table_format_named(value) != TABLE_FORMAT_NONE)
            return usage_error(error, FORMAT_WITH_TABLE);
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
    } else if (is(arg, "--values")) {
        options.values = value; // read against the proposition's atoms once it is valid
        options.values_given = true;
    } else if (is(arg, "--compare")) {
        // No longer than the proposition may be, so that both are taken alike.
        if (strlen(value) > MAX_LOADED_LENGTH)
            return usage_error(error, message(COMPARED_TOO_LONG_FORMAT, MAX_LOADED_LENGTH));
        options.compare = value;
        options.compare_given = true;
    } else {
        options.out_dir = value;
    }
    return OPTIONS_OK;
}

// The options that only a table uses, each with the reading of its value.
struct TableValueOption {
    const char *name;
    bool CliOptions::*given;
    bool (*take)(const char *value, TableOptions &table);
    const char *refused; // the message of a value that it does not take; %s: the value
};

static const TableValueOption TABLE_OPTIONS[] = {
    {"--order", &CliOptions::order_given,
     [](const char *value, TableOptions &table) { return table_order_named(value, table.order); },
     ORDER_REFUSED_FORMAT},
    {"--truth-values", &CliOptions::marks_given,
     [](const char *value, TableOptions &table) { return truth_marks_named(value, table.marks); },
     TRUTH_VALUES_REFUSED_FORMAT},
    {"--columns", &CliOptions::columns_given,
     [](const char *value, TableOptions &table) {
         return table_columns_named(value, table.columns);
     },
     COLUMNS_REFUSED_FORMAT},
    {"--rows", &CliOptions::rows_given,
     [](const char *value, TableOptions &table) { return table_rows_named(value, table.rows); },
     ROWS_REFUSED_FORMAT},
};

static const TableValueOption *table_option_named(const char *arg)
{
    for (const TableValueOption &option : TABLE_OPTIONS) {
        if (is(arg, option.name))
            return &option;
    }
    return nullptr;
}

static OptionsResult take_table_value(CliOptions &options, const TableValueOption &option,
                                      const char *value, std::string &error)
{
    if (options.*option.given)
        return usage_error_about(error, OPTION_TWICE_FORMAT, option.name);
    if (!option.take(value, options.table))
        return usage_error_about(error, option.refused, value);
    options.*option.given = true;
    return OPTIONS_OK;
}

// --table, or --table=FORMAT: the format attached, as an optional value is.
static bool is_table_option(const char *arg)
{
    return strncmp(arg, "--table", 7) == 0 && (arg[7] == '\0' || arg[7] == '=');
}

static OptionsResult take_table(CliOptions &options, const char *arg, std::string &error)
{
    if (options.table_given)
        return usage_error_about(error, OPTION_TWICE_FORMAT, "--table");
    options.table_given = true;
    if (arg[7] == '=') {
        options.table_format = table_format_named(arg + 8);
        if (options.table_format == TABLE_FORMAT_NONE)
            return usage_error(error, message(TABLE_FORMAT_REFUSED_FORMAT, table_format_names(),
                                              arg + 8));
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

// The options that ask about the one proposition, and whether each prints lines beside its
// formula: none goes with a batch, which prints the pictures' paths alone, and those that print
// none with a picture on standard output, which holds the picture alone. --values without
// --nodes only draws its values there.
struct PropositionOption {
    const char *name;
    bool CliOptions::*given;
    bool prints_lines;
};

static const PropositionOption PROPOSITION_OPTIONS[] = {
    {"--nodes", &CliOptions::list_nodes, true},
    {"--values", &CliOptions::values_given, false},
    {"--classify", &CliOptions::classify, true},
    {"--compare", &CliOptions::compare_given, true},
};

// The option of PROPOSITION_OPTIONS given that a run whose standard output holds nothing but the
// picture paths (batch) or the picture (!batch) cannot take; nullptr for none.
static const char *option_not_taken(const CliOptions &options, bool batch)
{
    for (const PropositionOption &option : PROPOSITION_OPTIONS) {
        if (options.*option.given && (batch || option.prints_lines))
            return option.name;
    }
    return nullptr;
}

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
    if (options.tex == TEX_FRAGMENT)
        return not_taken(error, "--fragment", FRAGMENT_TAKERS, RUN_WITHOUT_DOCUMENT);
    for (const PictureOption &option : PICTURE_OPTIONS) {
        if (options.*option.given)
            return not_taken(error, option.name, takers_of(option), RUN_WITHOUT_PICTURE);
    }
    return OPTIONS_OK;
}

// A run of --table: one proposition, whose table goes to standard output or to -o FILE in the
// format that --table=FORMAT names, else FILE's extension, else txt. No picture option is taken.
static OptionsResult check_table(CliOptions &options, std::string &error)
{
    if (options.source == SOURCE_BATCH)
        return usage_error(error, TABLE_WITH_BATCH);
    if (options.out_dir != nullptr)
        return usage_error(error, OUT_DIR_WITHOUT_FILES);
    if (options.null_separated)
        return not_taken(error, "--null", NULL_TAKERS, RUN_OF_ONE_PROPOSITION);
    if (options.format_given)
        return usage_error(error, FORMAT_WITH_TABLE);
    for (const PictureOption &option : PICTURE_OPTIONS) {
        if (options.*option.given)
            return not_taken(error, option.name, takers_of(option), RUN_OF_TABLE);
    }
    const char *output = options.output;
    const bool named = output != nullptr && !is(output, STANDARD_OUTPUT_NAME);
    // Written as -o - writes: a file put in its place would take it from standard output.
    options.to_standard_output = !named || descriptor_named(output) == 1;
    if (options.table_format == TABLE_FORMAT_NONE && named)
        options.table_format = table_format_of_path(output);
    if (options.table_format == TABLE_FORMAT_NONE)
        options.table_format = TABLE_TXT;
    // A table on standard output is all that it holds: no line is printed beside it.
    if (options.to_standard_output) {
        for (const PropositionOption &option : PROPOSITION_OPTIONS) {
            if (options.*option.given)
                return usage_error_about(error, TABLE_STREAM_WITH_OPTION_FORMAT, option.name);
        }
    }
    if (options.tex == TEX_FRAGMENT && options.table_format != TABLE_TEX)
        return not_taken(error, "--fragment", FRAGMENT_TAKERS,
                         message(TABLES_FORMAT, table_format_name(options.table_format)).c_str());
    options.table.tex = options.tex;
    return OPTIONS_OK;
}

// The source and the picture's format, checked against each other and against this build; an
// option that the run does not use is refused.
static OptionsResult check_picture(CliOptions &options, std::string &error)
{
    if (options.table_given)
        return check_table(options, error);
    for (const TableValueOption &option : TABLE_OPTIONS) {
        if (options.*option.given)
            return not_taken(error, option.name, TABLE_TAKERS, RUN_WITHOUT_TABLE);
    }
    if (options.source == SOURCE_BATCH) {
        if (options.output != nullptr)
            return usage_error(error, BATCH_WITH_OUTPUT);
        if (const char *option = option_not_taken(options, true))
            return usage_error_about(error, BATCH_WITH_OPTION_FORMAT, option);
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
        if (const char *option = option_not_taken(options, false))
            return usage_error_about(error, STREAM_WITH_OPTION_FORMAT, option);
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
        const char *option = option_not_taken(options, false);
        if (options.to_standard_output && option != nullptr)
            return usage_error(error, message(NAMED_STREAM_WITH_OPTION_FORMAT, option, output));
    }
    const PictureFormatInfo &info = picture_format_info(options.format);
    if (!info.written)
        return usage_error(error,
                           message(FORMAT_NOT_WRITTEN_FORMAT, info.name, written_format_names()));
    for (const PictureOption &option : PICTURE_OPTIONS) {
        if (options.*option.given && !takes(option, options.format))
            return not_taken(error, option.name, takers_of(option), info.name);
    }
    if (options.tex == TEX_FRAGMENT && options.format != FORMAT_TEX)
        return not_taken(error, "--fragment", FRAGMENT_TAKERS, info.name);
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
            options.list_nodes = true;
            continue;
        }
        if (is(arg, "--classify")) {
            if (options.classify)
                return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
            options.classify = true;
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
        if (is(arg, "--fragment")) {
            if (options.tex == TEX_FRAGMENT)
                return usage_error_about(error, OPTION_TWICE_FORMAT, arg);
            options.tex = TEX_FRAGMENT;
            continue;
        }
        if (is_table_option(arg)) {
            const OptionsResult taken = take_table(options, arg, error);
            if (taken != OPTIONS_OK)
                return taken;
            continue;
        }
        if (const TableValueOption *option = table_option_named(arg)) {
            if (i + 1 >= argc)
                return usage_error_about(error, OPTION_NEEDS_VALUE_FORMAT, arg);
            const OptionsResult taken = take_table_value(options, *option, argv[++i], error);
            if (taken != OPTIONS_OK)
                return taken;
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
