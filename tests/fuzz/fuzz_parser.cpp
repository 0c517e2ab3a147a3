// libFuzzer target: arbitrary text of up to 511 bytes goes to validate_proposition. An accepted
// text must leave a store that keeps every invariant of a successful validation and must give
// the same tree again from the text as validation left it; a refused one must report why: the
// empty text as such, any other at the position of the parse's error, inside the text or just
// after its end. Any breach aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/parser.h"
#include "model/syntax_tree.h"
#include "tests/fuzz/tree_invariants.h"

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

static void check_refusal(const char *original, const Refusal &refusal)
{
    size_t length = strlen(original);
    if (length == 0) {
        if (refusal.kind != REFUSAL_EMPTY || refusal.position != 0)
            violated("the empty text got another refusal", original);
        return;
    }
    if (refusal.kind != REFUSAL_AT_POSITION)
        violated("a text was refused at no position", original);
    if (refusal.position != SyntaxTree.error_position)
        violated("a refusal names another position than the parse's error", original);
    if (refusal.position < 0 || static_cast<size_t>(refusal.position) > length)
        violated("a refusal names a position outside the text", original);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    release_tree();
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

    // Set to what no validation reports, so that a verdict left unwritten shows.
    Refusal refusal = {REFUSAL_NO_MEMORY, -1};
    if (validate_proposition(text, &refusal) != 0) {
        check_refusal(original, refusal);
        return 0;
    }
    if (refusal.kind != REFUSAL_NONE || refusal.position != 0)
        violated("an accepted text was reported as refused", original);
    const char *violation = tree_invariant_violation(original);
    if (violation != nullptr)
        violated(violation, original);
    check_revalidation(original, text);
    return 0;
}
