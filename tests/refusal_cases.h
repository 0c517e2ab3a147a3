// The texts that validation refuses at a character, shared by the parser's tests and
// vorn-render's: each with the character named (from 1) and the proposition as vorn-render
// echoes it under the refusal, one column per byte.
#pragma once

#include <string>
#include <vector>

struct RefusalCase {
    std::string text;
    int character;
    std::string echoed; // "" when the text is echoed as it is
};

inline std::vector<RefusalCase> refusal_cases()
{
    return {
        // Names over 15 characters are refused at their 16th character.
        {"abcdefghijklmnop", 16, ""},
        {"abcdefgh ijklmnop", 16, ""},
        {"x & abcdefghijklmnopqrs", 20, ""},

        // Characters that no operand may hold (a tab and a byte above 127 echoed as '?'), and
        // parentheses of an operand out of order.
        {"a$b", 2, ""},
        {"a-b", 2, ""},
        {"-a", 1, ""},
        {"a\tb", 2, "a?b"},
        {"a\xE9" "b", 2, "a?b"},
        {"(a)(b)", 4, ""},
        {")(", 1, ""},
        {")a(", 1, ""},
        {"a)(b", 2, ""},
        {"(a&b)(c|d)", 5, ""},

        // A missing operand is refused at the first position of its range: one past the end for
        // a text that stops after its connective.
        {"&a", 1, ""},
        {"a&", 3, ""},
        {"a&&b", 3, ""},
        {"a||b", 3, ""},
        {"!", 2, ""},
        {"a& ", 3, ""},
        {"   ", 1, ""},
        {"()", 1, ""},
        {"( )", 1, ""},
        {"a&()", 3, ""},

        // Unbalanced parentheses: the first unpartnered parenthesis or impossible character.
        {"(a", 1, ""},
        {"((a)", 1, ""},
        {"(a&b", 1, ""},
        {"a)", 2, ""},
        {"$&(b", 1, ""},
        {"a$b)", 2, ""},
        {"a&(b", 3, ""},
        {"a&b)", 4, ""},
        {"(a)(", 4, ""},
        {"((a&b))()", 6, ""},

        // Text outside every operand must be blank; it is refused in the order of the text.
        {"x(a&b)", 1, ""},
        {"$(a&b)", 1, ""},
        {"a!b", 1, ""},
        {"(a&b)!c", 1, ""},
        {"a)((b&c)", 1, ""},
        {"(a&b)y", 6, ""},
        {"(a&b) y", 7, ""},
        {"(a&$)y", 4, ""},
        {"x(a&$)", 1, ""},
        {"()!a", 1, ""},
        {"(x!a)", 2, ""},
        {"!a!b", 2, ""},
    };
}
