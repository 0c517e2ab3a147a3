// The tree layout: each node's row and column for the shapes that matter, the deepest chain a
// proposition allows, and extents that are only ever raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/layout.h"
#include "model/parser.h"
#include "model/syntax_tree.h"

namespace {

class Layout : public testing::Test {
protected:
    void SetUp() override { release_tree(); }
    void TearDown() override { release_tree(); }

    static void validate(const std::string &source)
    {
        std::vector<char> text(source.begin(), source.end());
        text.push_back('\0');
        Refusal refusal;
        ASSERT_EQ(validate_proposition(text.data(), &refusal), 0)
            << source << ": refused, kind " << refusal.kind << " at " << refusal.position;
    }
};

struct Point {
    int x;
    int y;
};

struct LayoutCase {
    const char *text;
    std::vector<Point> positions; // in index order
    int root_x;
    int max_x;
    int max_y;
};

TEST_F(Layout, PlacesEveryNode)
{
    const LayoutCase cases[] = {
        {"a", {{0, 0}}, 0, 0, 0},
        {"!a", {{0, 0}, {0, 80}}, 0, 0, 80},
        {"a&b", {{50, 0}, {0, 80}, {100, 80}}, 50, 100, 80},
        {"a & (b | !c)",
         {{75, 0}, {0, 80}, {150, 80}, {100, 160}, {200, 160}, {200, 240}}, 75, 200, 240},
        // a & (b & (c & d)): (0 + 175) / 2 drops the half.
        {"a&b&c&d",
         {{87, 0}, {0, 80}, {175, 80}, {100, 160}, {250, 160}, {200, 240}, {300, 240}}, 87, 300,
         240},
        {"!!!a", {{0, 0}, {0, 80}, {0, 160}, {0, 240}}, 0, 0, 240},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.text);
        validate(c.text);
        ASSERT_EQ(SyntaxTree.node_count, static_cast<int>(c.positions.size()));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(SyntaxTree.nodes[i].x, c.positions[i].x) << "node " << i;
            EXPECT_EQ(SyntaxTree.nodes[i].y, c.positions[i].y) << "node " << i;
        }
        EXPECT_EQ(SyntaxTree.max_x, c.max_x);
        EXPECT_EQ(SyntaxTree.max_y, c.max_y);
        EXPECT_EQ(layout_tree(0, 0), c.root_x);
    }
}

TEST_F(Layout, DeepestChainReadsBackUnsigned)
{
    validate(std::string(508, '!') + "a");

    ASSERT_EQ(SyntaxTree.node_count, 509);
    int leaf_y = SyntaxTree.nodes[508].y;
    EXPECT_EQ(leaf_y, 40640);
    EXPECT_EQ(SyntaxTree.max_y, 40640);
    EXPECT_EQ(SyntaxTree.nodes[507].y, 40560);
    EXPECT_EQ(SyntaxTree.max_x, 0);
}

TEST_F(Layout, ExtentsAreOnlyRaised)
{
    validate("a&b");

    SyntaxTree.max_x = 5000;
    SyntaxTree.max_y = 7000;
    layout_tree(0, 0);
    EXPECT_EQ(SyntaxTree.max_x, 5000);
    EXPECT_EQ(SyntaxTree.max_y, 7000);

    SyntaxTree.max_x = 60;
    SyntaxTree.max_y = 0;
    layout_tree(0, 0);
    EXPECT_EQ(SyntaxTree.max_x, 100);
    EXPECT_EQ(SyntaxTree.max_y, 80);
}

TEST_F(Layout, ConnectiveWithoutChildrenKeepsItsColumn)
{
    ASSERT_EQ(begin_tree(1), 0);
    SyntaxTree.nodes[0].code = OP_AND;
    SyntaxTree.nodes[0].x = 33;
    SyntaxTree.node_count = 1;

    EXPECT_EQ(layout_tree(0, 2), 0);
    EXPECT_EQ(SyntaxTree.nodes[0].x, 33);
    EXPECT_EQ(SyntaxTree.nodes[0].y, 160);
    EXPECT_EQ(SyntaxTree.max_x, 0);
    EXPECT_EQ(SyntaxTree.max_y, 160);
}

} // namespace
