// The seeded propositions that the tests and benchmarks of a proposition's meaning share: random
// trees over up to 128 atoms, written with only the parentheses that the grouping rules need,
// each at most 509 characters (a proposition file's line), and random valuations of them. The
// generator is its own (SplitMix64, a remainder for a range) rather than the standard library's
// distributions, whose results differ between libraries: a seed gives the same texts everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/valuation.h"

namespace seeded {

const int MAX_TEXT_LENGTH = 509;

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // 0 .. bound - 1.
    int below(int bound) { return static_cast<int>(next() % static_cast<uint64_t>(bound)); }

    bool percent(int chance) { return below(100) < chance; }

private:
    uint64_t state_;
};

// The k-th of the names the propositions use, k from 0: a .. z, then a0 .. z9; all distinct
// ignoring case, and short, so that 128 of them fit into one line.
inline std::string atom_name(int k)
{
    if (k < 26)
        return std::string(1, static_cast<char>('a' + k));
    k -= 26;
    return {static_cast<char>('a' + k / 10 % 26), static_cast<char>('0' + k % 10)};
}

namespace detail {

struct Node {
    char op; // 0 for an atom, '&', '|' or '!'
    int atom;
    int left;
    int right;
};

struct Shape {
    std::vector<Node> nodes;
    Random &random;
    int negation_percent;
    int upper_case_percent;
};

// A random tree over leaves[first .. last), a negation above any node by chance.
inline int grow(Shape &shape, const std::vector<int> &leaves, int first, int last)
{
    int index;
    if (last - first == 1) {
        shape.nodes.push_back({0, leaves[first], -1, -1});
    } else {
        const int middle = first + 1 + shape.random.below(last - first - 1);
        const int left = grow(shape, leaves, first, middle);
        const int right = grow(shape, leaves, middle, last);
        shape.nodes.push_back({shape.random.below(2) == 0 ? '&' : '|', 0, left, right});
    }
    index = static_cast<int>(shape.nodes.size()) - 1;
    if (shape.random.percent(shape.negation_percent)) {
        shape.nodes.push_back({'!', 0, -1, index});
        index = static_cast<int>(shape.nodes.size()) - 1;
    }
    return index;
}

// How tightly a connective binds ('|' more than '&', '!' most); an atom binds tightest of all.
inline int binding(char op)
{
    return op == '&' ? 1 : op == '|' ? 2 : op == '!' ? 3 : 4;
}

// The text of a node: an operand is put in parentheses where the grouping would read it another
// way: a two-operand connective under one that binds more tightly or under a negation, and on
// the left of its own kind (both group to the right).
inline std::string write(Shape &shape, int index, int first_atom)
{
    const Node node = shape.nodes[static_cast<size_t>(index)];
    if (node.op == 0) {
        std::string name = atom_name(first_atom + node.atom);
        if (shape.random.percent(shape.upper_case_percent))
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return name;
    }
    const char right_op = shape.nodes[static_cast<size_t>(node.right)].op;
    std::string right = write(shape, node.right, first_atom);
    if (node.op == '!') {
        const bool binary = right_op == '&' || right_op == '|';
        return "!" + (binary ? "(" + right + ")" : right);
    }
    const char left_op = shape.nodes[static_cast<size_t>(node.left)].op;
    std::string left = write(shape, node.left, first_atom);
    if (binding(left_op) <= binding(node.op))
        left = "(" + left + ")";
    if (binding(right_op) < binding(node.op))
        right = "(" + right + ")";
    return left + node.op + right;
}

} // namespace detail

// One proposition over atom_count atoms, the names atom_name(first_atom) on: each atom at least
// once, some again, in a random order and tree; a tree too long to write in MAX_TEXT_LENGTH
// characters is grown again, with fewer repeated atoms and negations each time.
inline std::string proposition(Random &random, int atom_count, int first_atom = 0)
{
    int repeats = random.below(atom_count + 1);
    int negation_percent = random.below(35);
    for (;;) {
        std::vector<int> leaves;
        for (int k = 0; k < atom_count; ++k)
            leaves.push_back(k);
        for (int k = 0; k < repeats; ++k)
            leaves.push_back(random.below(atom_count));
        for (size_t k = leaves.size() - 1; k > 0; --k)
            std::swap(leaves[k], leaves[static_cast<size_t>(random.below(static_cast<int>(k) + 1))]);
        detail::Shape shape{{}, random, negation_percent, 10};
        const int root = detail::grow(shape, leaves, 0, static_cast<int>(leaves.size()));
        std::string text = detail::write(shape, root, first_atom);
        if (text.size() <= static_cast<size_t>(MAX_TEXT_LENGTH))
            return text;
        repeats /= 2;
        negation_percent /= 2;
    }
}

// count propositions of 1 to max_atoms atoms from seed.
inline std::vector<std::string> propositions(uint64_t seed, int count, int max_atoms)
{
    Random random(seed);
    std::vector<std::string> texts;
    for (int k = 0; k < count; ++k)
        texts.push_back(proposition(random, 1 + random.below(max_atoms)));
    return texts;
}

// Each of atom_count atoms 1, 0 or, by chance of unknown_percent, unknown.
inline Valuation valuation(Random &random, int atom_count, int unknown_percent)
{
    Valuation result{};
    for (int k = 0; k < atom_count; ++k) {
        if (!random.percent(unknown_percent))
            result.atoms[k] = random.below(2) == 0 ? VALUE_TRUE : VALUE_FALSE;
    }
    return result;
}

} // namespace seeded
