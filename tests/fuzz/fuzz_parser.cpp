// libFuzzer target: arbitrary text of up to 511 bytes validated, its tree and refusal checked.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/limits.h"
#include "model/parser.h"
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

// The same text validated into a second tree must give the same verdict and the same tree: a
// validation depends on nothing but its text.
static void check_second_tree(const char *text, const SyntaxTree &first, int result)
{
    static SyntaxTree second;
    if (validate_proposition(text, second) != result)
        violated("the same text got another verdict in a second tree", text);
    if (second.node_count != first.node_count || second.atom_count != first.atom_count ||
        second.error_position != first.error_position)
        violated("the same text gives a different tree", text);
    for (int i = 0; i < first.node_count; ++i) {
        if (!same_nodes(second.nodes[i], first.nodes[i]))
            violated("the same text gives a different node", text);
    }
    for (int n = 0; n < first.atom_count; ++n) {
        if (strcmp(second.atoms[n], first.atoms[n]) != 0)
            violated("the same text gives a different atom", text);
    }
}

static void check_refusal(const char *original, const Refusal &refusal, const SyntaxTree &tree)
{
    size_t length = strlen(original);
    if (length == 0) {
        if (refusal.kind != REFUSAL_EMPTY || refusal.position != 0)
            violated("the empty text got another refusal", original);
        return;
    }
    if (refusal.kind != REFUSAL_AT_POSITION)
        violated("a text was refused at no position", original);
    if (refusal.position != tree.error_position)
        violated("a refusal names another position than the parse's error", original);
    if (refusal.position < 0 || static_cast<size_t>(refusal.position) > length)
        violated("a refusal names a position outside the text", original);
    const char at = original[refusal.position];
    const bool in_name = at == ' ' || at == '_' || isalnum(static_cast<unsigned char>(at));
    const bool parenthesis = at == '(' || at == ')';
    const bool connective = at == '&' || at == '|' || at == '!';
    bool fits = true;
    switch (refusal.cause) {
    case CAUSE_CHARACTER:
        fits = at != '\0' && !in_name && !parenthesis && !connective;
        break;
    case CAUSE_UNPAIRED_PARENTHESIS:
        fits = parenthesis;
        break;
    case CAUSE_OUTSIDE_OPERANDS:
        fits = at != ' ' && (in_name || parenthesis || connective);
        break;
    case CAUSE_TOO_LONG:
        fits = refusal.position == MAX_PROPOSITION_LENGTH;
        break;
    case CAUSE_MISSING_OPERAND:
    case CAUSE_LONG_NAME:
    case CAUSE_TOO_MANY_ATOMS:
        break;
    case CAUSE_NONE:
        fits = false;
        break;
    }
    if (!fits)
        violated("a refusal's cause does not fit the character at its position", original);
}

// An accepted text must leave a tree that keeps every invariant of a successful validation; a
// refused one must report why: the empty text as such, any other at the position of the parse's
// error, inside the text or just after its end. Either way the text stays as it was, and a
// second tree gets the same. Any breach aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SyntaxTree tree;
    if (size > PROPOSITION_SIZE - 1)
        size = PROPOSITION_SIZE - 1;
    char original[PROPOSITION_SIZE];
    char text[PROPOSITION_SIZE];
    memcpy(original, data, size);
    original[size] = '\0';
    memcpy(text, original, size + 1);

    // Set to what no validation reports, so that a verdict left unwritten shows.
    Refusal refusal = {REFUSAL_NO_MEMORY, -1};
    const int result = validate_proposition(text, tree, &refusal);
    if (memcmp(text, original, size + 1) != 0)
        violated("validation changed the text", original);
    if (result != 0) {
        check_refusal(original, refusal, tree);
    } else {
        if (refusal.kind != REFUSAL_NONE || refusal.position != 0)
            violated("an accepted text was reported as refused", original);
        const char *violation = tree_invariant_violation(tree, original);
        if (violation != nullptr)
            violated(violation, original);
    }
    check_second_tree(original, tree, result);
    return 0;
}
