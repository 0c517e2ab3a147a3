// The texts that validation refuses at a character, shared by the parser's tests and
// vorn-render's: each with the character named (from 1), what stands there, and how vorn-render
// names a character that no name may hold and echoes the proposition under the refusal, one
// column per byte.
#pragma once

#include <string>
#include <vector>

#include "model/parser.h"

struct RefusalCase {
    std::string text;
    int character;
    RefusalCause cause;
    std::string named;  // CAUSE_CHARACTER: the character as the reason names it
    std::string echoed; // "" when the text is echoed as it is
};

inline std::vector<RefusalCase> refusal_cases()
{
    const RefusalCause CHARACTER = CAUSE_CHARACTER;
    const RefusalCause MISSING = CAUSE_MISSING_OPERAND;
    const RefusalCause UNPAIRED = CAUSE_UNPAIRED_PARENTHESIS;
    const RefusalCause OUTSIDE = CAUSE_OUTSIDE_OPERANDS;
    const RefusalCause LONG_NAME = CAUSE_LONG_NAME;
    return {
        // Names over 15 characters are refused at their 16th character.
        {"abcdefghijklmnop", 16, LONG_NAME, "", ""},
        {"abcdefgh ijklmnop", 16, LONG_NAME, "", ""},
        {"x & abcdefghijklmnopqrs", 20, LONG_NAME, "", ""},

        // Characters that no operand may hold, a control byte and a byte above 127 echoed as '?';
        // a character beyond ASCII is named by its code point where its bytes are UTF-8, else
        // each byte as the character of its code, as the page reads a file.
        {"a$b", 2, CHARACTER, "'$'", ""},
        {"a-b", 2, CHARACTER, "'-'", ""},
        {"-a", 1, CHARACTER, "'-'", ""},
        {"a\tb", 2, CHARACTER, "tabulator (kod 9)", "a?b"},
        {"a\xE9" "b", 2, CHARACTER, "pismeno s diakritikou (U+00E9)", "a?b"},
        {"a\xe9z", 2, CHARACTER, "pismeno s diakritikou (U+00E9)", "a?z"},
        {"alfa\xc2\xa0& beta", 5, CHARACTER, "nedelitelna medzera (U+00A0)", "alfa??& beta"},
        {"b | \xc4\x8dierna", 5, CHARACTER, "pismeno s diakritikou (U+010D)", "b | ??ierna"},
        {"a \xe2\x88\xa7 b", 3, CHARACTER, "znak konjunkcie (U+2227)", "a ??? b"},
        {"a\xe2\x88", 2, CHARACTER, "pismeno s diakritikou (U+00E2)", "a??"},
        {"\xc0\xaf" "a", 1, CHARACTER, "pismeno s diakritikou (U+00C0)", "??a"},
        {"\xed\xa0\x80", 1, CHARACTER, "pismeno s diakritikou (U+00ED)", "???"},
        {"x\xf0\x9f\x98\x80", 2, CHARACTER, "U+1F600", "x????"},
        {"a\x01", 2, CHARACTER, "riadiaci znak (kod 1)", "a?"},
        {"a\x7f", 2, CHARACTER, "riadiaci znak DEL (kod 127)", "a?"},
        // Parentheses of an operand out of order.
        {"(a)(b)", 4, UNPAIRED, "", ""},
        {")(", 1, UNPAIRED, "", ""},
        {")a(", 1, UNPAIRED, "", ""},
        {"a)(b", 2, UNPAIRED, "", ""},
        {"(a&b)(c|d)", 5, UNPAIRED, "", ""},

        // A missing operand is refused at the first position of its range: one past the end for
        // a text that stops after its connective.
        {"&a", 1, MISSING, "", ""},
        {"a&", 3, MISSING, "", ""},
        {"a&&b", 3, MISSING, "", ""},
        {"a||b", 3, MISSING, "", ""},
        {"!", 2, MISSING, "", ""},
        {"a& ", 3, MISSING, "", ""},
        {"   ", 1, MISSING, "", ""},
        {"()", 1, MISSING, "", ""},
        {"( )", 1, MISSING, "", ""},
        {"a&()", 3, MISSING, "", ""},

        // Unbalanced parentheses: the first unpartnered parenthesis or impossible character.
        {"(a", 1, UNPAIRED, "", ""},
        {"((a)", 1, UNPAIRED, "", ""},
        {"(a&b", 1, UNPAIRED, "", ""},
        {"a)", 2, UNPAIRED, "", ""},
        {"$&(b", 1, CHARACTER, "'$'", ""},
        {"a$b)", 2, CHARACTER, "'$'", ""},
        {"a&(b", 3, UNPAIRED, "", ""},
        {"a&b)", 4, UNPAIRED, "", ""},
        {"(a)(", 4, UNPAIRED, "", ""},
        {"((a&b))()", 6, UNPAIRED, "", ""},

        // Text outside every operand must be blank; it is refused in the order of the text.
        {"x(a&b)", 1, OUTSIDE, "", ""},
        {"$(a&b)", 1, CHARACTER, "'$'", ""},
        {"a!b", 1, OUTSIDE, "", ""},
        {"(a&b)!c", 1, OUTSIDE, "", ""},
        {"a)((b&c)", 1, OUTSIDE, "", ""},
        {"(a&b)y", 6, OUTSIDE, "", ""},
        {"(a&b) y", 7, OUTSIDE, "", ""},
        {"(a&$)y", 4, CHARACTER, "'$'", ""},
        {"x(a&$)", 1, OUTSIDE, "", ""},
        {"()!a", 1, OUTSIDE, "", ""},
        {"(x!a)", 2, OUTSIDE, "", ""},
        {"!a!b", 2, OUTSIDE, "", ""},
    };
}
