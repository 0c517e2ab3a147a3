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

// The line under the caret: each cause its sentence; a character that no name may hold by its
// quoted self, its name or its code; the message box lines the same whatever the cause.
TEST(RefusalText, EachCauseHasItsLineAndACharacterIsNamed)
{
    struct CauseCase {
        RefusalCause cause;
        unsigned long character;
        const char *line;
    };
    const char *bad = "Tento znak nemoze byt v mene atomu: ";
    const CauseCase cases[] = {
        {CAUSE_MISSING_OPERAND, 0, "Tu chyba operand: atom alebo vyrok v zatvorkach."},
        {CAUSE_UNPAIRED_PARENTHESIS, '(', "Tato zatvorka tu nema svoju dvojicu."},
        {CAUSE_LONG_NAME, 'p', "Meno atomu moze mat najviac 15 znakov."},
        {CAUSE_TOO_MANY_ATOMS, 'z', "Tu zacina 129. rozny atom; vyrok ich moze mat najviac 128."},
        {CAUSE_OUTSIDE_OPERANDS, 'x', "Tento text nepatri k ziadnemu operandu; nechyba tu spojka?"},
        {CAUSE_TOO_LONG, '!', "Vyrok moze mat najviac 511 znakov."},
        {CAUSE_CHARACTER, '$', "'$'."},
        {CAUSE_CHARACTER, '\'', "'''."},
        {CAUSE_CHARACTER, '\t', "tabulator (kod 9)."},
        {CAUSE_CHARACTER, '\n', "koniec riadku (kod 10)."},
        {CAUSE_CHARACTER, '\r', "navrat na zaciatok riadku (kod 13)."},
        {CAUSE_CHARACTER, 1, "riadiaci znak (kod 1)."},
        {CAUSE_CHARACTER, 0x1F, "riadiaci znak (kod 31)."},
        {CAUSE_CHARACTER, 0x7F, "riadiaci znak DEL (kod 127)."},
        {CAUSE_CHARACTER, 0x85, "riadiaci znak (U+0085)."},
        {CAUSE_CHARACTER, 0xA0, "nedelitelna medzera (U+00A0)."},
        {CAUSE_CHARACTER, 0xAD, "makky rozdelovnik (U+00AD)."},
        {CAUSE_CHARACTER, 0xA7, "U+00A7."},
        {CAUSE_CHARACTER, 0xC0, "pismeno s diakritikou (U+00C0)."},
        {CAUSE_CHARACTER, 0xD7, "U+00D7."},
        {CAUSE_CHARACTER, 0x17E, "pismeno s diakritikou (U+017E)."},
        {CAUSE_CHARACTER, 0x2003, "medzera inej sirky (U+2003)."},
        {CAUSE_CHARACTER, 0x2013, "pomlcka (U+2013)."},
        {CAUSE_CHARACTER, 0x2227, "znak konjunkcie (U+2227)."},
        {CAUSE_CHARACTER, 0xFEFF, "neviditelna znacka poradia bajtov (U+FEFF)."},
        {CAUSE_CHARACTER, 0x1F600, "U+1F600."},
    };
    for (const CauseCase &c : cases) {
        SCOPED_TRACE(c.line);
        const Refusal refusal = {REFUSAL_AT_POSITION, 4, c.cause};
        const std::string expected =
            c.cause == CAUSE_CHARACTER ? std::string(bad) + c.line : std::string(c.line);
        EXPECT_EQ(refusal_cause_line(refusal, c.character).text, expected);
        EXPECT_STREQ(refusal_lines(refusal).reason, "Chyba je pri 5. znaku vyroku.");
    }
    // A refusal at no position has no such line.
    for (RefusalKind kind : {REFUSAL_NONE, REFUSAL_EMPTY, REFUSAL_NO_MEMORY}) {
        EXPECT_STREQ(refusal_cause_line({kind, 0, CAUSE_CHARACTER}, '$').text, "") << kind;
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

#define BAD_DOLLAR "Tento znak nemoze byt v mene atomu: '$'."

struct ReportCase {
    const char *proposition;
    const char *expected;
};

// The caret stands under the character that validation itself refused.
TEST(RefusalReport, CaretStandsUnderTheRefusedCharacter)
{
    const ReportCase cases[] = {
        {"$ab", "Validator: Chyba je pri 1. znaku vyroku.\n$ab\n^\n" BAD_DOLLAR "\n"},
        {"a$b", "Validator: Chyba je pri 2. znaku vyroku.\na$b\n ^\n" BAD_DOLLAR "\n"},
        {"ab$", "Validator: Chyba je pri 3. znaku vyroku.\nab$\n  ^\n" BAD_DOLLAR "\n"},
        // A missing last operand is refused just after the text.
        {"a&", "Validator: Chyba je pri 3. znaku vyroku.\na&\n  ^\n"
               "Tu chyba operand: atom alebo vyrok v zatvorkach.\n"},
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
