// The tree picture: the current SyntaxTree drawn into a fresh bitmap, tree_image, with the
// header, the rule under it, and every node's box, child lines and label.
#include "draw/tree_image.h"

#include <climits>
#include <cstdint>

#include "draw/symbol_text.h"
#include "model/tree_store.h"

BITMAP *tree_image = nullptr;

enum {
    IMAGE_MARGIN = 100, // room right of the largest x and below the largest y
    HEADER_X = 10,
    HEADER_Y = 5,
    RULE_Y = 30,
    BOX_LEFT = 20, // box outline and label, relative to the node's position
    BOX_TOP = 50,
    BOX_RIGHT = 79,
    BOX_BOTTOM = 79,
    NODE_CENTRE_X = 50,
    LABEL_TOP = 56,
};

// The library sizes a memory bitmap's pixel block as width * height * bytes per pixel in an
// int (plus one byte of padding at 24 bits); a size whose byte count does not fit would wrap
// into an allocation far too small for the bitmap, so it is refused before create_bitmap.
static bool bitmap_size_fits(int64_t width, int64_t height)
{
    const int64_t bytes_per_pixel = (get_color_depth() + 7) / 8;
    return width <= INT_MAX && height <= INT_MAX &&
           width * height * bytes_per_pixel + 1 <= INT_MAX;
}

static int64_t picture_extent(int largest, int minimum)
{
    const int64_t extent = static_cast<int64_t>(largest) + IMAGE_MARGIN;
    return extent < minimum ? minimum : extent;
}

static void draw_child_line(const TreeNode &parent, int child)
{
    const TreeNode &c = SyntaxTree.nodes[child];
    line(tree_image, parent.x + NODE_CENTRE_X, parent.y + BOX_BOTTOM + 1, c.x + NODE_CENTRE_X,
         c.y + BOX_TOP, 0);
}

static void draw_node(int i)
{
    const TreeNode &node = SyntaxTree.nodes[i];
    rect(tree_image, node.x + BOX_LEFT, node.y + BOX_TOP, node.x + BOX_RIGHT, node.y + BOX_BOTTOM,
         0);
    // Only links that point forward are drawn; 0 means no child. A link past the last node
    // would leave the tree, so it is not followed either.
    if (node.left > i && node.left < SyntaxTree.node_count)
        draw_child_line(node, node.left);
    if (node.right > i && node.right < SyntaxTree.node_count)
        draw_child_line(node, node.right);
    const int w = draw_node_label(tree_image, 0, 0, i, 0);
    draw_node_label(tree_image, node.x + NODE_CENTRE_X - w / 2, node.y + LABEL_TOP, i, 1);
}

int render_tree_image()
{
    if (tree_image != nullptr) {
        destroy_bitmap(tree_image);
        tree_image = nullptr;
    }
    const int64_t width = picture_extent(SyntaxTree.max_x, TREE_MIN_WIDTH);
    const int64_t height = picture_extent(SyntaxTree.max_y, TREE_MIN_HEIGHT);
    if (!bitmap_size_fits(width, height))
        return TREE_IMAGE_FAILED;
    tree_image = create_bitmap(static_cast<int>(width), static_cast<int>(height));
    if (tree_image == nullptr)
        return TREE_IMAGE_FAILED;

    clear_to_color(tree_image, makecol(255, 255, 255));
    // Runs to x = width, one column past the edge; the library clips that pixel.
    hline(tree_image, 0, RULE_Y, tree_image->w, 0);
    draw_header(tree_image, HEADER_X, HEADER_Y);
    for (int i = 0; i < SyntaxTree.node_count; ++i)
        draw_node(i);
    return 0;
}
