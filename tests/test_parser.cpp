// Validation of proposition texts: the trees, the refusals, the text left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/formula.h"
#include "model/layout.h"
#include "model/parser.h"
#include "model/syntax_tree.h"
#include "tests/case_names.h"
#include "tests/fuzz/tree_invariants.h"
#include "tests/refusal_cases.h"

namespace {

// An expected tree node. code holds an operator constant or an atom number from 1. parent is -1 at
// the root. In left and right, 0 means no child: index 0 is the root, so it can never be one. A
// negation keeps its operand in right and 0 in left.
struct Node {
    int code;
    int parent;
    int left;
    int right;
};

// One text with its expected outcome. A refused case leaves nodes and atoms empty, because the
// test returns before it compares them.
struct ParserCase {
    std::string text;
    std::vector<Node> nodes;        // valid: the tree in index order
    std::vector<std::string> atoms; // valid: the names of atoms 1, 2, ...
    Refusal refusal;                // REFUSAL_NONE when valid
};

// gtest finds this overload by argument type and prints the quoted text when a case fails, rather
// than the bytes of the struct.
void PrintTo(const ParserCase &c, std::ostream *os)
{
    *os << quoted_text(c.text);
}

ParserCase valid(std::string text, std::vector<Node> nodes, std::vector<std::string> atoms)
{
    // The cause is left out and so is zero. The test compares it like the other two members, so an
    // accepted text must report position 0 and that zero cause.
    return {std::move(text), std::move(nodes), std::move(atoms), {REFUSAL_NONE, 0}};
}

// character counts from 1, as the user is told it; the refusal holds the 0-based position and
// what stands there.
ParserCase refused(std::string text, int character, RefusalCause cause)
{
    // Character 512 becomes position 511, for example.
    return {std::move(text), {}, {}, {REFUSAL_AT_POSITION, character - 1, cause}};
}

// Held as int, the type of Node's code, where operators and atom numbers share one member.
const int AND = OP_AND;
const int OR = OP_OR;
const int NOT = OP_NOT;

// A two-character name per atom number, distinct ignoring case: a0 ... m7 for 1 ... 128.
std::string numbered_name(int number)
{
    // Number 11 gives k = 10 and so "b0"; 128 gives k = 127 and so "m7". The letter stays within a
    // to z up to number 260.
    int k = number - 1;
    return {static_cast<char>('a' + k / 10), static_cast<char>('0' + k % 10)};
}

// The right-grouped chain of op over leaves of the given atom numbers, in index order.
std::vector<Node> chain(int op, const std::vector<int> &codes)
{
    // Operators take the even indices and leaves the odd ones, except that the last leaf takes the
    // final even index. The codes must not be empty, since the last one is read unconditionally.
    std::vector<Node> nodes;
    int leaves = static_cast<int>(codes.size());
    for (int i = 0; i + 1 < leaves; ++i) {
        // Operator i stands at index 2i, and its parent is the operator before it, at 2i - 2. Its
        // right child at 2i + 2 is the next operator or, at the end, the last leaf.
        int parent = i == 0 ? -1 : 2 * i - 2;
        nodes.push_back({op, parent, 2 * i + 1, 2 * i + 2});
        nodes.push_back({codes[i], 2 * i, 0, 0});
    }
    // The last leaf hangs from the last operator, at 2 * (leaves - 1) - 2. With three leaves the
    // operators are at 0 and 2, so its parent is 2. A lone leaf is the root.
    nodes.push_back({codes.back(), leaves == 1 ? -1 : 2 * leaves - 4, 0, 0});
    return nodes;
}

// count negations over the atom a.
ParserCase negations(int count)
{
    std::vector<Node> nodes;
    // Each negation's parent is the index before it, which gives the first one -1 as the root
    // needs, and its operand is the index after it. The atom ends the list at index count.
    for (int i = 0; i < count; ++i)
        nodes.push_back({NOT, i - 1, 0, i + 1});
    nodes.push_back({1, count - 1, 0, 0});
    return valid(std::string(count, '!') + "a", nodes, {"a"});
}

// The names of atoms 1 to count joined by '&', and their chain.
ParserCase numbered_atoms(int count)
{
    // Every name has two characters, so 128 atoms make a text of 256 + 127 = 383 characters. The
    // refusal after a full table is computed from that length.
    std::string text;
    std::vector<int> codes;
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        names.push_back(numbered_name(n));
        text += (n > 1 ? "&" : "") + names.back();
        codes.push_back(n);
    }
    return valid(text, chain(AND, codes), names);
}

ParserCase with_text(ParserCase base, std::string text, std::vector<Node> nodes)
{
    // Atoms and refusal stay those of base. It was passed by value, so the caller's case is not
    // changed.
    base.text = std::move(text);
    base.nodes = std::move(nodes);
    return base;
}

std::vector<ParserCase> parser_cases()
{
    // Trees shared by many texts that differ only in blanks, parentheses or names.
    const std::vector<Node> single_a = {{1, -1, 0, 0}};
    const std::vector<Node> a_and_b = {{AND, -1, 1, 2}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    const std::vector<Node> not_a = {{NOT, -1, 0, 1}, {1, 0, 0, 0}};

    // Nodes are listed with a parent first, then its whole left subtree, then its right one. In
    // "a&b|c&d" the first '&' is the root: a is node 1, and node 2 is the '&' that joins b|c (node
    // 3) with d (node 6).
    std::vector<ParserCase> cases = {
        // Single atoms; the parentheses of an operand are read as blanks.
        valid("a", single_a, {"a"}),
        valid("(a)", single_a, {"a"}),
        valid("((a))", single_a, {"a"}),
        valid(" a ", single_a, {"a"}),
        valid("( a )", single_a, {"a"}),
        valid("a()", single_a, {"a"}),
        valid("()a", single_a, {"a"}),

        // The typical proposition, and grouping: '&' before '|' before '!', rightmost last.
        valid("a & (b | !c)",
              {{AND, -1, 1, 2}, {1, 0, 0, 0}, {OR, 0, 3, 4}, {2, 2, 0, 0}, {NOT, 2, 0, 5},
               {3, 4, 0, 0}},
              {"a", "b", "c"}),
        valid("a|b&c", {{AND, -1, 1, 4}, {OR, 0, 2, 3}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 0}},
              {"a", "b", "c"}),
        valid("a&b|c", {{AND, -1, 1, 2}, {1, 0, 0, 0}, {OR, 0, 3, 4}, {2, 2, 0, 0}, {3, 2, 0, 0}},
              {"a", "b", "c"}),
        valid("a|b&c|d",
              {{AND, -1, 1, 4}, {OR, 0, 2, 3}, {1, 1, 0, 0}, {2, 1, 0, 0}, {OR, 0, 5, 6},
               {3, 4, 0, 0}, {4, 4, 0, 0}},
              {"a", "b", "c", "d"}),
        valid("a&b|c&d",
              {{AND, -1, 1, 2}, {1, 0, 0, 0}, {AND, 0, 3, 6}, {OR, 2, 4, 5}, {2, 3, 0, 0},
               {3, 3, 0, 0}, {4, 2, 0, 0}},
              {"a", "b", "c", "d"}),
        valid("a&b&c", chain(AND, {1, 2, 3}), {"a", "b", "c"}),
        valid("a|b|c", chain(OR, {1, 2, 3}), {"a", "b", "c"}),
        valid("!a&b", {{AND, -1, 1, 3}, {NOT, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, 0, 0}}, {"a", "b"}),
        valid("a|!b", {{OR, -1, 1, 2}, {1, 0, 0, 0}, {NOT, 0, 0, 3}, {2, 2, 0, 0}}, {"a", "b"}),
        valid("!!a", {{NOT, -1, 0, 1}, {NOT, 0, 0, 2}, {1, 1, 0, 0}}, {"a"}),
        valid("!(a&b)", {{NOT, -1, 0, 1}, {AND, 0, 2, 3}, {1, 1, 0, 0}, {2, 1, 0, 0}},
              {"a", "b"}),
        valid("(!a)", not_a, {"a"}),
        valid("!(a)", not_a, {"a"}),
        valid("((!a))", not_a, {"a"}),
        valid("(!a)&b", {{AND, -1, 1, 3}, {NOT, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, 0, 0}},
              {"a", "b"}),
        valid("a & !b", {{AND, -1, 1, 2}, {1, 0, 0, 0}, {NOT, 0, 0, 3}, {2, 2, 0, 0}},
              {"a", "b"}),

        // Enclosing parentheses are stripped.
        valid("(a&b)", a_and_b, {"a", "b"}),
        valid("((a&b))", a_and_b, {"a", "b"}),
        valid("(a)&(b)", a_and_b, {"a", "b"}),
        valid(" (a&b) ", a_and_b, {"a", "b"}),
        valid("((a)&(b))", a_and_b, {"a", "b"}),
        valid("(a)&b", a_and_b, {"a", "b"}),
        valid("((a)|(b))&!(c)",
              {{AND, -1, 1, 4}, {OR, 0, 2, 3}, {1, 1, 0, 0}, {2, 1, 0, 0}, {NOT, 0, 0, 5},
               {3, 4, 0, 0}},
              {"a", "b", "c"}),

        // Names: blanks and parentheses inside become '_', case is folded, first spelling kept.
        valid("a b", single_a, {"a_b"}),
        valid("(a b)", single_a, {"a_b"}),
        valid("a_b", single_a, {"a_b"}),
        valid("a  b", single_a, {"a__b"}),
        valid("a(b)", single_a, {"a_b"}),
        valid("(a)b", single_a, {"a_b"}),
        valid("A&a", {{AND, -1, 1, 2}, {1, 0, 0, 0}, {1, 0, 0, 0}}, {"A"}),
        valid("alpha & ALFA", a_and_b, {"alpha", "ALFA"}),
        valid("1&0", a_and_b, {"1", "0"}),
        valid("_&__", a_and_b, {"_", "__"}),
        valid("abcdefghijklmno", single_a, {"abcdefghijklmno"}),
        valid("(abcdefghijklmno)", single_a, {"abcdefghijklmno"}),

        // The longest chains a proposition buffer holds, and one character more.
        negations(508),
        negations(510),
        refused(std::string(511, '!') + "a", 512, CAUSE_TOO_LONG),
    };

    // These characters are counted from 1 too, as refused expects.
    for (const RefusalCase &r : refusal_cases())
        cases.push_back(refused(r.text, r.character, r.cause));

    // 128 distinct atoms fill the table; a known name is still found, a new one is refused at
    // its first character.
    ParserCase full = numbered_atoms(MAX_ATOMS);
    // A copy goes in, because full is the base of the next two cases.
    cases.push_back(full);
    std::vector<int> codes;
    for (int n = 1; n <= MAX_ATOMS; ++n)
        codes.push_back(n);
    // "A0" matches a0 ignoring case, so the 129th leaf carries atom number 1 again and the list of
    // 128 names does not grow.
    codes.push_back(1);
    cases.push_back(with_text(full, full.text + "&A0", chain(AND, codes)));
    // The '&' is character 384 and the first z character 385, hence size + 2. No numbered name can
    // equal "zz", since their second character is a digit.
    cases.push_back(refused(full.text + "&zz", static_cast<int>(full.text.size()) + 2,
                            CAUSE_TOO_MANY_ATOMS));

    // The empty text has a refusal of its own, at no position.
    cases.push_back(valid("", {}, {}));
    // Only the refusal is replaced. The empty node and atom lists are not compared, as the kind is
    // not REFUSAL_NONE.
    cases.back().refusal = {REFUSAL_EMPTY, 0};
    return cases;
}

std::string case_name(const testing::TestParamInfo<ParserCase> &info)
{
    // gtest demands parameter names that are unique and free of punctuation, while many of these
    // texts differ only in punctuation. The index is therefore passed along with the text.
    return text_case_name(info.index, info.param.text);
}

// Validates text into tree and checks the result (0 only for REFUSAL_NONE) and the refusal
// reported. The refusal starts out at a position that no validation reports, so that one left
// unwritten shows.
testing::AssertionResult validation_gives(SyntaxTree &tree, const char *text, RefusalKind kind,
                                          int position = 0, RefusalCause cause = CAUSE_NONE)
{
    Refusal refusal = {REFUSAL_NO_MEMORY, -7, CAUSE_LONG_NAME};
    // The outcome is returned rather than asserted here, so a caller can choose between EXPECT and
    // ASSERT and still gets the message.
    const int result = validate_proposition(text, tree, &refusal);
    if (result != (kind == REFUSAL_NONE ? 0 : -1))
        return testing::AssertionFailure() << "result " << result;
    // With the default arguments, an accepted text, an empty one and a failed allocation must all
    // overwrite the -7 and the cause set above with 0 and CAUSE_NONE.
    if (refusal.kind != kind || refusal.position != position || refusal.cause != cause)
        return testing::AssertionFailure()
               << "refusal of kind " << refusal.kind << " at " << refusal.position << " for "
               << refusal.cause << ", expected kind " << kind << " at " << position << " for "
               << cause;
    return testing::AssertionSuccess();
}

// gtest makes a new fixture for each test, so no tree passes from one to the next. TearDown also
// runs after a failed ASSERT has left the test body, so the table is released then too.
class Validation : public testing::Test {
protected:
    void TearDown() override { release_tree(tree); }

    // Must start zeroed: validation works on the tree's previous state, and a null allocate
    // selects the ordinary allocator.
    SyntaxTree tree{};
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from Validation.
class ParserTable : public Validation, public testing::WithParamInterface<ParserCase> {};

TEST_P(ParserTable, BuildsTheTreeOrRefusesAtThePosition)
{
    const ParserCase &c = GetParam();
    // A writable copy, so that a change made by the parser would show against c.text.
    std::vector<char> text(c.text.begin(), c.text.end());
    // The range copied from the string leaves out its terminator, which the parser needs to find
    // the end.
    text.push_back('\0');

    // Kept in a variable so that the check of the text below still runs when the outcome is wrong;
    // ASSERT_TRUE would end the test first.
    const testing::AssertionResult outcome =
        validation_gives(tree, text.data(), c.refusal.kind, c.refusal.position, c.refusal.cause);

    EXPECT_STREQ(text.data(), c.text.c_str()) << "the text is only read";
    ASSERT_TRUE(outcome);
    // A refusal at a position is recorded twice, in the refusal and in the tree, and both must
    // agree.
    if (c.refusal.kind == REFUSAL_AT_POSITION) {
        EXPECT_EQ(tree.error_position, c.refusal.position);
    }
    if (c.refusal.kind != REFUSAL_NONE)
        return;
    // An ASSERT, because the loop indexes the tree's table by the expected size.
    ASSERT_EQ(tree.node_count, static_cast<int>(c.nodes.size()));
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        const TreeNode &node = tree.nodes[i];
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(node.code, c.nodes[i].code);
        EXPECT_EQ(node.parent, c.nodes[i].parent);
        EXPECT_EQ(node.left, c.nodes[i].left);
        EXPECT_EQ(node.right, c.nodes[i].right);
    }
    ASSERT_EQ(tree.atom_count, static_cast<int>(c.atoms.size()));
    for (size_t n = 0; n < c.atoms.size(); ++n) {
        // An exact comparison, so the spelling kept must be that of the atom's first occurrence:
        // "A" for "A&a".
        EXPECT_STREQ(tree.atoms[n], c.atoms[n].c_str()) << "atom " << n + 1;
    }
    const char *violation = tree_invariant_violation(tree, c.text.c_str());
    EXPECT_EQ(violation, nullptr) << violation;
}

INSTANTIATE_TEST_SUITE_P(Propositions, ParserTable, testing::ValuesIn(parser_cases()), case_name);

TEST_F(Validation, EmptyTextLeavesThePreviousTree)
{
    ASSERT_EQ(validate_proposition("a&b", tree), 0);
    // Comparing the address later shows that the table itself was kept, not replaced by an equal
    // one.
    const TreeNode *table = tree.nodes;

    EXPECT_TRUE(validation_gives(tree, "", REFUSAL_EMPTY));

    EXPECT_EQ(tree.nodes, table);
    EXPECT_EQ(tree.node_count, 3);
    EXPECT_EQ(tree.atom_count, 2);
    EXPECT_EQ(tree_invariant_violation(tree, "a&b"), nullptr);
}

TEST_F(Validation, RefusedTextKeepsWhatWasMadeBeforeTheError)
{
    // A larger tree first: its seven nodes and four atoms would show through in the counts below
    // if they were not replaced.
    ASSERT_EQ(validate_proposition("p|q|r|s", tree), 0);

    EXPECT_TRUE(validation_gives(tree, "a&b&$", REFUSAL_AT_POSITION, 4, CAUSE_CHARACTER));

    // The table has room for the whole chain, two '&' and three operands. Four nodes were made
    // before '$' was refused, and the fifth slot, within the capacity but past node_count, still
    // has code 0.
    EXPECT_EQ(tree.node_capacity, 5);
    EXPECT_EQ(tree.node_count, 4);
    EXPECT_EQ(tree.atom_count, 2);
    EXPECT_STREQ(tree.atoms[1], "b");
    EXPECT_EQ(tree.error_position, 4);
    EXPECT_EQ(tree.nodes[4].code, 0);
}

// Takes a count and a size, as calloc does, and always fails.
void *no_memory(size_t, size_t)
{
    return nullptr;
}

TEST_F(Validation, TableThatCannotBeAllocatedLeavesTheTreeEmpty)
{
    ASSERT_EQ(validate_proposition("a&b", tree), 0);

    tree.allocate = no_memory;
    EXPECT_TRUE(validation_gives(tree, "a|b", REFUSAL_NO_MEMORY));

    // The tree of "a&b" must be gone as well: a null table with zero counts, not the old nodes
    // beside a failure.
    EXPECT_EQ(tree.nodes, nullptr);
    EXPECT_EQ(tree.node_capacity, 0);
    EXPECT_EQ(tree.node_count, 0);
    EXPECT_EQ(tree.atom_count, 0);

    // Null brings back the ordinary allocator, and the same tree must be usable again after the
    // failure.
    tree.allocate = nullptr;
    EXPECT_TRUE(validation_gives(tree, "a|b", REFUSAL_NONE));
}

bool same_trees(const SyntaxTree &a, const SyntaxTree &b)
{
    // Equal counts come first, since they bound the loops that index both trees. Table address and
    // capacity are left out, as separate trees may differ there; error_position is included so
    // that refused trees can be compared too.
    if (a.node_count != b.node_count || a.atom_count != b.atom_count ||
        a.leaf_count != b.leaf_count || a.max_x != b.max_x || a.max_y != b.max_y ||
        a.error_position != b.error_position)
        return false;
    for (int i = 0; i < a.node_count; ++i) {
        const TreeNode &m = a.nodes[i], &n = b.nodes[i];
        if (m.code != n.code || m.parent != n.parent || m.left != n.left || m.right != n.right ||
            m.x != n.x || m.y != n.y)
            return false;
    }
    for (int k = 0; k < a.atom_count; ++k) {
        // One side is made a std::string so that the characters are compared, not two addresses.
        if (std::string(a.atoms[k]) != b.atoms[k])
            return false;
    }
    return true;
}

// Each tree is its caller's: one text validated into two trees, and another one in between,
// gives two equal trees of their own, and the text stays as it was given, accepted or not.
TEST_F(Validation, OneTextIntoTwoTreesGivesEqualTreesAndLeavesTheText)
{
    const char *const texts[] = {"((a)|(b))&!(c)", "a(b)&(c d)", "x & (y | !(z))", "(a)(b)",
                                 "(a&b", "a&"};
    for (const char *source : texts) {
        SCOPED_TRACE(source);
        const std::string text = source;
        SyntaxTree first{}, second{}, other{};
        Refusal r1, r2;
        const int v1 = validate_proposition(text.c_str(), first, &r1);
        // A different proposition in between would disturb the second result if anything were
        // carried over from one call to the next.
        ASSERT_EQ(validate_proposition("q|r&s", other), 0);
        const int v2 = validate_proposition(text.c_str(), second, &r2);
        EXPECT_EQ(text, source);
        // Only equality is asked for, since some of the texts are refused. The partial trees must
        // then match as well.
        EXPECT_EQ(v1, v2);
        EXPECT_EQ(r1.kind, r2.kind);
        EXPECT_EQ(r1.position, r2.position);
        EXPECT_EQ(r1.cause, r2.cause);
        // This also fails if both are null, so even a refused text must have been given a table.
        EXPECT_NE(first.nodes, second.nodes);
        EXPECT_TRUE(same_trees(first, second));
        // Checked after the second validation, which must not have touched this tree.
        EXPECT_EQ(tree_invariant_violation(other, "q|r&s"), nullptr);
        // These trees are local, so the fixture's TearDown does not release them.
        release_tree(first);
        release_tree(second);
        release_tree(other);
    }
}

// Each node's span names its own text, without the blanks around it, and its sub-formula in
// the formula the walk gives.
TEST_F(Validation, SpansGiveEachNodesTextAndItsSubFormula)
{
    struct SpanCase {
        const char *text;
        std::vector<std::string> texts;    // of each node, in index order
        std::vector<std::string> formulas; // its sub-formula
    };
    // A span in the text includes the operand's own parentheses, as in "(a)". The formula puts
    // parentheses around operators only and writes each atom in its first spelling, so ALFA after
    // alfa appears as alfa.
    const SpanCase cases[] = {
        {"a & (b | !c)",
         {"a & (b | !c)", "a", "(b | !c)", "b", "!c", "c"},
         {"(a&(b|(!c)))", "a", "(b|(!c))", "b", "(!c)", "c"}},
        {"((a)|(b))&!(c)",
         {"((a)|(b))&!(c)", "((a)|(b))", "(a)", "(b)", "!(c)", "(c)"},
         {"((a|b)&(!c))", "(a|b)", "a", "b", "(!c)", "c"}},
        {" (a&b) ", {"(a&b)", "a", "b"}, {"(a&b)", "a", "b"}},
        {"!!a", {"!!a", "!a", "a"}, {"(!(!a))", "(!a)", "a"}},
        {"  x  y ", {"x  y"}, {"x__y"}},
        {"alfa|Beta & ALFA", {"alfa|Beta & ALFA", "alfa|Beta", "alfa", "Beta", "ALFA"},
         {"((alfa|Beta)&alfa)", "(alfa|Beta)", "alfa", "Beta", "alfa"}},
    };
    for (const SpanCase &c : cases) {
        SCOPED_TRACE(c.text);
        // One span per character is enough, because every node has at least one character of its
        // own. The -1 marks entries that were never written.
        std::vector<TextSpan> spans(strlen(c.text), TextSpan{-1, -1});
        ASSERT_EQ(validate_proposition(c.text, tree, nullptr, spans.data()), 0);
        ASSERT_EQ(tree.node_count, static_cast<int>(c.texts.size()));
        std::string formula;
        // The walk hands over the formula token by token. The lambda captures nothing and reaches
        // the string through the pointer passed last.
        walk_formula(
            tree, [](void *out, const char *token) { *static_cast<std::string *>(out) += token; },
            &formula);
        std::vector<TextSpan> in_formula(spans.size(), TextSpan{-1, -1});
        formula_spans(tree, in_formula.data());
        for (int i = 0; i < tree.node_count; ++i) {
            const TextSpan t = spans[static_cast<size_t>(i)];
            const TextSpan f = in_formula[static_cast<size_t>(i)];
            // last is inclusive, hence the + 1. In "a & (b | !c)" node 2 spans 4 to 11, the eight
            // characters "(b | !c)"; in the formula "(a&(b|(!c)))" it spans 3 to 10.
            EXPECT_EQ(std::string(c.text + t.first, c.text + t.last + 1), c.texts[i]) << i;
            EXPECT_EQ(formula.substr(f.first, f.last - f.first + 1), c.formulas[i]) << i;
        }
    }
}

// The parse alone leaves every node where the table's zeroes put it; the layout places them.
TEST_F(Validation, ParseBuildsTheTreeAndTheLayoutPlacesIt)
{
    // Starts as a refusal, so the check for REFUSAL_NONE shows that a successful parse writes it.
    Refusal refusal = {REFUSAL_NO_MEMORY, -7};
    ASSERT_EQ(parse_proposition("a & (b | !c)", tree, &refusal), 0);
    EXPECT_EQ(refusal.kind, REFUSAL_NONE);
    ASSERT_EQ(tree.node_count, 6);
    for (int i = 0; i < tree.node_count; ++i) {
        EXPECT_EQ(tree.nodes[i].x, 0) << "node " << i;
        EXPECT_EQ(tree.nodes[i].y, 0) << "node " << i;
    }
    EXPECT_EQ(tree.leaf_count, 0);
    EXPECT_EQ(tree.max_x, 0);
    EXPECT_EQ(tree.max_y, 0);

    // validate_proposition gives the reference: parsing and then calling layout_tree must produce
    // the same nodes, coordinates, leaf count and extents.
    SyntaxTree validated{};
    ASSERT_EQ(validate_proposition("a & (b | !c)", validated), 0);
    layout_tree(tree);
    EXPECT_TRUE(same_trees(tree, validated));
    release_tree(validated);
}

} // namespace
