// libFuzzer target: arbitrary text of up to 511 bytes goes to validate_proposition. An accepted
// text must leave a store that keeps every invariant of a successful validation and must give
// the same tree again from the text as validation left it; a refused one must show exactly one
// message, naming a position inside the text. Any breach aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/message.h"
#include "model/parser.h"
#include "model/tree_store.h"
#include "tests/fuzz/tree_invariants.h"

static int messages_shown;
static char last_line1[64];
static char last_line2[64];

static void record_message(const char *line1, const char *line2)
{
    ++messages_shown;
    snprintf(last_line1, sizeof last_line1, "%s", line1);
    snprintf(last_line2, sizeof last_line2, "%s", line2);
}

static void violated(const char *what, const char *text)
{
    fprintf(stderr, "fuzz_parser: %s\ntext: \"%s\"\n", what, text);
    abort();
}

static bool same_nodes(const TreeNode &a, const TreeNode &b)
{
    return a.code == b.code && a.parent == b.parent && a.left == b.left && a.right == b.right &&
           a.x == b.x && a.y == b.y;
}

// Validating the text as validation left it (operand parentheses blanked) must give the same
// tree: the blanking never changes the outcome of another range.
static void check_revalidation(const char *original, const char *left_behind)
{
    static TreeNode nodes[PROPOSITION_SIZE];
    static AtomTable atoms;
    int node_count = SyntaxTree.node_count;
    int atom_count = SyntaxTree.atom_count;
    memcpy(nodes, SyntaxTree.nodes, sizeof(TreeNode) * node_count);
    memcpy(atoms, SyntaxTree.atoms, sizeof atoms);

    char again[PROPOSITION_SIZE];
    memcpy(again, left_behind, strlen(left_behind) + 1);
    if (validate_proposition(again) != 0)
        violated("the text left behind by a validation is refused", original);
    if (strcmp(again, left_behind) != 0)
        violated("a second validation changed the text again", original);
    if (SyntaxTree.node_count != node_count || SyntaxTree.atom_count != atom_count)
        violated("the text left behind gives a different tree", original);
    for (int i = 0; i < node_count; ++i) {
        if (!same_nodes(SyntaxTree.nodes[i], nodes[i]))
            violated("the text left behind gives a different node", original);
    }
    for (int n = 0; n < atom_count; ++n) {
        if (strcmp(SyntaxTree.atoms[n], atoms[n]) != 0)
            violated("the text left behind gives a different atom", original);
    }
}

static void check_refusal(const char *original)
{
    if (messages_shown != 1 || strcmp(last_line1, "Validator") != 0)
        violated("a refusal did not show exactly one Validator message", original);
    size_t length = strlen(original);
    if (length == 0) {
        if (strcmp(last_line2, "Vyrok musi obsahovat aspon jeden atom!") != 0)
            violated("the empty text got the wrong message", original);
        return;
    }
    int position = SyntaxTree.error_position;
    if (position < 0 || static_cast<size_t>(position) > length)
        violated("a refusal names a position outside the text", original);
    char expected[64];
    snprintf(expected, sizeof expected, "Chyba je pri %d. znaku vyroku.", position + 1);
    if (strcmp(last_line2, expected) != 0)
        violated("a refusal shows the wrong position message", original);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    reset_tree_store();
    set_message_hook(record_message);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > PROPOSITION_SIZE - 1)
        size = PROPOSITION_SIZE - 1;
    char original[PROPOSITION_SIZE];
    char text[PROPOSITION_SIZE];
    memcpy(original, data, size);
    original[size] = '\0';
    memcpy(text, original, size + 1);

    messages_shown = 0;
    if (validate_proposition(text) != 0) {
        check_refusal(original);
        return 0;
    }
    if (messages_shown != 0)
        violated("an accepted text showed a message", original);
    const char *violation = tree_invariant_violation(original);
    if (violation != nullptr)
        violated(violation, original);
    check_revalidation(original, text);
    return 0;
}
