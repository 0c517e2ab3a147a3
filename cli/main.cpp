// vorn-render: validates a proposition as the editor does, prints its formula, writes its picture.
#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "cli/batch.h"
#include "cli/headless.h"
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

// The one proposition of the command line or of its file, validated into tree, and what it
// asks for. The exit status.
static int render_proposition(const CliOptions &options, SyntaxTree &tree)
{
    char error[MESSAGE_SIZE];
    char line[FILE_LINE_BOUND];
    const char *text = options.proposition; // checked: no longer than MAX_LOADED_LENGTH
    if (options.source == SOURCE_FILE) {
        if (load_proposition_file(options.proposition, line, error, sizeof error) != 0)
            return trouble(error);
        text = line;
    }
    Refusal refusal;
    if (validate_proposition(text, tree, &refusal) != 0) {
        print_refusal(stderr, refusal, text);
        return EXIT_REFUSED;
    }

    // Standard output is written only once the picture is, so that it stays empty on failure;
    // a picture written to standard output is all that it holds.
    if (options.output != nullptr) {
        const PictureRequest request{options.format, options.depth, options.scale, text,
                                     options.background};
        if (start_headless_drawing(error, sizeof error) != 0 ||
            write_tree_picture(options.output, tree, request, error, sizeof error) != 0)
            return trouble(error);
        if (strcmp(options.output, STANDARD_OUTPUT_NAME) == 0)
            return EXIT_VALID;
    }
    print_plain_formula(stdout, tree);
    if (options.list_nodes)
        print_node_listing(stdout, tree);
    if (fflush(stdout) != 0 || ferror(stdout))
        return trouble(CANNOT_WRITE_STANDARD_OUTPUT);
    return EXIT_VALID;
}

int main(int argc, char **argv)
{
    CliOptions options;
    char error[MESSAGE_SIZE];
    switch (parse_options(argc, argv, options, error, sizeof error)) {
    case OPTIONS_HELP:
        print_usage(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : trouble(CANNOT_WRITE_STANDARD_OUTPUT);
    case OPTIONS_VERSION:
        print_version(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : trouble(CANNOT_WRITE_STANDARD_OUTPUT);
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
