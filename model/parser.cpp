// The parse of a proposition text: character ranges into nodes, and the first error met.
#include "model/parser.h"

#include <climits>
#include <cstring>

#include "model/layout.h"
#include "model/limits.h"

static const int MAX_NAME_LENGTH = ATOM_NAME_SIZE - 1;

enum {
    NO_CONNECTIVE = -1, // the range holds no connective: it is an atom operand
    UNBALANCED = -2,    // the range's parentheses do not balance; error_position is set
};

// The text being parsed, the tree it goes into, what stopped it, and where each node's text
// goes when the caller asked for it.
struct Parse {
    const char *text;
    SyntaxTree &tree;
    RefusalCause cause;
    TextSpan *spans;
};

static int fail_at(Parse &p, int position, RefusalCause cause)
{
    p.tree.error_position = position;
    p.cause = cause;
    return -1;
}

static bool is_name_char(char ch)
{
    return ch == ' ' || ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
           (ch >= '0' && ch <= '9');
}

static bool may_stand_in_proposition(char ch)
{
    return is_name_char(ch) || connective_code(static_cast<unsigned char>(ch)) != 0 ||
           ch == '(' || ch == ')';
}

// First position of text[start..end] holding a parenthesis without a partner in the range or a
// character that no proposition may hold. A ')' is unpartnered when no '(' is open before it,
// a '(' when no ')' is left after it for it; both scans give the same pairing.
static int first_unbalanced_position(const char *text, int start, int end)
{
    int found = end + 1;
    int open = 0;
    for (int i = start; i < found; ++i) {
        if (text[i] == '(')
            ++open;
        else if (text[i] == ')' && open > 0)
            --open;
        else if (text[i] == ')' || !may_stand_in_proposition(text[i]))
            found = i;
    }
    int close = 0;
    for (int i = end; i >= start; --i) {
        if (text[i] == ')')
            ++close;
        else if (text[i] == '(' && close > 0)
            --close;
        else if (text[i] == '(' && i < found)
            found = i;
    }
    return found;
}

// Position of the main connective of text[start..end], NO_CONNECTIVE or UNBALANCED; *depth
// receives the depth at which the connective lies.
static int find_main_connective(Parse &p, int start, int end, int *depth)
{
    *depth = 0;
    if (end < start)
        return NO_CONNECTIVE;
    int level = 0;
    int best_depth = INT_MAX;
    int best_binding = 0;
    int position = NO_CONNECTIVE;
    for (int i = start; i <= end; ++i) {
        if (p.text[i] == '(')
            ++level;
        else if (p.text[i] == ')')
            --level;
        const int code = connective_code(static_cast<unsigned char>(p.text[i]));
        const int binding = connective_binding(code);
        if (binding == 0)
            continue;
        // Lowest depth first, then loosest binding; a later equal one never wins, so both
        // two-operand connectives group to the right.
        if (level < best_depth || (level == best_depth && binding < best_binding)) {
            position = i;
            best_depth = level;
            best_binding = binding;
        }
    }
    if (level != 0) {
        const int found = first_unbalanced_position(p.text, start, end);
        const char ch = p.text[found];
        fail_at(p, found, ch == '(' || ch == ')' ? CAUSE_UNPAIRED_PARENTHESIS : CAUSE_CHARACTER);
        return UNBALANCED;
    }
    if (position != NO_CONNECTIVE)
        *depth = best_depth;
    return position;
}

// Position just after the d-th '(' counted from start.
static int after_opening(const char *text, int start, int d)
{
    int i = start;
    for (int seen = 0; seen < d; ++i) {
        if (text[i] == '(')
            ++seen;
    }
    return i;
}

// Position just before the d-th ')' counted back from end.
static int before_closing(const char *text, int end, int d)
{
    int i = end;
    for (int seen = 0; seen < d; --i) {
        if (text[i] == ')')
            ++seen;
    }
    return i;
}

// Text of a range that belongs to no operand may hold only blanks and the parentheses counted
// by the stripping (counted is '\0' where there are none): typed text is never dropped. A
// character that no proposition may hold is named as such wherever it stands.
static int check_outside(Parse &p, int from, int to, char counted)
{
    for (int i = from; i <= to; ++i) {
        if (p.text[i] == ' ' || p.text[i] == counted)
            continue;
        return fail_at(p, i, may_stand_in_proposition(p.text[i]) ? CAUSE_OUTSIDE_OPERANDS
                                                                  : CAUSE_CHARACTER);
    }
    return 0;
}

// Records where node index stands in the text: text[start..end] without its blanks.
static void record_span(Parse &p, int index, int start, int end)
{
    if (p.spans == nullptr)
        return;
    while (start < end && p.text[start] == ' ')
        ++start;
    while (end > start && p.text[end] == ' ')
        --end;
    p.spans[index] = {start, end};
}

// Within an atom operand its parentheses count as blanks.
static bool is_operand_blank(char ch)
{
    return ch == ' ' || ch == '(' || ch == ')';
}

// Reads text[start..end] as an atom operand into the next slot of the node table, which the
// caller has checked is free. 0, or -1 with error_position set.
static int read_atom(Parse &p, int start, int end)
{
    const char *text = p.text;
    // Parentheses of an operand must all open before any closes.
    int open = 0;
    bool closed = false;
    for (int i = start; i <= end; ++i) {
        if (text[i] == '(') {
            if (closed)
                return fail_at(p, i, CAUSE_UNPAIRED_PARENTHESIS);
            ++open;
        } else if (text[i] == ')') {
            closed = true;
            if (--open < 0)
                return fail_at(p, i, CAUSE_UNPAIRED_PARENTHESIS);
        } else if (!is_name_char(text[i])) {
            return fail_at(p, i, CAUSE_CHARACTER);
        }
    }

    int first = start;
    while (first <= end && is_operand_blank(text[first]))
        ++first;
    if (first > end)
        return fail_at(p, start, CAUSE_MISSING_OPERAND);
    int last = end;
    while (is_operand_blank(text[last]))
        --last;
    int length = last - first + 1;
    if (length > MAX_NAME_LENGTH)
        return fail_at(p, first + MAX_NAME_LENGTH, CAUSE_LONG_NAME);

    char name[ATOM_NAME_SIZE];
    for (int k = 0; k < length; ++k)
        name[k] = is_operand_blank(text[first + k]) ? '_' : text[first + k];
    name[length] = '\0';
    int number = intern_atom(p.tree, name);
    if (number < 0)
        return fail_at(p, first, CAUSE_TOO_MANY_ATOMS);

    record_span(p, p.tree.node_count, start, end);
    p.tree.nodes[p.tree.node_count].code = static_cast<uint8_t>(number);
    p.tree.node_count += 1;
    return 0;
}

// Makes the node of text[start..end] and its subtree, as an operand of node parent (-1 for the
// whole text). 0, or -1 with error_position set.
static int parse_range(Parse &p, int start, int end, int parent)
{
    SyntaxTree &tree = p.tree;
    // One slot per character: the table fills only when the text lacks its final operand.
    if (tree.node_count >= tree.node_capacity)
        return fail_at(p, start, CAUSE_MISSING_OPERAND);
    tree.nodes[tree.node_count].parent = static_cast<int16_t>(parent);

    int depth;
    int position = find_main_connective(p, start, end, &depth);
    if (position == UNBALANCED)
        return -1;
    if (position == NO_CONNECTIVE)
        return read_atom(p, start, end);

    int idx = tree.node_count;
    int code = connective_code(static_cast<unsigned char>(p.text[position]));
    tree.nodes[idx].code = static_cast<uint8_t>(code);
    tree.node_count += 1;
    record_span(p, idx, start, end);

    int s = start;
    int e = end;
    if (depth > 0) {
        s = after_opening(p.text, start, depth);
        e = before_closing(p.text, end, depth);
    }
    // What lies outside the operands is checked in the order of the text: the leading part and
    // the part left of a '!' now, the trailing part once the operands are read.
    if (check_outside(p, start, s - 1, '(') != 0)
        return -1;
    if (code == OP_NOT) {
        if (check_outside(p, s, position - 1, '\0') != 0)
            return -1;
    } else {
        tree.nodes[idx].left = static_cast<uint16_t>(tree.node_count);
        if (parse_range(p, s, position - 1, idx) != 0)
            return -1;
    }
    tree.nodes[idx].right = static_cast<uint16_t>(tree.node_count);
    if (parse_range(p, position + 1, e, idx) != 0)
        return -1;
    return check_outside(p, e + 1, end, ')');
}

// Hands the verdict to a caller that asked for it; the result is the parse's.
static int report(Refusal *refusal, RefusalKind kind, int position,
                  RefusalCause cause = CAUSE_NONE)
{
    if (refusal != nullptr)
        *refusal = {kind, position, cause};
    return kind == REFUSAL_NONE ? 0 : -1;
}

int parse_proposition(const char *text, SyntaxTree &tree, Refusal *refusal, TextSpan *spans)
{
    const size_t length = strlen(text);
    if (length == 0)
        return report(refusal, REFUSAL_EMPTY, 0);
    // A text longer than a proposition buffer holds could wrap the tree's 16-bit fields and
    // would let the recursion grow without bound, so it is refused at its first extra character.
    const bool too_long = length > static_cast<size_t>(MAX_PROPOSITION_LENGTH);
    const int n = too_long ? MAX_PROPOSITION_LENGTH + 1 : static_cast<int>(length);
    if (begin_tree(tree, n) != 0)
        return report(refusal, REFUSAL_NO_MEMORY, 0);
    Parse p{text, tree, CAUSE_NONE, spans};
    const int result = too_long ? fail_at(p, MAX_PROPOSITION_LENGTH, CAUSE_TOO_LONG)
                                : parse_range(p, 0, n - 1, -1);
    if (result != 0)
        return report(refusal, REFUSAL_AT_POSITION, tree.error_position, p.cause);
    return report(refusal, REFUSAL_NONE, 0);
}

int validate_proposition(const char *text, SyntaxTree &tree, Refusal *refusal, TextSpan *spans)
{
    if (parse_proposition(text, tree, refusal, spans) != 0)
        return -1;
    layout_tree(tree);
    return 0;
}
