// vorn-render --table end to end: its tables against brute force for seeded propositions, the
// options and the format's defaults, the limits, the counts on standard error, the refusals of
// the safe road and of the command line, and its LaTeX (and the picture's) compiled by pdflatex.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "tests/document_readers.h"
#include "tests/table_oracle.h"
#include "tests/test_cli_process.h"

namespace {

const char TYPICAL[] = "a & (b | !c)";

class CliTables : public FolderTest {};

// ---- The oracle ---------------------------------------------------------------------------------

struct Choice {
    bool true_first = true;
    char one = '1', zero = '0';
    bool atoms_only = false;
    int rows = -1; // -1 every row, else only those in which the formula has this value
};

// The CSV that the table of formula should be, and the counts line of standard error, worked out
// from the oracle's own evaluation of every valuation.
struct Expected {
    std::string csv;
    std::string counts;
};

Expected expected_csv(const std::string &formula, const Choice &c)
{
    const oracle::Table table(formula);
    const size_t atoms = table.atoms.size(), columns = table.headings.size();
    auto shown = [&](size_t column) { return !c.atoms_only || column < atoms || column + 1 == columns; };
    Expected e;
    for (size_t column = 0; column < columns; ++column) {
        if (shown(column))
            e.csv += (e.csv.empty() ? "" : ",") + table.headings[column];
    }
    e.csv += "\r\n";
    long ones = 0, zeros = 0;
    for (const std::vector<int> &valuation : table.valuations(c.true_first)) {
        const std::vector<int> row = table.row(valuation);
        (row.back() ? ones : zeros) += 1;
        if (c.rows >= 0 && row.back() != c.rows)
            continue;
        std::string line;
        for (size_t column = 0; column < columns; ++column) {
            if (shown(column))
                line += (line.empty() ? "" : ",") + std::string(1, row[column] ? c.one : c.zero);
        }
        e.csv += line + "\r\n";
    }
    const char *kind = zeros == 0 ? "tautologia" : ones == 0 ? "kontradikcia" : "kontingencia";
    e.counts = "Pocet riadkov s hodnotou " + std::string(1, c.one) + ": " + std::to_string(ones) +
               ", s hodnotou " + std::string(1, c.zero) + ": " + std::to_string(zeros) + " (" +
               kind + ")\n";
    return e;
}

// ---- Tables against brute force -----------------------------------------------------------------

// Seeded propositions of up to 12 atoms with options drawn at random, each table vorn-render
// writes as CSV equal to the oracle's, the counts and the kind on standard error only; JSON
// holds the same counts in its fields and leaves standard error empty.
TEST_F(CliTables, EqualBruteForceWithEveryOption)
{
    oracle::Generator generator(3220u);
    for (int n = 0; n < 120; ++n) {
        const oracle::Proposition p = generator.next(12);
        std::mt19937 &random = generator.random();
        Choice c;
        std::vector<std::string> args = {"--table=csv"};
        if (random() % 2) {
            c.true_first = random() % 2;
            args.insert(args.end(), {"--order", c.true_first ? "true-first" : "FALSE-FIRST"});
        }
        switch (random() % 4) {
        case 1: args.insert(args.end(), {"--truth-values", "10"}); break;
        case 2:
            args.insert(args.end(), {"--truth-values", "PN"});
            c.one = 'P', c.zero = 'N';
            break;
        case 3:
            args.insert(args.end(), {"--truth-values", "tf"});
            c.one = 'T', c.zero = 'F';
            break;
        }
        if (random() % 3 == 0) {
            c.atoms_only = random() % 2;
            args.insert(args.end(), {"--columns", c.atoms_only ? "atoms" : "all"});
        }
        if (random() % 3 == 0) {
            c.rows = static_cast<int>(random() % 3) - 1;
            args.insert(args.end(), {"--rows", c.rows < 0 ? "all" : c.rows ? "true" : "false"});
        }
        args.push_back(p.text);
        SCOPED_TRACE(testing::Message() << n << ": " << testing::PrintToString(args));
        const Expected e = expected_csv(p.formula, c);
        const CliRun csv = run(args);
        ASSERT_EQ(csv.status, 0) << csv.err;
        ASSERT_EQ(csv.out, e.csv);
        ASSERT_EQ(csv.err, e.counts);

        if (n % 10 == 0) {
            args[0] = "--table=json";
            const CliRun json = run(args);
            ASSERT_EQ(json.status, 0) << json.err;
            EXPECT_EQ(json.err, "");
            const std::string counts = e.counts.substr(e.counts.find(": ") + 2);
            const std::string ones = counts.substr(0, counts.find(','));
            EXPECT_NE(json.out.find("\"true_rows\": " + ones + ",\n"), std::string::npos);
        }
    }
}

// ---- Formats, outputs and counts ----------------------------------------------------------------

// The format is --table=FORMAT's, else the extension of -o FILE's (in any case), else txt; the
// table goes to standard output or to FILE, the formula then to standard output as beside a
// picture; the counts go to standard error unless the format holds them.
TEST_F(CliTables, TakeTheirFormatFromTheOptionThenTheFileThenTxt)
{
    const std::string txt = "a  b  (a∧b)\n1  1    1\n1  0    0\n0  1    0\n0  0    0\n";
    const std::string csv = "a,b,(a&b)\r\n1,1,1\r\n1,0,0\r\n0,1,0\r\n0,0,0\r\n";
    const std::string md_start = "| a | b | (a∧b) |\n";
    const std::string tex_start = "% The truth table of (a&b)\n\\documentclass{article}\n";
    const std::string json_start = "{\n  \"formula\": \"(a&b)\",\n";
    const std::string counts = "Pocet riadkov s hodnotou 1: 1, s hodnotou 0: 3 (kontingencia)\n";
    struct Case {
        std::vector<std::string> args;
        const char *file; // where the table goes; null: standard output
        std::string start;
        bool counts_on_error;
    } cases[] = {
        {{"--table"}, nullptr, txt, true},
        {{"--table", "-o", "-"}, nullptr, txt, true},
        {{"--table", "-o", "/dev/stdout"}, nullptr, txt, true},
        {{"--table=CSV"}, nullptr, csv, true},
        {{"--table", "-o", "t.csv"}, "t.csv", csv, true},
        {{"--table", "-o", "t.MD"}, "t.MD", md_start, true},
        {{"--table", "-o", "t.tex"}, "t.tex", tex_start, false},
        {{"--table", "-o", "t.json"}, "t.json", json_start, false},
        {{"--table", "-o", "t.svg"}, "t.svg", txt, true},
        {{"--table", "-o", "table"}, "table", txt, true},
        {{"--table=json", "-o", "t.csv"}, "t.csv", json_start, false},
        {{"--table=tex", "--fragment", "-o", "t.txt"}, "t.txt", "\\begin{tabular}{cc|c}\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.push_back("a&b");
        const CliRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string table = c.file ? get(c.file) : r.out;
        EXPECT_EQ(table.substr(0, c.start.size()), c.start);
        if (c.start == txt || c.start == csv) {
            EXPECT_EQ(table, c.start);
        }
        EXPECT_EQ(r.out, c.file ? "(a&b)\n" : table);
        EXPECT_EQ(r.err, c.counts_on_error ? counts : "");
    }
}

// A table into -o FILE leaves standard output to the lines of one proposition: the formula, then
// the answers about its meaning and the nodes, as beside a picture; the table is the same.
TEST_F(CliTables, LeaveTheLinesOfTheMeaningBesideThemInAFile)
{
    const CliRun alone = run({"--table=csv", "a&b"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const CliRun r = run({"--table", "-o", "t.csv", "--classify", "--compare", "b&a", "--values",
                          "a=1", "--nodes", "a&b"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get("t.csv"), alone.out);
    const CliRun lines = run({"--classify", "--compare", "b&a", "--values", "a=1", "--nodes", "a&b"});
    ASSERT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(r.out, lines.out);
    EXPECT_NE(r.out.find("Vyrok je kontingencia."), std::string::npos) << r.out;
    EXPECT_EQ(r.err, alone.err);
}

// A table read from -f FILE into -o FILE, the formula beside it, and the kind of a tautology and
// of a contradiction in the counts.
TEST_F(CliTables, NameTheKindInTheirCounts)
{
    put("p.vrn", "a | !a\n");
    const CliRun tautology = run({"--table", "--truth-values", "TF", "-o", "t.txt", "-f", "p.vrn"});
    ASSERT_EQ(tautology.status, 0) << tautology.err;
    EXPECT_EQ(tautology.out, "(a|(!a))\n");
    EXPECT_EQ(tautology.err, "Pocet riadkov s hodnotou T: 2, s hodnotou F: 0 (tautologia)\n");
    EXPECT_EQ(get("t.txt"), "a  (¬a)  (a∨(¬a))\nT   F       T\nF   T       T\n");
    const CliRun contradiction = run({"--table=csv", "--rows", "true", "a & !a"});
    ASSERT_EQ(contradiction.status, 0) << contradiction.err;
    EXPECT_EQ(contradiction.out, "a,(!a),(a&(!a))\r\n");
    EXPECT_EQ(contradiction.err, "Pocet riadkov s hodnotou 1: 0, s hodnotou 0: 2 (kontradikcia)\n");
}

// ---- Limits -------------------------------------------------------------------------------------

std::string atoms_joined(int atoms, const std::string &name = "x")
{
    std::string text = name + "0";
    for (int i = 1; i < atoms; ++i)
        text += " & " + name + std::to_string(i);
    return text;
}

// Beyond its format's limit a table is refused with status 2 and a message naming the count and
// the limit; nothing is written, an existing file is left as it was; a table at the limit is
// written. The headings of a LaTeX table have a limit of their own, which --columns atoms meets.
TEST_F(CliTables, BeyondTheirFormatsLimitsAreRefusedWithTheirCounts)
{
    // Ten atoms of 15 characters and their formula negated eight times: 190 characters, and
    // headings of more than 1,400.
    const std::string long_names = "!!!!!!!!(" + atoms_joined(10, "long_name_num_") + ")";
    struct Case {
        const char *format;
        std::string text;
        std::vector<std::string> options;
        const char *message; // null: written
    } cases[] = {
        {"txt", atoms_joined(21), {}, "the proposition has 21 atoms, and a txt table takes at most 20"},
        {"csv", atoms_joined(21), {}, "the proposition has 21 atoms, and a csv table takes at most 20"},
        {"json", atoms_joined(30), {}, "the proposition has 30 atoms, and a json table takes at most 20"},
        {"md", atoms_joined(17), {}, "the proposition has 17 atoms, and a md table takes at most 16"},
        {"md", atoms_joined(16), {"--rows", "false"}, nullptr},
        {"tex", atoms_joined(11), {}, "the proposition has 11 atoms, and a tex table takes at most 10"},
        {"tex", atoms_joined(10), {"--rows", "true"}, nullptr},
        {"tex", long_names, {},
         "the table's headings have "},
        {"tex", long_names,
         {"--columns", "atoms"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        put("t.out", "old\n");
        std::vector<std::string> args = {std::string("--table=") + c.format, "-o", "t.out"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.text);
        const CliRun r = run(args);
        if (c.message == nullptr) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(get("t.out"), "old\n");
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, 13 + strlen(c.message)), "vorn-render: " + std::string(c.message))
            << r.err;
        EXPECT_EQ(get("t.out"), "old\n");
    }
    const CliRun headings = run({"--table=tex", long_names});
    EXPECT_NE(headings.err.find("characters, and a tex table takes at most 1400 (--columns atoms"),
              std::string::npos)
        << headings.err;
}

// ---- The command line ---------------------------------------------------------------------------

// Every option that the run does not use, and every value an option does not take, is a usage
// error that names it: status 2, nothing on standard output, no file.
TEST_F(CliTables, RefuseOptionsThatTheRunDoesNotUse)
{
    put("p.vrn", "a\n");
    put("q.vrn", "b\n");
    const std::string see = " (see vorn-render --help)\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--order", "true-first", "a"}, "--order is taken by --table, not by a run without --table"},
        {{"--truth-values", "PN", "-o", "t.svg", "a"},
         "--truth-values is taken by --table, not by a run without --table"},
        {{"--columns", "atoms", "a"}, "--columns is taken by --table, not by a run without --table"},
        {{"--rows", "true", "a"}, "--rows is taken by --table, not by a run without --table"},
        {{"--table", "--depth", "24", "a"}, "--depth is taken by bmp pictures, not by --table"},
        {{"--table", "--background", "none", "a"},
         "--background is taken by svg, pdf, png and tex pictures, not by --table"},
        {{"--table", "--no-header", "a"},
         "--no-header is taken by svg, pdf, png, tex and json pictures, not by --table"},
        {{"--table", "--format", "svg", "a"},
         "--format names a picture's format, not a table's: give --table=FORMAT"},
        {{"--format", "csv", "-o", "t.csv", "a"},
         "--format names a picture's format, not a table's: give --table=FORMAT"},
        {{"--table=pdf", "a"}, "--table=FORMAT must be txt, csv, md, tex or json, not 'pdf'"},
        {{"--table=", "a"}, "--table=FORMAT must be txt, csv, md, tex or json, not ''"},
        {{"--tables", "a"}, "unknown option '--tables'"},
        {{"--table", "--table=csv", "a"}, "option '--table' given twice"},
        {{"--table", "--order", "up", "a"}, "--order must be true-first or false-first, not 'up'"},
        {{"--table", "--truth-values", "YN", "a"}, "--truth-values must be 10, PN or TF, not 'YN'"},
        {{"--table", "--columns", "some", "a"}, "--columns must be all or atoms, not 'some'"},
        {{"--table", "--rows", "1", "a"}, "--rows must be all, true or false, not '1'"},
        {{"--table", "--rows", "true", "--rows", "true", "a"}, "option '--rows' given twice"},
        {{"--table", "--order"}, "option '--order' needs a value"},
        {{"--table", "-f", "p.vrn", "-f", "q.vrn"},
         "--table takes one proposition, not several -f FILE or --out-dir"},
        {{"--table", "--out-dir", ".", "-f", "p.vrn"},
         "--table takes one proposition, not several -f FILE or --out-dir"},
        {{"--table", "--nodes", "a"}, "--nodes cannot go with a table written to standard output"},
        {{"--table", "--nodes", "-o", "/dev/stdout", "a"},
         "--nodes cannot go with a table written to standard output"},
        {{"--table", "--classify", "a"},
         "--classify cannot go with a table written to standard output"},
        {{"--table=csv", "--compare", "b", "-o", "-", "a"},
         "--compare cannot go with a table written to standard output"},
        {{"--table", "--values", "a=1", "a"},
         "--values cannot go with a table written to standard output"},
        {{"--table=csv", "--fragment", "a"},
         "--fragment is taken by tex pictures and tex tables, not by csv tables"},
        {{"--table", "--fragment", "-o", "t.tex.txt", "a"},
         "--fragment is taken by tex pictures and tex tables, not by txt tables"},
        {{"--fragment", "a"}, "--fragment is taken by tex pictures and tex tables, not by a run "
                              "without -o or --table"},
        {{"--fragment", "-o", "t.svg", "a"},
         "--fragment is taken by tex pictures and tex tables, not by svg"},
        {{"--fragment", "--fragment", "-o", "t.tex", "a"}, "option '--fragment' given twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: " + c.message + see);
        EXPECT_FALSE(file_exists(path("t.svg")) || file_exists(path("t.tex")) ||
                     file_exists(path("t.tex.txt")));
    }
}

// ---- The safe road ------------------------------------------------------------------------------

// A table never takes the place of its own proposition file, nor goes to a standard output that
// is one; a write that fails (a full file system, here the file size limit) leaves the old file
// and no temporary file, and a standard output that cannot be written is said to fail.
TEST_F(CliTables, AreWrittenByTheSafeRoad)
{
    put("p.vrn", "x0 & x1 & x2 & x3 & x4 & x5 & x6 & x7 & x8 & x9 & x10 & x11 & x12 & x13\n");
    const std::string proposition = get("p.vrn");
    const CliRun replaced = run({"--table=csv", "-o", "p.vrn", "-f", "p.vrn"});
    EXPECT_EQ(replaced.status, 2);
    EXPECT_EQ(replaced.err,
              "vorn-render: the table 'p.vrn' would replace the proposition file 'p.vrn'\n");
    const CliRun linked = bash("ln -s p.vrn link.csv && \"$R\" --table -o link.csv -f p.vrn");
    EXPECT_EQ(linked.status, 2);
    EXPECT_NE(linked.err.find("would replace the proposition file"), std::string::npos);
    const CliRun appended = bash("\"$R\" --table -f p.vrn >> p.vrn");
    EXPECT_EQ(appended.status, 2);
    EXPECT_EQ(appended.err, "vorn-render: standard output is the proposition file 'p.vrn'\n");
    EXPECT_EQ(get("p.vrn"), proposition);

    put("t.csv", "old\n");
    CliSetup small;
    small.file_size = 100000; // the table is 16,384 rows of 29 columns, about 1 MB
    const CliRun limited = run({"--table=csv", "-o", "t.csv", "-f", "p.vrn"}, small);
    EXPECT_EQ(limited.status, 2);
    EXPECT_EQ(limited.err.rfind("vorn-render: cannot write 't.csv'", 0), 0u) << limited.err;
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(get("t.csv"), "old\n");
    const CliRun listed = bash("ls -A");
    EXPECT_EQ(listed.out, "link.csv\np.vrn\nt.csv\n");

    const CliRun full = bash("\"$R\" --table -f p.vrn > /dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err.rfind("vorn-render: cannot write standard output", 0), 0u) << full.err;
}

// ---- LaTeX --------------------------------------------------------------------------------------

// The LaTeX that vorn-render writes compiles: a table as a whole document and as a fragment in
// a document of the test's own (a longtable beyond 40 rows needs its package), and the tree's
// TikZ picture as a fragment in a document that loads only tikz. The picture's fragment is the
// whole document's picture, between its two comment lines.
TEST_F(CliTables, WriteLaTeXThatCompilesWholeAndAsAFragment)
{
    const std::string propositions[] = {TYPICAL, "alfa & beta | !gamma_1", atoms_joined(10)};
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(propositions[n]);
        const std::string whole = "w" + std::to_string(n), part = "f" + std::to_string(n);
        ASSERT_EQ(run({"--table", "-o", whole + ".tex", propositions[n]}).status, 0);
        const CliRun fragment = run({"--table=tex", "--fragment", propositions[n]});
        ASSERT_EQ(fragment.status, 0);
        EXPECT_EQ(fragment.out.find("\\documentclass"), std::string::npos);
        put(part + "-table.tex", fragment.out);
        put(part + ".tex", "\\documentclass{article}\n\\usepackage{longtable}\n\\begin{document}\n"
                           "\\input{" + part + "-table.tex}\n\\end{document}\n");
        for (const std::string &name : {whole, part}) {
            const CliRun latex = compile_tex(name + ".tex", dir_);
            ASSERT_EQ(latex.status, 0) << latex.out;
            EXPECT_TRUE(file_exists(path(name + ".pdf")));
        }
    }

    ASSERT_EQ(run({"-o", "tree.tex", TYPICAL}).status, 0);
    const CliRun picture = run({"--fragment", "-o", "-", "--format", "tex", TYPICAL});
    ASSERT_EQ(picture.status, 0) << picture.err;
    const std::string document = get("tree.tex");
    const std::string begin = "paste it into any document that loads tikz.\n";
    const size_t from = document.find(begin) + begin.size();
    const size_t to = document.find("% The end of the picture.\n");
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(picture.out, document.substr(from, to - from));
    put("picture.tex", "\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n" +
                           picture.out + "\\end{document}\n");
    const CliRun latex = compile_tex("picture.tex", dir_);
    ASSERT_EQ(latex.status, 0) << latex.out;
}

} // namespace
