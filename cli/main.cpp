// vorn-render: validates a proposition as the editor does, prints its formula, writes its picture.
#include <cstdio>
#include <string>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/refusal.h"
#include "cli/render_picture.h"
#include "cli/tree_text.h"
#include "cli/trouble.h"
#include "files/proposition_file.h"
#include "model/parser.h"
#include "platform/system.h"
#include "words/words.h"

// The formula, and the nodes when asked for, on standard output. EXIT_VALID, or EXIT_TROUBLE
// once it has said why.
static int print_tree_text(const CliOptions &options, const SyntaxTree &tree)
{
    print_plain_formula(stdout, tree);
    if (options.list_nodes)
        print_node_listing(stdout, tree);
    return finish_standard_output();
}

// Standard output on one of the proposition files (the same file, or a FIFO that one is read
// from) would overwrite it or grow it, whatever went there; the shell's > has emptied it
// already. A device that both name (/dev/null, a terminal) holds no file to keep. EXIT_TROUBLE
// with the one line that says so, else EXIT_VALID.
static int check_standard_output(const CliOptions &options)
{
    FileIdentity out;
    if (identify_descriptor(1, out).failed() || !(out.regular || out.fifo))
        return EXIT_VALID;
    for (const char *input : options.files) {
        FileIdentity read;
        if (!identify_file(input, read).failed() && same_file(read, out))
            return trouble(message(STANDARD_OUTPUT_IS_INPUT_FORMAT, input));
    }
    return EXIT_VALID;
}

// The one proposition of the command line or of its file, validated into tree, and what it
// asks for. The exit status.
static int render_proposition(const CliOptions &options, SyntaxTree &tree)
{
    char line[FILE_LINE_BOUND];
    const char *text = options.proposition; // checked: no longer than MAX_LOADED_LENGTH
    const bool to_file = options.output != nullptr && !options.to_standard_output;
    if (options.source == SOURCE_FILE) {
        const char *file = options.files.front();
        if (to_file && replaces_file(options.output, file))
            return trouble(message(OUTPUT_REPLACES_INPUT_FORMAT, options.output, file));
        if (load_proposition_file(file, line) != EXIT_VALID)
            return EXIT_TROUBLE;
        text = line;
    }
    Refusal refusal;
    if (validate_proposition(text, tree, &refusal) != 0) {
        print_refusal(stderr, refusal, text);
        return EXIT_REFUSED;
    }
    if (options.output == nullptr)
        return print_tree_text(options, tree);

    const PictureRequest request{options.format, options.depth, options.scale, text,
                                 options.background, options.document};
    FileReplacement replacement;
    if (prepare_tree_picture(replacement, to_file ? options.output : nullptr, tree, request) !=
        EXIT_VALID)
        return EXIT_TROUBLE;
    // A picture written to standard output is all that it holds.
    if (!to_file)
        return EXIT_VALID;
    // The formula goes out before the picture takes its place, so that a failure on standard
    // output leaves the old picture as it was.
    if (print_tree_text(options, tree) != EXIT_VALID) {
        cancel_replacement(replacement);
        return EXIT_TROUBLE;
    }
    return commit_tree_picture(replacement, options.output);
}

int main(int argc, char **argv)
{
    CliOptions options;
    std::string error;
    switch (parse_options(argc, argv, options, error)) {
    case OPTIONS_HELP:
        print_usage(stdout);
        return finish_standard_output();
    case OPTIONS_VERSION:
        print_version(stdout);
        return finish_standard_output();
    case OPTIONS_USAGE_ERROR:
        fprintf(stderr, RENDER_USAGE_ERROR_FORMAT, error.c_str());
        return EXIT_TROUBLE;
    case OPTIONS_OK:
        break;
    }
    if (check_standard_output(options) != EXIT_VALID)
        return EXIT_TROUBLE;
    if (options.source == SOURCE_BATCH)
        return render_batch(options);
    SyntaxTree tree{};
    const int status = render_proposition(options, tree);
    release_tree(tree);
    return status;
}
