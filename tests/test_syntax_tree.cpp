// The syntax tree record: release, atoms, sizing, connectives, case, and the invariant checker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/ascii_case.h"
#include "model/parser.h"
#include "model/syntax_tree.h"
#include "tests/fuzz/tree_invariants.h"

namespace {

class TreeStore : public testing::Test {
protected:
    void TearDown() override { release_tree(tree); }

    SyntaxTree tree{};
};

TEST_F(TreeStore, StartsEmpty)
{
    EXPECT_EQ(tree.nodes, nullptr);
    EXPECT_EQ(tree.node_capacity, 0);
    EXPECT_EQ(tree.node_count, 0);
    EXPECT_EQ(tree.atom_count, 0);

    release_tree(tree);
    EXPECT_EQ(tree.nodes, nullptr);
    EXPECT_EQ(tree.node_capacity, 0);
}

void expect_empty_store(const SyntaxTree &tree)
{
    EXPECT_EQ(tree.nodes, nullptr);
    EXPECT_EQ(tree.node_capacity, 0);
    EXPECT_EQ(tree.node_count, 0);
    EXPECT_EQ(tree.leaf_count, 0);
    EXPECT_EQ(tree.error_position, 0);
    EXPECT_EQ(tree.atom_count, 0);
    EXPECT_EQ(tree.max_x, 0);
    EXPECT_EQ(tree.max_y, 0);
}

// The table is freed: the leak checker of the sanitizer build reports it otherwise, since the
// tree no longer points at it.
TEST_F(TreeStore, ReleaseFreesTheTableAndZeroesEveryCounter)
{
    char text[] = "a & (b | !c)";
    ASSERT_EQ(validate_proposition(text, tree), 0);
    tree.error_position = 3;

    release_tree(tree);

    expect_empty_store(tree);
    EXPECT_EQ(intern_atom(tree, "c"), 1);
}

// A table the tree was handed, with node_capacity 0, is the caller's: it is forgotten, not
// freed (freeing it would abort the test, as it is no heap block).
TEST_F(TreeStore, ReleaseForgetsATableThatIsNotTheStoresOwn)
{
    TreeNode hand_made[2] = {{OP_NOT, -1, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 80}};
    tree.nodes = hand_made;
    tree.node_count = 2;
    tree.leaf_count = 1;
    tree.atom_count = 1;
    tree.max_y = 80;

    release_tree(tree);

    expect_empty_store(tree);
    EXPECT_EQ(hand_made[1].y, 80);
}

TEST_F(TreeStore, InternFoldsCaseAndKeepsTheFirstSpelling)
{
    EXPECT_EQ(intern_atom(tree, "a"), 1);
    EXPECT_EQ(intern_atom(tree, "A"), 1);
    EXPECT_EQ(intern_atom(tree, "Beta"), 2);
    EXPECT_EQ(intern_atom(tree, "bETA"), 2);
    EXPECT_EQ(tree.atom_count, 2);
    EXPECT_STREQ(tree.atoms[0], "a");
    EXPECT_STREQ(tree.atoms[1], "Beta");
}

TEST_F(TreeStore, FullTableRefusesOnlyNewNames)
{
    for (int n = 1; n <= MAX_ATOMS; ++n)
        ASSERT_EQ(intern_atom(tree, ("atom" + std::to_string(n)).c_str()), n);
    AtomTable before;
    memcpy(before, tree.atoms, sizeof before);

    EXPECT_EQ(intern_atom(tree, "atom129"), -1);
    EXPECT_EQ(tree.atom_count, MAX_ATOMS);
    EXPECT_EQ(memcmp(before, tree.atoms, sizeof before), 0);
    EXPECT_EQ(intern_atom(tree, "atom1"), 1);
    EXPECT_EQ(intern_atom(tree, "ATOM128"), 128);
}

TEST_F(TreeStore, NameOfFifteenCharactersFitsAndLongerIsRefused)
{
    EXPECT_EQ(intern_atom(tree, "abcdefghijklmno"), 1);
    EXPECT_STREQ(tree.atoms[0], "abcdefghijklmno");

    AtomTable before;
    memcpy(before, tree.atoms, sizeof before);

    // Shortening would make this the same atom as the first.
    EXPECT_EQ(intern_atom(tree, "abcdefghijklmnop"), -1);
    EXPECT_EQ(tree.atom_count, 1);
    EXPECT_EQ(memcmp(before, tree.atoms, sizeof before), 0);
}

TEST_F(TreeStore, ConnectiveCodes)
{
    EXPECT_EQ(connective_code('&'), OP_AND);
    EXPECT_EQ(connective_code('|'), OP_OR);
    EXPECT_EQ(connective_code('!'), OP_NOT);
    EXPECT_EQ(connective_code('a'), 0);
    EXPECT_EQ(connective_code('('), 0);
    EXPECT_EQ(connective_code(0xA6), 0);
}

TEST_F(TreeStore, ConnectiveTextIsTheCharacterOfTheCode)
{
    for (const char *c : {"&", "|", "!"})
        EXPECT_STREQ(connective_text(connective_code(c[0])), c);
    // Atom numbers and unknown codes above 128 stand for no character.
    for (int code : {0, 1, 128, 129, 202, 255})
        EXPECT_STREQ(connective_text(code), "") << code;
}

TEST_F(TreeStore, BeginTreeReplacesALargerTreeWithZeroedSlots)
{
    char text[] = "a&b&c&d&e";
    ASSERT_EQ(validate_proposition(text, tree), 0);
    ASSERT_EQ(tree.node_count, 9);
    tree.error_position = 7;

    ASSERT_EQ(begin_tree(tree, 5), 0);

    EXPECT_EQ(tree.node_capacity, 5);
    for (int i = 0; i < 5; ++i) {
        const TreeNode &node = tree.nodes[i];
        EXPECT_EQ(node.code, 0);
        EXPECT_EQ(node.parent, 0);
        EXPECT_EQ(node.left, 0);
        EXPECT_EQ(node.right, 0);
        EXPECT_EQ(node.x, 0);
        EXPECT_EQ(node.y, 0);
    }
    EXPECT_EQ(tree.node_count, 0);
    EXPECT_EQ(tree.leaf_count, 0);
    EXPECT_EQ(tree.atom_count, 0);
    EXPECT_EQ(tree.max_x, 0);
    EXPECT_EQ(tree.max_y, 0);
    EXPECT_EQ(tree.error_position, 0);
    EXPECT_EQ(intern_atom(tree, "e"), 1);
}

void *no_memory(size_t, size_t)
{
    return nullptr;
}

TEST_F(TreeStore, BeginTreeWithoutMemoryLeavesTheStoreEmpty)
{
    ASSERT_EQ(begin_tree(tree, 9), 0);
    tree.node_count = 3;
    tree.atom_count = 2;

    tree.allocate = no_memory;
    EXPECT_EQ(begin_tree(tree, 5), -1);
    EXPECT_EQ(tree.allocate, no_memory) << "the tree keeps its allocator";

    EXPECT_EQ(tree.nodes, nullptr);
    EXPECT_EQ(tree.node_capacity, 0);
    EXPECT_EQ(tree.node_count, 0);
    EXPECT_EQ(tree.atom_count, 0);
}

struct CaseCompare {
    const char *a;
    const char *b;
    int sign;
};

TEST(AsciiCaseCompare, FoldsOnlyAsciiLetters)
{
    const CaseCompare cases[] = {
        {"alfa", "ALFA", 0},   {"Delta", "dELTA", 0}, {"a_1", "A_1", 0},   {"", "", 0},
        {"alf", "alfa", -1},   {"alfa", "alf", 1},    {"beta", "ALFA", 1}, {"[", "a", -1},
        {"\xC9", "\xE9", -1},  {"\xE9", "e", 1},      {"@", "`", -1},
    };
    for (const CaseCompare &c : cases) {
        int result = ascii_casecmp(c.a, c.b);
        int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

struct Breakage {
    const char *what;
    std::function<void()> apply;
};

// The fuzz target trusts this checker; each broken rule must be caught.
TEST_F(TreeStore, InvariantCheckerCatchesEachBrokenRule)
{
    const char *source = "a & (b | !c)";
    TreeNode *n = nullptr;
    const Breakage breakages[] = {
        {"leaf column", [&] { n[3].x = 150; }},
        {"backward child", [&] { n[2].left = 1; }},
        {"child of two", [&] { n[2].right = 5; }},
        {"negation with left child", [&] { n[4].left = 5; }},
        {"stray slot", [&] { tree.node_count = 5; }},
        {"unused atom", [&] { tree.atom_count = 4; }},
        {"duplicate name", [&] { tree.atoms[2][0] = 'A'; }},
        {"wrong row", [&] { n[5].y = 160; }},
        {"wrong mean", [&] { n[0].x = 76; }},
        {"extent", [&] { tree.max_y = 320; }},
        {"root parent", [&] { n[0].parent = 0; }},
    };
    for (const Breakage &b : breakages) {
        std::vector<char> text(source, source + strlen(source) + 1);
        ASSERT_EQ(validate_proposition(text.data(), tree), 0);
        n = tree.nodes;
        ASSERT_EQ(tree_invariant_violation(tree, source), nullptr);
        b.apply();
        EXPECT_NE(tree_invariant_violation(tree, source), nullptr) << b.what;
    }
    std::vector<char> text(source, source + strlen(source) + 1);
    ASSERT_EQ(validate_proposition(text.data(), tree), 0);
    EXPECT_NE(tree_invariant_violation(tree, "a & (b | !d)"), nullptr) << "operand not in the tree";
    EXPECT_NE(tree_invariant_violation(tree, "a & (b | !c"), nullptr) << "length";
}

} // namespace
