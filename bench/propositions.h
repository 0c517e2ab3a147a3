// The propositions the benchmarks measure: a typical one and those of the largest pictures.
#pragma once

#include <string>

namespace bench {

inline std::string typical()
{
    return "a & (b | !c)";
}

// 508 negations over one atom: the deepest tree, 675 x 40,740 pixels.
inline std::string negation_chain()
{
    return std::string(508, '!') + "a";
}

// atoms atoms joined by '&'; 255 of them make the largest picture, 25,500 x 20,420 pixels.
inline std::string conjunction_chain(int atoms = 255)
{
    std::string text = "a";
    for (int i = 1; i < atoms; ++i)
        text += "&a";
    return text;
}

// A balanced disjunction of atoms atoms x0, x1, ..., halved at each level.
inline std::string balanced_disjunction(int atoms, int first = 0)
{
    if (atoms == 1)
        return "x" + std::to_string(first);
    const int left = atoms / 2;
    return "(" + balanced_disjunction(left, first) + "|" +
           balanced_disjunction(atoms - left, first + left) + ")";
}

} // namespace bench
