// The tree layout: each node's place, the deepest chain, and a pass independent of what was there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/layout.h"
#include "model/parser.h"
#include "model/syntax_tree.h"

namespace {

class Layout : public testing::Test {
protected:
    void TearDown() override { release_tree(tree); }

    void validate(const std::string &source)
    {
        Refusal refusal;
        ASSERT_EQ(validate_proposition(source.c_str(), tree, &refusal), 0)
            << source << ": refused, kind " << refusal.kind << " at " << refusal.position;
    }

    SyntaxTree tree{};
};

struct Point {
    int x;
    int y;
};

struct LayoutCase {
    const char *text;
    std::vector<Point> positions; // in index order
    int max_x;
    int max_y;
    int leaves;
};

TEST_F(Layout, PlacesEveryNode)
{
    const LayoutCase cases[] = {
        {"a", {{0, 0}}, 0, 0, 1},
        {"!a", {{0, 0}, {0, 80}}, 0, 80, 1},
        {"a&b", {{50, 0}, {0, 80}, {100, 80}}, 100, 80, 2},
        {"a & (b | !c)",
         {{75, 0}, {0, 80}, {150, 80}, {100, 160}, {200, 160}, {200, 240}}, 200, 240, 3},
        // a & (b & (c & d)): (0 + 175) / 2 drops the half.
        {"a&b&c&d",
         {{87, 0}, {0, 80}, {175, 80}, {100, 160}, {250, 160}, {200, 240}, {300, 240}}, 300,
         240, 4},
        {"!!!a", {{0, 0}, {0, 80}, {0, 160}, {0, 240}}, 0, 240, 1},
        // The leaves in the order of the text, whatever the grouping: (a|b)&c.
        {"a|b&c", {{125, 0}, {50, 80}, {0, 160}, {100, 160}, {200, 80}}, 200, 160, 3},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.text);
        validate(c.text);
        ASSERT_EQ(tree.node_count, static_cast<int>(c.positions.size()));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(tree.nodes[i].x, c.positions[i].x) << "node " << i;
            EXPECT_EQ(tree.nodes[i].y, c.positions[i].y) << "node " << i;
        }
        EXPECT_EQ(tree.max_x, c.max_x);
        EXPECT_EQ(tree.max_y, c.max_y);
        EXPECT_EQ(tree.leaf_count, c.leaves);
    }
}

TEST_F(Layout, DeepestChainReadsBackUnsigned)
{
    validate(std::string(508, '!') + "a");

    ASSERT_EQ(tree.node_count, 509);
    int leaf_y = tree.nodes[508].y;
    EXPECT_EQ(leaf_y, 40640);
    EXPECT_EQ(tree.max_y, 40640);
    EXPECT_EQ(tree.nodes[507].y, 40560);
    EXPECT_EQ(tree.max_x, 0);
}

// A pass of its own: the extents and the leaves' count are set afresh, not raised from what the
// tree held, and a second pass changes nothing.
TEST_F(Layout, APassGivesTheSameWhateverTheTreeHeldBefore)
{
    validate("a&b");

    tree.max_x = 5000;
    tree.max_y = 7000;
    tree.leaf_count = 9;
    tree.nodes[2].x = 4321;
    layout_tree(tree);
    EXPECT_EQ(tree.max_x, 100);
    EXPECT_EQ(tree.max_y, 80);
    EXPECT_EQ(tree.leaf_count, 2);
    EXPECT_EQ(tree.nodes[2].x, 100);
    EXPECT_EQ(tree.nodes[0].x, 50);

    layout_tree(tree);
    EXPECT_EQ(tree.max_x, 100);
    EXPECT_EQ(tree.leaf_count, 2);
    EXPECT_EQ(tree.nodes[0].x, 50);
}

// A connective without children (only a hand-made tree has one) keeps its column and lends its
// parent 0; links that do not point forward are not followed.
TEST_F(Layout, ConnectiveWithoutChildrenKeepsItsColumn)
{
    ASSERT_EQ(begin_tree(tree, 3), 0);
    tree.nodes[0] = {OP_NOT, -1, 0, 1, 0, 0};
    tree.nodes[1] = {OP_AND, 0, 1, 0, 33, 0}; // its left link points at itself
    tree.node_count = 2;

    layout_tree(tree);
    EXPECT_EQ(tree.nodes[1].x, 33);
    EXPECT_EQ(tree.nodes[1].y, 80);
    EXPECT_EQ(tree.nodes[0].x, 0);
    EXPECT_EQ(tree.max_x, 0);
    EXPECT_EQ(tree.max_y, 80);
    EXPECT_EQ(tree.leaf_count, 0);
}

TEST_F(Layout, AnEmptyTreeIsLeftEmpty)
{
    layout_tree(tree);
    EXPECT_EQ(tree.max_x, 0);
    EXPECT_EQ(tree.max_y, 0);
    EXPECT_EQ(tree.leaf_count, 0);
}

} // namespace
