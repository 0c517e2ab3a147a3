// Checks of a tree after a successful validation: links, numbering, leaves, atoms, layout, text.
#include "tests/fuzz/tree_invariants.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/ascii_case.h"
#include "model/layout.h"

static bool is_name_char(char ch)
{
    return ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
           (ch >= '0' && ch <= '9');
}

static bool is_leaf(const TreeNode &node)
{
    return node.code >= 1 && node.code <= MAX_ATOMS;
}

static const char *check_links(const SyntaxTree &tree, int count)
{
    const TreeNode *nodes = tree.nodes;
    std::vector<int> owner(count, -1);
    for (int i = 0; i < count; ++i) {
        const TreeNode &node = nodes[i];
        if (node.code == 0)
            return "a node below node_count has code 0";
        if (is_leaf(node)) {
            if (node.code > tree.atom_count)
                return "a leaf names an atom beyond atom_count";
            if (node.left != 0 || node.right != 0)
                return "a leaf has a child";
        } else if (node.code == OP_AND || node.code == OP_OR) {
            if (node.left == 0 || node.right == 0)
                return "a conjunction or disjunction lacks a child";
        } else if (node.code == OP_NOT) {
            if (node.left != 0 || node.right == 0)
                return "a negation has a left child or no operand";
        } else {
            return "a node has an unknown code";
        }
        for (int child : {static_cast<int>(node.left), static_cast<int>(node.right)}) {
            if (child == 0)
                continue;
            if (child <= i || child >= count)
                return "a child index is not between its parent's + 1 and node_count - 1";
            if (owner[child] != -1)
                return "a node is the child of two nodes";
            owner[child] = i;
            if (nodes[child].parent != i)
                return "a child's parent field does not name its parent";
        }
    }
    if (nodes[0].parent != -1)
        return "the root's parent is not -1";
    for (int i = 1; i < count; ++i) {
        if (owner[i] == -1)
            return "a node other than the root is nobody's child";
    }
    return nullptr;
}

static const char *check_leaves_and_atoms(const SyntaxTree &tree, int count)
{
    std::vector<bool> used(tree.atom_count + 1, false);
    int ordinal = 0;
    for (int i = 0; i < count; ++i) {
        const TreeNode &node = tree.nodes[i];
        if (!is_leaf(node))
            continue;
        if (node.x != 100 * ordinal)
            return "the leaves' x are not 0, 100, 200, ... in index order";
        used[node.code] = true;
        ++ordinal;
    }
    if (ordinal != tree.leaf_count)
        return "leaf_count is not the number of leaves";
    if (tree.atom_count < 1 || tree.atom_count > MAX_ATOMS)
        return "atom_count is outside 1 to 128";
    for (int n = 1; n <= tree.atom_count; ++n) {
        if (!used[n])
            return "an atom is the code of no leaf";
        const char *name = tree.atoms[n - 1];
        size_t length = strnlen(name, ATOM_NAME_SIZE);
        if (length == 0 || length >= ATOM_NAME_SIZE)
            return "an atom name is empty or fills its entry without a NUL";
        for (size_t k = 0; k < length; ++k) {
            if (!is_name_char(name[k]))
                return "an atom name holds a character that no name may hold";
        }
        for (int m = 1; m < n; ++m) {
            if (ascii_casecmp(tree.atoms[m - 1], name) == 0)
                return "two atoms have the same name ignoring case";
        }
    }
    return nullptr;
}

static const char *check_layout(const SyntaxTree &tree, int count)
{
    const TreeNode *nodes = tree.nodes;
    std::vector<int> depth(count, 0);
    int max_x = 0;
    int max_y = 0;
    for (int i = 0; i < count; ++i) {
        // Parents precede their children, so the parent's depth is known here.
        if (i > 0)
            depth[i] = depth[nodes[i].parent] + 1;
        if (nodes[i].y != static_cast<uint16_t>(depth[i] * LEVEL_HEIGHT))
            return "a node's y is not its depth times 80";
        if (nodes[i].x > max_x)
            max_x = nodes[i].x;
        if (nodes[i].y > max_y)
            max_y = nodes[i].y;
    }
    for (int i = count - 1; i >= 0; --i) {
        const TreeNode &node = nodes[i];
        if (is_leaf(node))
            continue;
        int mean = node.left == 0 ? nodes[node.right].x
                                  : (nodes[node.left].x + nodes[node.right].x) / 2;
        if (node.x != mean)
            return "a connective's x is not the rounded-down mean of its children's";
    }
    if (tree.max_x != max_x || tree.max_y != max_y)
        return "max_x or max_y is not the largest x or y of a node";
    return nullptr;
}

// Every connective character of the text is a node of its own, and the name characters of the
// text are those of the leaves' names, in the same order.
static const char *check_text(const SyntaxTree &tree, const char *text, int count)
{
    int and_count = 0;
    int or_count = 0;
    int not_count = 0;
    std::string text_names;
    for (const char *p = text; *p != '\0'; ++p) {
        char ch = *p;
        if (ch == '&')
            ++and_count;
        else if (ch == '|')
            ++or_count;
        else if (ch == '!')
            ++not_count;
        else if (is_name_char(ch) && ch != '_')
            text_names += ch;
        else if (ch != '_' && ch != ' ' && ch != '(' && ch != ')')
            return "an accepted text holds a character that no proposition may hold";
    }
    std::string leaf_names;
    for (int i = 0; i < count; ++i) {
        const TreeNode &node = tree.nodes[i];
        and_count -= node.code == OP_AND;
        or_count -= node.code == OP_OR;
        not_count -= node.code == OP_NOT;
        if (!is_leaf(node))
            continue;
        for (const char *p = tree.atoms[node.code - 1]; *p != '\0'; ++p) {
            if (*p != '_')
                leaf_names += *p;
        }
    }
    if (and_count != 0 || or_count != 0 || not_count != 0)
        return "a connective of the text is not a node, or a node has no connective in the text";
    if (text_names.size() != leaf_names.size() ||
        ascii_casecmp(text_names.c_str(), leaf_names.c_str()) != 0)
        return "the leaves' names are not the operands of the text in its order";
    return nullptr;
}

const char *tree_invariant_violation(const SyntaxTree &tree, const char *text)
{
    int count = tree.node_count;
    if (tree.nodes == nullptr || tree.node_capacity != static_cast<int>(strlen(text)))
        return "node_capacity is not the length of the text";
    if (count < 1 || count > tree.node_capacity)
        return "node_count is not between 1 and node_capacity";
    for (int i = count; i < tree.node_capacity; ++i) {
        const TreeNode &node = tree.nodes[i];
        if (node.code != 0 || node.parent != 0 || node.left != 0 || node.right != 0 ||
            node.x != 0 || node.y != 0)
            return "a slot from node_count on is not zero";
    }
    const char *violation = check_links(tree, count);
    if (violation == nullptr)
        violation = check_leaves_and_atoms(tree, count);
    if (violation == nullptr)
        violation = check_layout(tree, count);
    if (violation == nullptr)
        violation = check_text(tree, text, count);
    return violation;
}
