// vorn-render: validates one proposition as the editor does and prints its formula, and with
// -o writes its tree picture as the program's Export would, all without a display.
// Exit status 0: valid; 1: refused; 2: usage error, or a file that cannot be read or written.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/proposition_file.h"
#include "cli/headless.h"
#include "cli/options.h"
#include "cli/render_picture.h"
#include "cli/printable.h"
#include "cli/refusal.h"
#include "cli/tree_text.h"
#include "model/parser.h"
#include "model/tree_store.h"

enum { EXIT_VALID = 0, EXIT_REFUSED = 1, EXIT_TROUBLE = 2 };
enum { ERROR_SIZE = 1400 }; // room for a quoted path and the system's reason

static int trouble(const char *reason)
{
    fprintf(stderr, "vorn-render: %s\n", reason);
    return EXIT_TROUBLE;
}

// Fills PropositionText from the command line or the proposition file; 0 or -1.
static int load_proposition(const CliOptions &options, char *error, int error_size)
{
    PropositionText[0] = '\0'; // an empty file reads nothing: the empty proposition
    if (options.source == SOURCE_ARGUMENT) {
        strcpy(PropositionText, options.proposition); // at most 509 characters, checked
        return 0;
    }
    errno = 0;
    if (read_proposition_file(options.proposition, PropositionText) != FILE_OK) {
        const int reason = errno;
        format_quoted(error, error_size, "cannot read '%s'", options.proposition);
        append_reason(error, error_size, reason);
        return -1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    CliOptions options;
    char error[ERROR_SIZE];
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

    // Standard output is written only once the picture is, so that it stays empty on failure.
    if (options.output != nullptr) {
        if (start_headless_drawing(error, sizeof error) != 0 ||
            write_tree_picture(options.output, options.depth, error, sizeof error) != 0)
            return trouble(error);
    }
    print_plain_formula(stdout);
    if (options.list_nodes)
        print_node_listing(stdout);
    if (fflush(stdout) != 0 || ferror(stdout))
        return trouble("cannot write standard output");
    return EXIT_VALID;
}
