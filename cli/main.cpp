// vorn-render: validates a proposition as the editor does, prints its formula, writes its picture.
#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/printable.h"
#include "cli/refusal.h"
#include "cli/render_picture.h"
#include "cli/tree_text.h"
#include "files/proposition_file.h"
#include "model/parser.h"
#include "words/words.h"

static int trouble(const char *reason)
{
    print_trouble(reason);
    return EXIT_TROUBLE;
}

// After a failed write of standard output, with errno as it left it.
static int standard_output_trouble()
{
    print_standard_output_trouble(errno);
    return EXIT_TROUBLE;
}

// The formula, and the nodes when asked for, on standard output. 0, or -1 (errno tells why).
static int print_tree_text(const CliOptions &options, const SyntaxTree &tree)
{
    print_plain_formula(stdout, tree);
    if (options.list_nodes)
        print_node_listing(stdout, tree);
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : -1;
}

// The one proposition of the command line or of its file, validated into tree, and what it
// asks for. The exit status.
static int render_proposition(const CliOptions &options, SyntaxTree &tree)
{
    char error[MESSAGE_SIZE];
    char line[FILE_LINE_BOUND];
    const char *text = options.proposition; // checked: no longer than MAX_LOADED_LENGTH
    const bool to_file = options.output != nullptr && !options.to_standard_output;
    if (options.source == SOURCE_FILE) {
        if (to_file && replaces_file(options.output, options.proposition)) {
            const std::string reason = formatted(OUTPUT_REPLACES_INPUT_FORMAT,
                                                 printable_text(options.output).c_str(),
                                                 printable_text(options.proposition).c_str());
            return trouble(reason.c_str());
        }
        if (load_proposition_file(options.proposition, line, error, sizeof error) != 0)
            return trouble(error);
        text = line;
    }
    Refusal refusal;
    if (validate_proposition(text, tree, &refusal) != 0) {
        print_refusal(stderr, refusal, text);
        return EXIT_REFUSED;
    }
    if (options.output == nullptr)
        return print_tree_text(options, tree) == 0 ? EXIT_VALID : standard_output_trouble();

    const PictureRequest request{options.format, options.depth, options.scale, text,
                                 options.background};
    FileReplacement replacement;
    if (prepare_tree_picture(replacement, to_file ? options.output : nullptr, tree, request,
                             error, sizeof error) != 0)
        return trouble(error);
    // A picture written to standard output is all that it holds.
    if (!to_file)
        return EXIT_VALID;
    // The formula goes out before the picture takes its place, so that a failure on standard
    // output leaves the old picture as it was.
    if (print_tree_text(options, tree) != 0) {
        const int status = standard_output_trouble();
        cancel_replacement(replacement);
        return status;
    }
    if (commit_tree_picture(replacement, options.output, error, sizeof error) != 0)
        return trouble(error);
    return EXIT_VALID;
}

int main(int argc, char **argv)
{
    CliOptions options;
    char error[MESSAGE_SIZE];
    switch (parse_options(argc, argv, options, error, sizeof error)) {
    case OPTIONS_HELP:
        print_usage(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : standard_output_trouble();
    case OPTIONS_VERSION:
        print_version(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : standard_output_trouble();
    case OPTIONS_USAGE_ERROR:
        fprintf(stderr, RENDER_USAGE_ERROR_FORMAT, error);
        return EXIT_TROUBLE;
    case OPTIONS_OK:
        break;
    }
    if (options.source == SOURCE_BATCH)
        return render_batch(options);
    SyntaxTree tree{};
    const int status = render_proposition(options, tree);
    release_tree(tree);
    return status;
}
