// The words of a refusal, and vorn-render's report of it with the proposition and a caret.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/refusal.h"
#include "model/parser.h"
#include "words/words.h"

namespace {

struct WordingCase {
    Refusal refusal;
    const char *title;
    const char *reason;
};

TEST(RefusalText, EachKindHasItsLinesAndPositionsCountFromOne)
{
    const WordingCase cases[] = {
        {{REFUSAL_EMPTY, 0}, "Validator", "Vyrok musi obsahovat aspon jeden atom!"},
        {{REFUSAL_NO_MEMORY, 0}, "Validator", "Nedostatok pamate!"},
        {{REFUSAL_AT_POSITION, 0}, "Validator", "Chyba je pri 1. znaku vyroku."},
        {{REFUSAL_AT_POSITION, 15}, "Validator", "Chyba je pri 16. znaku vyroku."},
        {{REFUSAL_AT_POSITION, 511}, "Validator", "Chyba je pri 512. znaku vyroku."},
        // The largest number there can be fits the line whole.
        {{REFUSAL_AT_POSITION, INT_MAX - 1}, "Validator",
         "Chyba je pri 2147483647. znaku vyroku."},
        {{REFUSAL_NONE, 0}, "", ""},
    };
    for (const WordingCase &c : cases) {
        const RefusalLines lines = refusal_lines(c.refusal);
        EXPECT_STREQ(lines.title, c.title) << "kind " << c.refusal.kind;
        EXPECT_STREQ(lines.reason, c.reason) << "kind " << c.refusal.kind;
    }
}

// What print_refusal writes for refusal and proposition.
std::string report(const Refusal &refusal, const char *proposition)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    if (out == nullptr)
        return "open_memstream failed";
    print_refusal(out, refusal, proposition);
    fclose(out);
    std::string written(buffer, size);
    free(buffer);
    return written;
}

struct ReportCase {
    const char *proposition;
    const char *expected;
};

// The caret stands under the character that validation itself refused.
TEST(RefusalReport, CaretStandsUnderTheRefusedCharacter)
{
    const ReportCase cases[] = {
        {"$ab", "Validator: Chyba je pri 1. znaku vyroku.\n$ab\n^\n"},
        {"a$b", "Validator: Chyba je pri 2. znaku vyroku.\na$b\n ^\n"},
        {"ab$", "Validator: Chyba je pri 3. znaku vyroku.\nab$\n  ^\n"},
        // A missing last operand is refused just after the text.
        {"a&", "Validator: Chyba je pri 3. znaku vyroku.\na&\n  ^\n"},
    };
    SyntaxTree tree{};
    for (const ReportCase &c : cases) {
        Refusal refusal = {REFUSAL_NONE, 0};
        ASSERT_NE(validate_proposition(c.proposition, tree, &refusal), 0) << c.proposition;
        EXPECT_EQ(report(refusal, c.proposition), c.expected);
    }
    release_tree(tree);
}

TEST(RefusalReport, RefusalAtNoPositionIsOneLineWithoutTheProposition)
{
    EXPECT_EQ(report({REFUSAL_EMPTY, 0}, ""),
              "Validator: Vyrok musi obsahovat aspon jeden atom!\n");
    EXPECT_EQ(report({REFUSAL_NO_MEMORY, 0}, "a&b"), "Validator: Nedostatok pamate!\n");
}

} // namespace
