// Validation of a proposition text: the parse of character ranges into the syntax tree store,
// and the kind and position of the first error met.
#include "model/parser.h"

#include <climits>
#include <cstring>

#include "model/layout.h"
#include "model/syntax_tree.h"

// A text longer than a proposition buffer holds (MAX_PROPOSITION_LENGTH) could wrap the store's
// 16-bit fields and would let the recursion grow without bound, so it is refused at its first
// extra character.
static const int MAX_NAME_LENGTH = ATOM_NAME_SIZE - 1;
static const int LEAF_COLUMN_WIDTH = 100;

static int fail_at(int position)
{
    SyntaxTree.error_position = position;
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

int find_main_connective(const char *text, int start, int end, int *depth)
{
    *depth = 0;
    if (end < start)
        return NO_CONNECTIVE;
    int level = 0;
    int best_depth = INT_MAX;
    int best_code = 0;
    int position = NO_CONNECTIVE;
    for (int i = start; i <= end; ++i) {
        if (text[i] == '(')
            ++level;
        else if (text[i] == ')')
            --level;
        int code = connective_code(static_cast<unsigned char>(text[i]));
        if (code == 0)
            continue;
        // Lowest depth first, then lowest code; a later equal one never wins, so both
        // two-operand connectives group to the right.
        if (level < best_depth || (level == best_depth && code < best_code)) {
            position = i;
            best_depth = level;
            best_code = code;
        }
    }
    if (level != 0) {
        SyntaxTree.error_position = first_unbalanced_position(text, start, end);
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
// by the stripping (counted is '\0' where there are none): typed text is never dropped.
static int check_outside(const char *text, int from, int to, char counted)
{
    for (int i = from; i <= to; ++i) {
        if (text[i] != ' ' && text[i] != counted)
            return fail_at(i);
    }
    return 0;
}

int parse_range(char *text, int start, int end, int parent)
{
    // One slot per character: the table fills only when the text lacks its final operand.
    if (SyntaxTree.node_count >= SyntaxTree.node_capacity)
        return fail_at(start);
    SyntaxTree.nodes[SyntaxTree.node_count].parent = static_cast<int16_t>(parent);

    int depth;
    int position = find_main_connective(text, start, end, &depth);
    if (position == UNBALANCED)
        return -1;
    if (position == NO_CONNECTIVE)
        return read_atom(text, start, end);

    int idx = SyntaxTree.node_count;
    int code = connective_code(static_cast<unsigned char>(text[position]));
    SyntaxTree.nodes[idx].code = static_cast<uint8_t>(code);
    SyntaxTree.node_count += 1;

    int s = start;
    int e = end;
    if (depth > 0) {
        s = after_opening(text, start, depth);
        e = before_closing(text, end, depth);
    }
    // What lies outside the operands is checked in the order of the text: the leading part and
    // the part left of a '!' now, the trailing part once the operands are read.
    if (check_outside(text, start, s - 1, '(') != 0)
        return -1;
    if (code == OP_NOT) {
        if (check_outside(text, s, position - 1, '\0') != 0)
            return -1;
    } else {
        SyntaxTree.nodes[idx].left = static_cast<uint16_t>(SyntaxTree.node_count);
        if (parse_range(text, s, position - 1, idx) != 0)
            return -1;
    }
    SyntaxTree.nodes[idx].right = static_cast<uint16_t>(SyntaxTree.node_count);
    if (parse_range(text, position + 1, e, idx) != 0)
        return -1;
    return check_outside(text, e + 1, end, ')');
}

int read_atom(char *text, int start, int end)
{
    // Parentheses of an operand must all open before any closes; they become blanks, so the
    // caller's text changes.
    int open = 0;
    bool closed = false;
    for (int i = start; i <= end; ++i) {
        if (text[i] == '(') {
            if (closed)
                return fail_at(i);
            ++open;
            text[i] = ' ';
        } else if (text[i] == ')') {
            text[i] = ' ';
            closed = true;
            if (--open < 0)
                return fail_at(i);
        }
        if (!is_name_char(text[i]))
            return fail_at(i);
    }

    int first = start;
    while (first <= end && text[first] == ' ')
        ++first;
    if (first > end)
        return fail_at(start);
    int last = end;
    while (text[last] == ' ')
        --last;
    int length = last - first + 1;
    if (length > MAX_NAME_LENGTH)
        return fail_at(first + MAX_NAME_LENGTH);

    char name[ATOM_NAME_SIZE];
    for (int k = 0; k < length; ++k)
        name[k] = text[first + k] == ' ' ? '_' : text[first + k];
    name[length] = '\0';
    int number = intern_atom(name);
    if (number < 0)
        return fail_at(first);

    TreeNode *leaf = &SyntaxTree.nodes[SyntaxTree.node_count];
    leaf->code = static_cast<uint8_t>(number);
    leaf->x = static_cast<uint16_t>(LEAF_COLUMN_WIDTH * SyntaxTree.leaf_count);
    SyntaxTree.leaf_count += 1;
    SyntaxTree.node_count += 1;
    return 0;
}

// Hands the verdict to a caller that asked for it; the result is the validation's.
static int report(Refusal *refusal, RefusalKind kind, int position)
{
    if (refusal != nullptr)
        *refusal = {kind, position};
    return kind == REFUSAL_NONE ? 0 : -1;
}

int validate_proposition(char *text, Refusal *refusal)
{
    size_t length = strlen(text);
    if (length == 0)
        return report(refusal, REFUSAL_EMPTY, 0);
    bool too_long = length > static_cast<size_t>(MAX_PROPOSITION_LENGTH);
    int n = too_long ? MAX_PROPOSITION_LENGTH + 1 : static_cast<int>(length);
    if (begin_tree(n) != 0)
        return report(refusal, REFUSAL_NO_MEMORY, 0);
    int result = too_long ? fail_at(MAX_PROPOSITION_LENGTH) : parse_range(text, 0, n - 1, -1);
    if (result != 0)
        return report(refusal, REFUSAL_AT_POSITION, SyntaxTree.error_position);
    layout_tree(0, 0);
    return report(refusal, REFUSAL_NONE, 0);
}
