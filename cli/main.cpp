// vorn-render: validates one proposition as the editor does and prints its formula, and with
// -o writes its tree picture in one of the picture formats, all without a display; with several
// -f FILE it writes the picture of each file.
// Exit status 0: valid; 1: refused; 2: usage error, or a file that cannot be read or written.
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
#include "model/parser.h"
#include "model/syntax_tree.h"


static int trouble(const char *reason)
{
    print_trouble(reason);
    return EXIT_TROUBLE;
}

// Fills PropositionText from the command line or the proposition file; 0 or -1.
static int load_proposition(const CliOptions &options, char *error, int error_size)
{
    if (options.source == SOURCE_FILE)
        return load_proposition_file(options.proposition, error, error_size);
    strcpy(PropositionText, options.proposition); // checked: no longer than MAX_LOADED_LENGTH
    return 0;
}

int main(int argc, char **argv)
{
    CliOptions options;
    char error[MESSAGE_SIZE];
    switch (parse_options(argc, argv, options, error, sizeof error)) {
    case OPTIONS_HELP:
        print_usage(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : trouble("cannot write standard output");
    case OPTIONS_VERSION:
        print_version(stdout);
        return fflush(stdout) == 0 ? EXIT_VALID : trouble("cannot write standard output");
    case OPTIONS_USAGE_ERROR:
        fprintf(stderr, "vorn-render: %s (see vorn-render --help)\n", error);
        return EXIT_TROUBLE;
    case OPTIONS_OK:
        break;
    }
    if (options.source == SOURCE_BATCH)
        return render_batch(options);

    if (load_proposition(options, error, sizeof error) != 0)
        return trouble(error);

    release_tree();
    static char copy[PROPOSITION_SIZE]; // validation blanks parentheses in the text it is given
    strcpy(copy, PropositionText);
    Refusal refusal;
    if (validate_proposition(copy, &refusal) != 0) {
        print_refusal(stderr, refusal, PropositionText);
        return EXIT_REFUSED;
    }

    // Standard output is written only once the picture is, so that it stays empty on failure;
    // a picture written to standard output is all that it holds.
    if (options.output != nullptr) {
        const PictureRequest request{options.format, options.depth, options.scale,
                                     PropositionText};
        if (start_headless_drawing(error, sizeof error) != 0 ||
            write_tree_picture(options.output, request, error, sizeof error) != 0)
            return trouble(error);
        if (strcmp(options.output, STANDARD_OUTPUT_NAME) == 0)
            return EXIT_VALID;
    }
    print_plain_formula(stdout);
    if (options.list_nodes)
        print_node_listing(stdout);
    if (fflush(stdout) != 0 || ferror(stdout))
        return trouble("cannot write standard output");
    return EXIT_VALID;
}
