// vorn-render end to end on the parser's cases: the formula and nodes printed, refusals reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_names.h"
#include "tests/refusal_cases.h"
#include "tests/test_cli_process.h"

namespace {

struct ParseCase {
    std::string text;
    int status;
    std::string out; // standard output
    std::string err; // standard error
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << quoted_text(c.text);
}

ParseCase valid(const std::string &text, const std::string &formula)
{
    return {text, 0, formula + "\n", ""};
}

// What the line under the caret says of each kind of refusal.
std::string bad_character(const std::string &name)
{
    return "Tento znak nemoze byt v mene atomu: " + name + ".";
}
const std::string MISSING = "Tu chyba operand: atom alebo vyrok v zatvorkach.";
const std::string UNPAIRED = "Tato zatvorka tu nema svoju dvojicu.";
const std::string OUTSIDE = "Tento text nepatri k ziadnemu operandu; nechyba tu spojka?";
const std::string LONG_NAME = "Meno atomu moze mat najviac 15 znakov.";
const std::string ATOM_129 = "Tu zacina 129. rozny atom; vyrok ich moze mat najviac 128.";

// Refused at 1-based character for reason; shown is the proposition as echoed, one column per
// byte.
ParseCase refused(const std::string &text, int character, const std::string &reason,
                  const std::string &shown)
{
    return {text, 1, "",
            "Validator: Chyba je pri " + std::to_string(character) + ". znaku vyroku.\n" + shown +
                "\n" + std::string(character - 1, ' ') + "^\n" + reason + "\n"};
}

ParseCase refused(const std::string &text, int character, const std::string &reason)
{
    return refused(text, character, reason, text);
}

// The line under the caret for a refusal of the shared table.
std::string reason_of(const RefusalCase &r)
{
    switch (r.cause) {
    case CAUSE_CHARACTER: return bad_character(r.named);
    case CAUSE_MISSING_OPERAND: return MISSING;
    case CAUSE_UNPAIRED_PARENTHESIS: return UNPAIRED;
    case CAUSE_OUTSIDE_OPERANDS: return OUTSIDE;
    case CAUSE_LONG_NAME: return LONG_NAME;
    default: return "";
    }
}

// Two-character names, distinct ignoring case: a0 ... m7 for atoms 1 ... 128.
std::string numbered_names(int count, const char *joint)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += joint;
        text += static_cast<char>('a' + k / 10);
        text += static_cast<char>('0' + k % 10);
    }
    return text;
}

std::string nested_formula(const std::string &names, char op)
{
    // a0&a1&...: right-grouped, (a0&(a1&(...)))
    std::string formula;
    const int count = static_cast<int>((names.size() + 1) / 3);
    for (int k = 0; k + 1 < count; ++k)
        formula += "(" + names.substr(3 * k, 2) + op;
    formula += names.substr(3 * (count - 1), 2);
    return formula + std::string(count - 1, ')');
}

std::vector<ParseCase> parse_cases()
{
    const std::string chain128 = numbered_names(128, "&");
    const std::string chain129 = numbered_names(129, "&");
    const std::string deepest = std::string(508, '!') + "a";
    std::string deepest_formula;
    for (int i = 0; i < 508; ++i)
        deepest_formula += "(!";
    deepest_formula += "a" + std::string(508, ')');

    std::vector<ParseCase> cases = {
        // Single atoms: the bare name; parentheses around an operand vanish.
        valid("a", "a"),
        valid("(a)", "a"),
        valid("((a))", "a"),
        valid(" a ", "a"),
        valid("( a )", "a"),
        valid("a()", "a"),
        valid("()a", "a"),
        // Grouping: '&' is the main connective before '|', '|' before '!'; rightmost last.
        valid("a & (b | !c)", "(a&(b|(!c)))"),
        valid("a|b&c", "((a|b)&c)"),
        valid("a&b|c", "(a&(b|c))"),
        valid("a|b&c|d", "((a|b)&(c|d))"),
        valid("a&b|c&d", "(a&((b|c)&d))"),
        valid("a&b&c", "(a&(b&c))"),
        valid("a|b|c", "(a|(b|c))"),
        valid("!a&b", "((!a)&b)"),
        valid("a|!b", "(a|(!b))"),
        valid("!!a", "(!(!a))"),
        valid("!(a&b)", "(!(a&b))"),
        valid("(!a)", "(!a)"),
        valid("!(a)", "(!a)"),
        valid("((a&b))", "(a&b)"),
        valid("(a)&(b)", "(a&b)"),
        valid(" (a&b) ", "(a&b)"),
        valid("((a)&(b))", "(a&b)"),
        valid("((a)|(b))&!(c)", "((a|b)&(!c))"),
        valid("a & !b", "(a&(!b))"),
        valid("((!a))", "(!a)"),
        valid("(!a)&b", "((!a)&b)"),
        // Names as stored: blanks and inner parentheses become '_', the first spelling stays,
        // Greek names stay words.
        valid("a b", "a_b"),
        valid("(a b)", "a_b"),
        valid("a_b", "a_b"),
        valid("a  b", "a__b"),
        valid("a(b)", "a_b"),
        valid("(a)b", "a_b"),
        valid("A&a", "(A&A)"),
        valid("alpha & ALFA", "(alpha&ALFA)"),
        valid("alfa|Beta", "(alfa|Beta)"),
        valid("1&0", "(1&0)"),
        valid("_&__", "(_&__)"),
        valid("abcdefghijklmno", "abcdefghijklmno"),
        valid(chain128, nested_formula(chain128, '&')),
        valid(deepest, deepest_formula),

        // The atom table: a 129th atom at its first character.
        refused(chain129, 385, ATOM_129),
        // The empty proposition names no position: no proposition line, no caret.
        {"", 1, "", "Validator: Vyrok musi obsahovat aspon jeden atom!\n"},
    };
    for (const RefusalCase &r : refusal_cases())
        cases.push_back(refused(r.text, r.character, reason_of(r),
                                r.echoed.empty() ? r.text : r.echoed));
    return cases;
}

class CliParse : public InScratchFolder<::testing::TestWithParam<ParseCase>> {};

TEST_P(CliParse, PrintsTheFormulaOrTheRefusal)
{
    const ParseCase &c = GetParam();
    // "--" lets a proposition begin with '-'; the rest read the same with or without it.
    const CliRun run = run_cli({"--", c.text}, dir_);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(ParserTable, CliParse, ::testing::ValuesIn(parse_cases()),
                         [](const ::testing::TestParamInfo<ParseCase> &param) {
                             return text_case_name(param.index, param.param.text);
                         });

class CliNodes : public InScratchFolder<> {};

TEST_F(CliNodes, ListsNodesAtomsAndExtentAfterTheFormula)
{
    struct NodesCase {
        const char *text;
        const char *out;
    };
    const NodesCase cases[] = {
        {"a", "a\n"
              "0 1 -1 0 0 0 0\n"
              "atom 1 a\n"
              "extent 0 0\n"},
        {"a & (b | !c)", "(a&(b|(!c)))\n"
                         "0 200 -1 1 2 75 0\n"
                         "1 1 0 0 0 0 80\n"
                         "2 201 0 3 4 150 80\n"
                         "3 2 2 0 0 100 160\n"
                         "4 250 2 0 5 200 160\n"
                         "5 3 4 0 0 200 240\n"
                         "atom 1 a\n"
                         "atom 2 b\n"
                         "atom 3 c\n"
                         "extent 200 240\n"},
        {"a|b&c", "((a|b)&c)\n"
                  "0 200 -1 1 4 125 0\n"
                  "1 201 0 2 3 50 80\n"
                  "2 1 1 0 0 0 160\n"
                  "3 2 1 0 0 100 160\n"
                  "4 3 0 0 0 200 80\n"
                  "atom 1 a\n"
                  "atom 2 b\n"
                  "atom 3 c\n"
                  "extent 200 160\n"},
        // One atom met twice keeps its first spelling; its leaves get columns of their own.
        {"A&a", "(A&A)\n"
                "0 200 -1 1 2 50 0\n"
                "1 1 0 0 0 0 80\n"
                "2 1 0 0 0 100 80\n"
                "atom 1 A\n"
                "extent 100 80\n"},
        {"a&b&c&d", "(a&(b&(c&d)))\n"
                    "0 200 -1 1 2 87 0\n"
                    "1 1 0 0 0 0 80\n"
                    "2 200 0 3 4 175 80\n"
                    "3 2 2 0 0 100 160\n"
                    "4 200 2 5 6 250 160\n"
                    "5 3 4 0 0 200 240\n"
                    "6 4 4 0 0 300 240\n"
                    "atom 1 a\n"
                    "atom 2 b\n"
                    "atom 3 c\n"
                    "atom 4 d\n"
                    "extent 300 240\n"},
    };
    for (const NodesCase &c : cases) {
        SCOPED_TRACE(c.text);
        const CliRun run = run_cli({"--nodes", c.text}, dir_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliNodes, DeepestTreeReadsItsCoordinatesUnsigned)
{
    const CliRun run = run_cli({"--nodes", std::string(508, '!') + "a"}, dir_);
    ASSERT_EQ(run.status, 0);
    // After the formula: 508 negations, the leaf, the atom and the extent.
    const std::string tail = "508 1 507 0 0 0 40640\natom 1 a\nextent 0 40640\n";
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    EXPECT_NE(run.out.find("\n507 250 506 0 508 0 40560\n"), std::string::npos);
}

TEST_F(CliNodes, RefusedPropositionListsNothing)
{
    const CliRun run = run_cli({"--nodes", "a&(b|"}, dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

} // namespace
