// The truth table's formats: their exact bytes, every table of the seeded propositions against
// brute force and read back by its readers (Python's csv, python3-markdown, json, pdflatex), the
// limits, and the sink's pieces and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "model/parser.h"
#include "picture/picture.h"
#include "tests/document_readers.h"
#include "tests/table_oracle.h"
#include "tests/test_cli_process.h"
#include "writers/table_writer.h"

namespace {

// What a sink was given; it fails from its call fail_at on (counted from 1), when that is set.
struct Collected {
    // Holds the pieces that were accepted, end to end. The piece given to a failing call is not
    // added.
    std::string bytes;
    // The size of the biggest single piece, which the sink test holds against its bound of 300
    // KiB.
    size_t largest = 0;
    // Counts failing calls as well as accepted ones, so a test can tell whether the writer called
    // again after a failure.
    int calls = 0;
    int fail_at = 0;
};

// The sink callback: context is the Collected that the caller put in its TableSink, so it must
// outlive the write_table call. The call is counted before the decision to fail.
Outcome collect(void *context, const char *bytes, size_t size)
{
    Collected &c = *static_cast<Collected *>(context);
    ++c.calls;
    // With fail_at 3, calls 1 and 2 are stored and call 3 and later ones fail. ENOSPC is there so
    // that a test can see the sink's own error number come back in the writer's Outcome.
    if (c.fail_at != 0 && c.calls >= c.fail_at)
        return failure(OUTCOME_CANNOT_WRITE, ENOSPC);
    c.bytes.append(bytes, size);
    c.largest = std::max(c.largest, size);
    return done();
}

// What one run of write leaves: the writer's outcome, the bytes its sink took and the row counts.
struct Written {
    Outcome outcome;
    std::string bytes;
    TableCounts counts;
};

// Runs the whole path from text to bytes: parse, make the table, write it into a fresh Collected.
// A text that fails before the writing comes back with the initial values, a failed outcome, no
// bytes and counts of -1, so a test that expects a table cannot mistake it for an empty one.
Written write(const std::string &text, TableFormat format, const TableOptions &options = {})
{
    SyntaxTree tree{};
    TruthTable table{};
    Written w{failure(OUTCOME_UNSUPPORTED), "", {-1, -1}};
    // Both calls return 0 on success, and the && keeps make_truth_table from being given a tree
    // whose parsing failed.
    if (validate_proposition(text.c_str(), tree) == 0 && make_truth_table(tree, table) == 0) {
        Collected c;
        w.outcome = write_table(table, format, options, TableSink{collect, &c}, w.counts);
        // Copied whatever the outcome, so bytes that were accepted before a failure can still be
        // seen by the test.
        w.bytes = c.bytes;
    }
    release_tree(tree);
    return w;
}

// Names the options in one expression so that they can stand in a table of cases or an argument
// list. The LaTeX form comes last with a default, as it matters to one format.
TableOptions options_of(RowOrder order, TruthMarks marks, TableColumns columns, TableRows rows,
                        TexForm tex = TEX_DOCUMENT)
{
    TableOptions o;
    o.order = order;
    o.marks = marks;
    o.columns = columns;
    o.rows = rows;
    o.tex = tex;
    return o;
}

// ---- Exact bytes --------------------------------------------------------------------------------

TEST(TableFormats, WriteTheBytesTheirDocumentationShows)
{
    // One text in one format with its options, and the complete output expected for it, compared
    // byte for byte.
    struct Case {
        const char *text;
        TableFormat format;
        TableOptions options;
        const char *bytes;
    };
    // The defaults of TableOptions itself. The cases that use them expect the rows from all 1
    // downwards, the marks 1 and 0, every column, every row and, in LaTeX, a complete document.
    const TableOptions plain;
    // For ALFA_1 | !Beta the rows counting up are NN, NP, PN and PP. The formula is false at NP
    // alone, so NN, PN and PP are expected, in that order.
    const TableOptions counting_up_pn_true =
        options_of(ORDER_FALSE_FIRST, MARKS_PN, COLUMNS_ALL, ROWS_TRUE);
    // For gama & (d | !gama) the columns of (!gama) and (d|(!gama)) are left out, and of the rows
    // TT, TF, FT and FF the first is dropped, being the one where the formula is true.
    const TableOptions atoms_tf_false =
        options_of(ORDER_TRUE_FIRST, MARKS_TF, COLUMNS_ATOMS, ROWS_FALSE, TEX_FRAGMENT);
    // The literals are split after \xAC where a c or an a follows, because a hex escape takes in
    // every hex digit after it: "\xACc" would be read as one escape that is too large. Where a
    // backslash or another non-hex character follows, no split is needed.
    const Case cases[] = {
        {"a & (b | !c)", TABLE_TXT, plain,
         "a  b  c  (\xC2\xAC" "c)  (b\xE2\x88\xA8(\xC2\xAC" "c))  "
         "(a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c)))\n"
         "1  1  1   0       1           1\n"
         "1  1  0   1       1           1\n"
         "1  0  1   0       0           0\n"
         "1  0  0   1       1           1\n"
         "0  1  1   0       1           0\n"
         "0  1  0   1       1           0\n"
         "0  0  1   0       0           0\n"
         "0  0  0   1       1           0\n"},
        {"a & (b | !c)", TABLE_CSV, plain,
         "a,b,c,(!c),(b|(!c)),(a&(b|(!c)))\r\n1,1,1,0,1,1\r\n1,1,0,1,1,1\r\n1,0,1,0,0,0\r\n"
         "1,0,0,1,1,1\r\n0,1,1,0,1,0\r\n0,1,0,1,1,0\r\n0,0,1,0,0,0\r\n0,0,0,1,1,0\r\n"},
        {"a & (b | !c)", TABLE_MD, plain,
         "| a | b | c | (\xC2\xAC" "c) | (b\xE2\x88\xA8(\xC2\xAC" "c)) | "
         "(a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c))) |\n"
         "|:-:|:-:|:-:|:----:|:--------:|:------------:|\n"
         "| 1 | 1 | 1 |  0   |    1     |      1       |\n"
         "| 1 | 1 | 0 |  1   |    1     |      1       |\n"
         "| 1 | 0 | 1 |  0   |    0     |      0       |\n"
         "| 1 | 0 | 0 |  1   |    1     |      1       |\n"
         "| 0 | 1 | 1 |  0   |    1     |      0       |\n"
         "| 0 | 1 | 0 |  1   |    1     |      0       |\n"
         "| 0 | 0 | 1 |  0   |    0     |      0       |\n"
         "| 0 | 0 | 0 |  1   |    1     |      0       |\n"},
        {"a & (b | !c)", TABLE_TEX, plain,
         "% The truth table of (a&(b|(!c)))\n"
         "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n"
         "\\renewcommand{\\tablename}{Tabulka}\n\\begin{document}\n"
         "\\begin{table}[htbp]\n\\centering\n"
         "\\caption{Pocet riadkov s hodnotou 1: 3, s hodnotou 0: 5 (kontingencia)}\n"
         "\\begin{tabular}{ccc|ccc}\n"
         "$a$ & $b$ & $c$ & $(\\lnot c)$ & $(b \\lor (\\lnot c))$ & "
         "$(a \\land (b \\lor (\\lnot c)))$ \\\\\n\\hline\n"
         "1 & 1 & 1 & 0 & 1 & 1 \\\\\n1 & 1 & 0 & 1 & 1 & 1 \\\\\n1 & 0 & 1 & 0 & 0 & 0 \\\\\n"
         "1 & 0 & 0 & 1 & 1 & 1 \\\\\n0 & 1 & 1 & 0 & 1 & 0 \\\\\n0 & 1 & 0 & 1 & 1 & 0 \\\\\n"
         "0 & 0 & 1 & 0 & 0 & 0 \\\\\n0 & 0 & 0 & 1 & 1 & 0 \\\\\n"
         "\\end{tabular}\n\\end{table}\n\\end{document}\n"},
        {"a & (b | !c)", TABLE_JSON, plain,
         "{\n  \"formula\": \"(a&(b|(!c)))\",\n"
         "  \"shown_formula\": \"(a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c)))\",\n"
         "  \"atom_count\": 3,\n"
         "  \"headings\": [\"a\", \"b\", \"c\", \"(!c)\", \"(b|(!c))\", \"(a&(b|(!c)))\"],\n"
         "  \"shown_headings\": [\"a\", \"b\", \"c\", \"(\xC2\xAC" "c)\", "
         "\"(b\xE2\x88\xA8(\xC2\xAC" "c))\", \"(a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c)))\"],\n"
         "  \"true_rows\": 3,\n  \"false_rows\": 5,\n  \"kind\": \"neither\",\n"
         "  \"rows\": [\n"
         "    [1, 1, 1, 0, 1, 1],\n    [1, 1, 0, 1, 1, 1],\n    [1, 0, 1, 0, 0, 0],\n"
         "    [1, 0, 0, 1, 1, 1],\n    [0, 1, 1, 0, 1, 0],\n    [0, 1, 0, 1, 1, 0],\n"
         "    [0, 0, 1, 0, 0, 0],\n    [0, 0, 0, 1, 1, 0]\n  ]\n}\n"},
        // Counting up, P and N, the rows where the formula is 1: Greek names in any case, '_'.
        {"ALFA_1 | !Beta", TABLE_TXT, counting_up_pn_true,
         "ALFA_1  \xCE\xB2  (\xC2\xAC\xCE\xB2)  (ALFA_1\xE2\x88\xA8(\xC2\xAC\xCE\xB2))\n"
         "  N     N   P          P\n"
         "  P     N   P          P\n"
         "  P     P   N          P\n"},
        {"ALFA_1 | !Beta", TABLE_MD, counting_up_pn_true,
         "| ALFA\\_1 | \xCE\xB2 | (\xC2\xAC\xCE\xB2) | (ALFA\\_1\xE2\x88\xA8(\xC2\xAC\xCE\xB2)) |\n"
         "|:-------:|:-:|:----:|:--------------:|\n"
         "|    N    | N |  P   |       P        |\n"
         "|    P    | N |  P   |       P        |\n"
         "|    P    | P |  N   |       P        |\n"},
        {"ALFA_1 | !Beta", TABLE_JSON, counting_up_pn_true,
         "{\n  \"formula\": \"(ALFA_1|(!Beta))\",\n"
         "  \"shown_formula\": \"(ALFA_1\xE2\x88\xA8(\xC2\xAC\xCE\xB2))\",\n"
         "  \"atom_count\": 2,\n"
         "  \"headings\": [\"ALFA_1\", \"Beta\", \"(!Beta)\", \"(ALFA_1|(!Beta))\"],\n"
         "  \"shown_headings\": [\"ALFA_1\", \"\xCE\xB2\", \"(\xC2\xAC\xCE\xB2)\", "
         "\"(ALFA_1\xE2\x88\xA8(\xC2\xAC\xCE\xB2))\"],\n"
         "  \"true_rows\": 3,\n  \"false_rows\": 1,\n  \"kind\": \"neither\",\n"
         "  \"rows\": [\n    [\"N\", \"N\", \"P\", \"P\"],\n    [\"P\", \"N\", \"P\", \"P\"],\n"
         "    [\"P\", \"P\", \"N\", \"P\"]\n  ]\n}\n"},
        {"ALFA_1 | !Beta", TABLE_TEX, counting_up_pn_true,
         "% The truth table of (ALFA_1|(!Beta))\n"
         "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n"
         "\\renewcommand{\\tablename}{Tabulka}\n\\begin{document}\n"
         "\\begin{table}[htbp]\n\\centering\n"
         "\\caption{Pocet riadkov s hodnotou P: 3, s hodnotou N: 1 (kontingencia)}\n"
         "\\begin{tabular}{cc|cc}\n"
         "$\\mathit{ALFA\\_1}$ & $\\beta$ & $(\\lnot \\beta)$ & "
         "$(\\mathit{ALFA\\_1} \\lor (\\lnot \\beta))$ \\\\\n\\hline\n"
         "N & N & P & P \\\\\nP & N & P & P \\\\\nP & P & N & P \\\\\n"
         "\\end{tabular}\n\\end{table}\n\\end{document}\n"},
        // T and F, the atoms and the formula only, the rows where it is 0; a fragment.
        {"gama & (d | !gama)", TABLE_CSV, atoms_tf_false,
         "gama,d,(gama&(d|(!gama)))\r\nT,F,F\r\nF,T,F\r\nF,F,F\r\n"},
        {"gama & (d | !gama)", TABLE_TEX, atoms_tf_false,
         "\\begin{tabular}{cc|c}\n"
         "$\\gamma$ & $d$ & $(\\gamma \\land (d \\lor (\\lnot \\gamma)))$ \\\\\n\\hline\n"
         "T & F & F \\\\\nF & T & F \\\\\nF & F & F \\\\\n\\end{tabular}\n"},
        {"gama & (d | !gama)", TABLE_JSON, atoms_tf_false,
         "{\n  \"formula\": \"(gama&(d|(!gama)))\",\n"
         "  \"shown_formula\": \"(\xCE\xB3\xE2\x88\xA7(d\xE2\x88\xA8(\xC2\xAC\xCE\xB3)))\",\n"
         "  \"atom_count\": 2,\n"
         "  \"headings\": [\"gama\", \"d\", \"(gama&(d|(!gama)))\"],\n"
         "  \"shown_headings\": [\"\xCE\xB3\", \"d\", "
         "\"(\xCE\xB3\xE2\x88\xA7(d\xE2\x88\xA8(\xC2\xAC\xCE\xB3)))\"],\n"
         "  \"true_rows\": 1,\n  \"false_rows\": 3,\n  \"kind\": \"neither\",\n"
         "  \"rows\": [\n    [\"T\", \"F\", \"F\"],\n    [\"F\", \"T\", \"F\"],\n"
         "    [\"F\", \"F\", \"F\"]\n  ]\n}\n"},
        // A formula that is one atom is its only column; no rows to show.
        {"x", TABLE_TXT, options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ATOMS, ROWS_ALL),
         "x\n1\n0\n"},
        {"a & !a", TABLE_JSON, options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ALL, ROWS_TRUE),
         "{\n  \"formula\": \"(a&(!a))\",\n"
         "  \"shown_formula\": \"(a\xE2\x88\xA7(\xC2\xAC" "a))\",\n"
         "  \"atom_count\": 1,\n  \"headings\": [\"a\", \"(!a)\", \"(a&(!a))\"],\n"
         "  \"shown_headings\": [\"a\", \"(\xC2\xAC" "a)\", \"(a\xE2\x88\xA7(\xC2\xAC" "a))\"],\n"
         "  \"true_rows\": 0,\n  \"false_rows\": 2,\n  \"kind\": \"contradiction\",\n"
         "  \"rows\": []\n}\n"},
        {"a | !a", TABLE_MD, options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ALL, ROWS_FALSE),
         "| a | (\xC2\xAC" "a) | (a\xE2\x88\xA8(\xC2\xAC" "a)) |\n|:-:|:----:|:--------:|\n"},
    };
    for (const Case &c : cases) {
        // Both the text and the format go into the trace, since the same text stands in several
        // cases.
        SCOPED_TRACE(std::string(c.text) + " as " + table_format_name(c.format));
        const Written w = write(c.text, c.format, c.options);
        // A refused table ends the test at once, while a difference in the bytes below is recorded
        // and the next case still runs.
        ASSERT_FALSE(w.outcome.failed()) << w.outcome.kind;
        EXPECT_EQ(w.bytes, c.bytes);
    }
}

TEST(TableFormats, LaTeXBeyondFortyRowsIsALongTableThatRepeatsItsHeading)
{
    // 40 of the 64 rows are 1, and one more makes 41.
    const char *const forty = "(a|(b&c)) & (d|e|f|!f)";
    // The first part is 1 in 5 of the 8 valuations of a, b and c, which is 40 of 64 rows. The
    // second part is 1 in the single row 0 0 0 1 1 1, where the first is 0, so the sum is 41 and
    // 23 rows remain for the value 0.
    const char *const forty_one = "(a|(b&c)) | (!a&!b&!c&d&e&f)";
    const TableOptions ones = options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ALL, ROWS_TRUE);
    EXPECT_EQ(write(forty, TABLE_TEX, ones).counts.true_rows, 40);
    EXPECT_EQ(write(forty_one, TABLE_TEX, ones).counts.true_rows, 41);
    // What decides is the number of rows written, not the number in the table: both formulas have
    // 64 rows, yet the one that shows 40 of them stays an ordinary tabular.
    EXPECT_NE(write(forty, TABLE_TEX, ones).bytes.find("\\begin{tabular}"), std::string::npos);
    const std::string document = write(forty_one, TABLE_TEX, ones).bytes;
    EXPECT_NE(document.find("\\usepackage{longtable}\n"), std::string::npos);
    // Six centred columns for the atoms a to f, then the rule that parts them from the
    // sub-formulas.
    EXPECT_NE(document.find("\\begin{longtable}{cccccc|"), std::string::npos);
    EXPECT_NE(document.find("\\caption{Pocet riadkov s hodnotou 1: 41, s hodnotou 0: 23 "
                            "(kontingencia)}\\\\\n$a$ & "),
              std::string::npos);
    // In a longtable, what stands before \endfirsthead heads the first page and what stands before
    // \endhead heads the pages after it. The heading row must therefore be written twice, the
    // first time under the caption.
    EXPECT_NE(document.find("\\hline\n\\endfirsthead\n$a$ & "), std::string::npos);
    EXPECT_NE(document.find("\\hline\n\\endhead\n1 & "), std::string::npos);
    // A longtable breaks across pages, which it could not do inside the floating table
    // environment.
    EXPECT_EQ(document.find("\\begin{table}"), std::string::npos);
    const std::string fragment =
        write(forty_one, TABLE_TEX,
              options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ALL, ROWS_TRUE, TEX_FRAGMENT))
            .bytes;
    // Searching backwards from position 0 can match only at the very start, so this also proves
    // that no preamble comes before the fragment.
    EXPECT_EQ(fragment.rfind("\\begin{longtable}{cccccc|", 0), 0u);
    EXPECT_EQ(fragment.find("\\caption"), std::string::npos);
    // Without a caption the first page's heading is no different from the others, so one heading
    // with \endhead is enough.
    EXPECT_EQ(fragment.find("\\endfirsthead"), std::string::npos);
    // 16 is the length of the closing line with its line end, so nothing may follow it.
    EXPECT_EQ(fragment.substr(fragment.size() - 16), "\\end{longtable}\n");
}

// The counts in the caption are labelled with the marks chosen for the cells, so each kind of
// formula is tried here with a different pair of marks.
TEST(TableFormats, TheLaTeXCaptionCountsTheRowsAndNamesTheKind)
{
    struct Case {
        const char *text;
        TruthMarks marks;
        const char *caption;
    };
    const Case cases[] = {
        {"a | !a", MARKS_10,
         "\\caption{Pocet riadkov s hodnotou 1: 2, s hodnotou 0: 0 (tautologia)}"},
        {"a & !a", MARKS_TF,
         "\\caption{Pocet riadkov s hodnotou T: 0, s hodnotou F: 2 (kontradikcia)}"},
        {"a & b", MARKS_PN,
         "\\caption{Pocet riadkov s hodnotou P: 1, s hodnotou N: 3 (kontingencia)}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Written w =
            write(c.text, TABLE_TEX, options_of(ORDER_TRUE_FIRST, c.marks, COLUMNS_ALL, ROWS_ALL));
        EXPECT_NE(w.bytes.find(std::string("\n") + c.caption + "\n"), std::string::npos)
            << w.bytes;
    }
}

// ---- Every table of the seeded propositions against brute force -------------------------------

// A table as its options show it, worked out by the oracle.
struct Expected {
    std::vector<std::string> headings; // ASCII
    // The same columns as in headings, with the logical symbols and Greek letters that the txt and
    // md formats show.
    std::vector<std::string> shown;
    std::vector<std::string> rows;     // a mark a column
    // Counted over the whole table, including rows that the options leave out.
    long true_rows = 0, false_rows = 0;
    // The number of leading columns that are atoms, whichever columns are shown.
    size_t atoms = 0;
};

// Applies the options to the oracle's full table: it picks the columns first, then goes through
// the valuations in the order asked for, counting every row and keeping the ones to be shown. The
// writer's code is not used, so the two can be compared.
Expected expected_table(const std::string &formula, const TableOptions &o)
{
    const oracle::Table table(formula);
    Expected e;
    e.atoms = table.atoms.size();
    std::vector<size_t> shown;
    for (size_t c = 0; c < table.headings.size(); ++c) {
        // With COLUMNS_ATOMS the table of a & (b | !c), which has six columns, keeps columns 0, 1,
        // 2 and 5. When the formula is a single atom, column 0 meets both conditions and is still
        // taken once.
        if (o.columns == COLUMNS_ALL || c < e.atoms || c + 1 == table.headings.size()) {
            shown.push_back(c);
            e.headings.push_back(table.headings[c]);
            e.shown.push_back(oracle::shown(table.headings[c]));
        }
    }
    // Indexed by the value, so the mark for 0 comes first in each string: "NP"[0] is N, for false.
    const char *marks = o.marks == MARKS_10 ? "01" : o.marks == MARKS_PN ? "NP" : "FT";
    for (const std::vector<int> &valuation : table.valuations(o.order == ORDER_TRUE_FIRST)) {
        const std::vector<int> values = table.row(valuation);
        const int formula_value = values.back();
        (formula_value ? e.true_rows : e.false_rows) += 1;
        // This comes after the counting, so a table that shows only its true rows still reports
        // how many are false.
        if ((o.rows == ROWS_TRUE && !formula_value) || (o.rows == ROWS_FALSE && formula_value))
            continue;
        std::string row;
        for (const size_t c : shown)
            row += marks[values[c]];
        e.rows.push_back(row);
    }
    return e;
}

// Tabs between the cells and a line end after the last: the plain form in which every reading is
// compared.
std::string joined(const std::vector<std::string> &cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i)
        line += (i > 0 ? "\t" : "") + cells[i];
    return line + "\n";
}

// A row of marks as its cells, each mark as a reader gives it back.
std::string mark_cells(const std::string &marks)
{
    std::vector<std::string> cells;
    for (const char m : marks)
        cells.push_back(std::string(1, m));
    return joined(cells);
}

// What tests/table_readers.py should read from each format.
std::string expected_reading(const Expected &e, TableFormat format)
{
    // CSV and JSON carry the ASCII headings and Markdown the ones with symbols. JSON has both, so
    // its reading gets a second heading line, and after the rows a last line of the counts and the
    // kind, such as "counts", 0, 2 and "contradiction" for a & !a.
    std::string out = joined(format == TABLE_MD ? e.shown : e.headings);
    if (format == TABLE_JSON)
        out += joined(e.shown);
    for (const std::string &row : e.rows)
        out += mark_cells(row);
    if (format == TABLE_JSON) {
        const char *kind = e.false_rows == 0  ? "tautology"
                           : e.true_rows == 0 ? "contradiction"
                                              : "neither";
        out += "counts\t" + std::to_string(e.true_rows) + "\t" + std::to_string(e.false_rows) +
               "\t" + kind + "\n";
    }
    return out;
}

// Splits at each occurrence of end, which is left out of the lines. An empty text gives no lines.
std::vector<std::string> lines_of(const std::string &text, const std::string &end)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    // Text after the last end is not returned as a line. It leaves start short of the size, and
    // that is reported here.
    EXPECT_EQ(start, text.size()) << "the last line has its end";
    return lines;
}

// The CSV's cells split at its commas and CR LF ends, with no quotes, as the oracle's reading.
std::string csv_reading(const std::string &csv)
{
    std::string out;
    for (const std::string &line : lines_of(csv, "\r\n")) {
        // A plain split at commas is right only while no cell is quoted. The check also catches a
        // lone CR or LF that the split at CR LF would leave inside a line.
        EXPECT_EQ(line.find_first_of("\r\n\""), std::string::npos) << line;
        std::string cells = line;
        std::replace(cells.begin(), cells.end(), ',', '\t');
        out += cells + "\n";
    }
    return out;
}

// The characters from the line's start to byte at.
size_t column_of(const std::string &line, size_t at)
{
    size_t n = 0;
    for (size_t i = 0; i < at; ++i)
        n += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return n;
}

// The text table's cells, each value checked under the middle of its heading.
void check_text_table(const std::string &txt, const Expected &e)
{
    const std::vector<std::string> lines = lines_of(txt, "\n");
    // An ASSERT in this helper leaves the helper alone; the test that called it goes on with its
    // next step.
    ASSERT_EQ(lines.size(), e.rows.size() + 1);
    std::vector<size_t> middles;
    std::string heading;
    for (size_t i = 0; i < e.shown.size(); ++i) {
        heading += (i > 0 ? "  " : "") + e.shown[i];
        const size_t width = column_of(e.shown[i], e.shown[i].size());
        // The heading's first column plus (width - 1) / 2. In the table of a & (b | !c) the fifth
        // heading begins at column 15 and is 8 wide, so its value stands at 15 + 3 = 18; for an
        // even width that is the left one of the two middle characters.
        middles.push_back(column_of(heading, heading.size()) - width + (width - 1) / 2);
    }
    ASSERT_EQ(lines[0], heading);
    for (size_t r = 0; r < e.rows.size(); ++r) {
        const std::string &line = lines[r + 1];
        // Rows end at their last value and are not padded to the width of the heading.
        ASSERT_NE(line.back(), ' ') << "row " << r;
        for (size_t c = 0; c < middles.size(); ++c) {
            ASSERT_LT(middles[c], line.size());
            // A row of values is plain ASCII, so a column counted in characters serves as a byte
            // index here, which it would not in the heading line.
            ASSERT_EQ(line[middles[c]], e.rows[r][c]) << "row " << r << " column " << c;
        }
        // As every value was found at its place above, a count of blanks equal to all the
        // remaining bytes means that nothing else is in the line.
        ASSERT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), ' ')),
                  line.size() - middles.size())
            << "row " << r << ": only blanks between its values";
    }
}

// The TeX table's value rows: the lines after the heading's \hline up to \end{, each row's
// cells parted by " & " or " &" and a line end.
std::string tex_rows(const std::string &tex)
{
    std::string out;
    // The last \hline is the right one, because a longtable that repeats its heading has two. 7 is
    // the length of the searched text with its line end, and the 9 below is that of \endhead with
    // its own.
    size_t at = tex.rfind("\\hline\n") + 7;
    if (tex.compare(at, 9, "\\endhead\n") == 0)
        at += 9;
    // Each row ends in a blank, two backslashes and a line end, the 4 characters skipped to reach
    // the next row. The loop stops at the \end{ of the environment.
    for (size_t end; tex.compare(at, 5, "\\end{") != 0; at = end + 4) {
        end = tex.find(" \\\\\n", at);
        std::string cells = tex.substr(at, end - at);
        for (const char *part : {" & ", " &\n"}) {
            // Both separators are three characters long, so one replacement serves for the two.
            // What remains is the marks alone, "101" for "1 & 0 & 1", the form that Expected keeps
            // its rows in.
            for (size_t amp; (amp = cells.find(part)) != std::string::npos;)
                cells.replace(amp, 3, "");
        }
        out += cells + "\n";
    }
    return out;
}

// a & b & ... of leaves operands, cycling through atoms names (x0, x1, ... beyond 26), and its
// formula.
oracle::Proposition chain(int leaves, int atoms)
{
    oracle::Proposition p;
    // Goes from the last operand back to the first, because the formula nests to the right:
    // chain(3, 3) becomes c, then (b&c), then (a&(b&c)), while the text stays a&b&c without
    // parentheses.
    for (int i = leaves - 1; i >= 0; --i) {
        // The index is taken modulo atoms, so a chain can have many more sub-formulas than atoms:
        // 247 operands over 10 names give 246 sub-formulas and 256 columns.
        const std::string atom = atoms <= 26 ? std::string(1, static_cast<char>('a' + i % atoms))
                                             : "x" + std::to_string(i % atoms);
        p.text = atom + (p.text.empty() ? "" : "&" + p.text);
        p.formula = p.formula.empty() ? atom : "(" + atom + "&" + p.formula + ")";
    }
    return p;
}

// Ten atoms named with the widest letters, in 26 of their pairs joined as a balanced tree: 1,024
// rows and headings of nearly TEX_HEADING_LIMIT characters, the widest table that TeX is given.
oracle::Proposition widest_tex_table()
{
    const char *const names[] = {"W", "WW", "M", "MM", "WM", "MW", "WWW", "MMM", "WMW", "MWM"};
    std::vector<std::string> parts;
    for (int i = 0; i < 10; ++i) {
        for (int j = i + 1; j < 10; ++j) {
            for (const char *op : {"&", "|"})
                parts.push_back(std::string("(") + names[i] + op + names[j] + ")");
        }
    }
    // Of the 90 parts, 26 stay: 13 pairs, each with & and with |. They are the nine pairs of W and
    // the first four of WW, so all ten names still occur and the table has its ten atoms.
    parts.resize(26);
    // Joins neighbours level by level, with & and | in turn: 26 parts become 13, 7, 4, 2 and 1. A
    // balanced tree keeps most sub-formulas short, where a chain of as many operands would have
    // far longer headings.
    for (int level = 0; parts.size() > 1; ++level) {
        std::vector<std::string> joined;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            joined.push_back("(" + parts[i] + (level % 2 ? "|" : "&") + parts[i + 1] + ")");
        // The part without a partner goes up to the next level unchanged, as happens with 13 and
        // with 7 parts.
        if (parts.size() % 2)
            joined.push_back(parts.back());
        parts = joined;
    }
    // The text is already fully parenthesised, so it is its own formula.
    return {parts[0], parts[0]};
}

// The characters of the shown headings, one more a column, by the oracle.
int heading_characters(const std::string &formula, TableColumns columns)
{
    const Expected e = expected_table(formula, options_of(ORDER_TRUE_FIRST, MARKS_10, columns,
                                                          ROWS_FALSE));
    // For a & b the headings are a, b and a third of 5 characters, so the sum is 2 + 2 + 6 = 10.
    // The rows are not looked at, so their choice of ROWS_FALSE has no effect on the result.
    int characters = 0;
    for (const std::string &heading : e.shown)
        characters += 1 + static_cast<int>(column_of(heading, heading.size()));
    return characters;
}

// Both tests below write their files into the folder that comes with FolderTest and hand dir_ to
// the tools they run.
class SeededTables : public FolderTest {};

TEST_F(SeededTables, EqualBruteForceAndReadBackInEveryFormat)
{
    // A fixed seed gives the same propositions on each run, and the trace names the number and
    // text of the one that failed.
    oracle::Generator generator(20260632u);
    std::vector<std::string> read_back;
    std::vector<std::pair<std::string, std::string>> readings; // the file, what it should give
    size_t largest_markdown = 0, largest_rows = 0;
    for (int n = 0; n < 2000; ++n) {
        const oracle::Proposition p = generator.next(12);
        // A reference, so the options are drawn from the generator's own engine. A draw added or
        // removed below changes the options of the tables that follow.
        std::mt19937 &random = generator.random();
        TableOptions o;
        o.order = random() % 2 ? ORDER_TRUE_FIRST : ORDER_FALSE_FIRST;
        o.marks = static_cast<TruthMarks>(random() % 3);
        o.columns = random() % 4 == 0 ? COLUMNS_ATOMS : COLUMNS_ALL;
        // Three tables in five show all their rows and the others are split between the two
        // filters. The casts here and for the marks need the enumerators to be numbered 0, 1 and
        // 2.
        o.rows = static_cast<TableRows>(random() % 5 < 3 ? 0 : 1 + random() % 2);
        SCOPED_TRACE(testing::Message() << n << ": " << p.text << " order " << o.order
                                        << " marks " << o.marks << " columns " << o.columns
                                        << " rows " << o.rows);
        const Expected e = expected_table(p.formula, o);
        const Written csv = write(p.text, TABLE_CSV, o);
        ASSERT_FALSE(csv.outcome.failed());
        // The CSV is split and compared here first, so a wrong value is found with its options in
        // the trace before Python reads the same file.
        ASSERT_EQ(csv_reading(csv.bytes), expected_reading(e, TABLE_CSV));
        // The counts must agree even when the options leave some of the rows out.
        EXPECT_EQ(csv.counts.true_rows, e.true_rows);
        EXPECT_EQ(csv.counts.false_rows, e.false_rows);
        check_text_table(write(p.text, TABLE_TXT, o).bytes, e);

        // The documents' own rule of the symbols gives the same formula as the picture's.
        SyntaxTree tree{};
        TreePicture picture;
        ASSERT_EQ(validate_proposition(p.text.c_str(), tree), 0);
        ASSERT_FALSE(make_document_picture(tree, picture).failed());
        release_tree(tree);
        // The formula is the last column whichever columns are shown, so its heading is at the
        // back.
        EXPECT_EQ(e.shown.back(), picture.shown_formula);

        const std::string name = path("t" + std::to_string(n));
        write_file(name + ".csv", csv.bytes);
        write_file(name + ".json", write(p.text, TABLE_JSON, o).bytes);
        readings.push_back({name + ".csv", expected_reading(e, TABLE_CSV)});
        readings.push_back({name + ".json", expected_reading(e, TABLE_JSON)});
        read_back.push_back(name + ".csv");
        read_back.push_back(name + ".json");
        // python3-markdown reads about a megabyte a second: every tenth table, and the
        // largest of those that can be read back quickly.
        const std::string md = write(p.text, TABLE_MD, o).bytes;
        // Besides every tenth table, one is taken when it is larger than the largest taken this
        // way so far and is below 4,000,000 bytes. Every tenth table is written whatever its size
        // and does not raise that mark.
        if (n % 10 == 0 || (md.size() > largest_markdown && md.size() < 4000000)) {
            if (n % 10 != 0)
                largest_markdown = md.size();
            write_file(name + ".md", md);
            readings.push_back({name + ".md", expected_reading(e, TABLE_MD)});
            read_back.push_back(name + ".md");
        }
        largest_rows = std::max(largest_rows, e.rows.size());
    }
    // Counts the rows shown, so 4096 = 2^12 takes a table of twelve atoms from which no row was
    // left out.
    EXPECT_EQ(largest_rows, 4096u) << "the seeded set holds a table of 12 atoms";
    std::vector<std::string> args = {VORN_TABLE_READERS};
    args.insert(args.end(), read_back.begin(), read_back.end());
    // One run of the script takes all the files, at least 4,200 of them: two for each proposition
    // and every tenth table's Markdown. It leaves its reading of each beside it under the same
    // name with .read added, and these are compared once it has ended.
    const CliRun readers = run_tool(TOOL_PYTHON3, args, dir_);
    ASSERT_EQ(readers.status, 0) << readers.err;
    for (const auto &r : readings)
        ASSERT_EQ(read_file(r.first + ".read"), r.second) << r.first;
}

// The LaTeX of 50 propositions of up to 10 atoms compiled by pdflatex: 49 seeded ones that TeX
// takes, and the widest table it takes, of 1,024 rows; a fragment inside a document that loads
// only longtable.
TEST_F(SeededTables, CompileWithPdflatex)
{
    oracle::Generator generator(10u);
    std::vector<oracle::Proposition> propositions;
    // Draws until 49 fit, since a proposition of ten atoms or fewer can still have too many
    // columns or too long headings for TeX.
    while (propositions.size() < 49) {
        const oracle::Proposition p = generator.next(TEX_ATOM_LIMIT);
        SyntaxTree tree{};
        TruthTable table{};
        ASSERT_EQ(validate_proposition(p.text.c_str(), tree), 0);
        ASSERT_EQ(make_truth_table(tree, table), 0);
        release_tree(tree);
        // Checked with the default options, which show every column, as the tables written below
        // do. A proposition that passes here is therefore not refused there.
        if (exceeded_table_limit(TABLE_TEX, table, {}).kind == LIMIT_NONE)
            propositions.push_back(p);
    }
    propositions.push_back(widest_tex_table());
    for (size_t n = 0; n < propositions.size(); ++n) {
        const oracle::Proposition &p = propositions[n];
        SCOPED_TRACE(testing::Message() << n << ": " << p.text);
        // The options follow from the index, with different divisors so that they combine in many
        // ways: n = 3 is a fragment with the true rows first, and n % 5 of 3 or 4 picks one of the
        // two row filters.
        TableOptions o = options_of(n % 2 ? ORDER_TRUE_FIRST : ORDER_FALSE_FIRST,
                                    static_cast<TruthMarks>(n % 3), COLUMNS_ALL,
                                    static_cast<TableRows>(n % 5 < 3 ? 0 : n % 5 - 2),
                                    n % 4 == 3 ? TEX_FRAGMENT : TEX_DOCUMENT);
        const Written tex = write(p.text, TABLE_TEX, o);
        ASSERT_FALSE(tex.outcome.failed());
        std::string rows;
        for (const std::string &row : expected_table(p.formula, o).rows)
            rows += row + "\n";
        // The values are compared before the compiling, as pdflatex would accept a table with
        // wrong marks in it.
        ASSERT_EQ(tex_rows(tex.bytes), rows);
        const std::string name = "t" + std::to_string(n);
        if (o.tex == TEX_FRAGMENT) {
            write_file(path(name + "-table.tex"), tex.bytes);
            // The wrapper names the fragment without a folder, so the compiling has to take place
            // in dir_. That it loads longtable and nothing more shows that a fragment asks for no
            // other package.
            write_file(path(name + ".tex"), "\\documentclass{article}\n\\usepackage{longtable}\n"
                                            "\\begin{document}\n\\input{" +
                                                name + "-table.tex}\n\\end{document}\n");
        } else {
            write_file(path(name + ".tex"), tex.bytes);
        }
        const CliRun latex = compile_tex(name + ".tex", dir_);
        ASSERT_EQ(latex.status, 0) << latex.out;
        EXPECT_TRUE(file_exists(path(name + ".pdf")));
    }
}

// ---- Limits, the sink, the names ----------------------------------------------------------------

TEST(TableLimits, SayWhichLimitATableExceedsAndWriteNothingBeyond)
{
    // count is what the table has and limit what the format allows; both are 0 when no limit is
    // exceeded.
    struct Case {
        TableFormat format;
        oracle::Proposition p;
        TableColumns columns;
        TableLimitKind kind;
        int count;
        int limit;
    };
    // Each limit is tried at its last allowed value and beyond it. The atoms are limited even when
    // their sub-formulas are not shown, as the CSV case of 21 shows. The chain of 247 operands is
    // over TeX's limit for headings too, and the limit on columns is the one to be reported;
    // Markdown takes the same 256 columns.
    std::vector<Case> cases = {
        {TABLE_TXT, chain(20, 20), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_TXT, chain(21, 21), COLUMNS_ALL, LIMIT_ATOMS, 21, 20},
        {TABLE_CSV, chain(20, 20), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_CSV, chain(21, 21), COLUMNS_ATOMS, LIMIT_ATOMS, 21, 20},
        {TABLE_JSON, chain(20, 20), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_JSON, chain(40, 40), COLUMNS_ALL, LIMIT_ATOMS, 40, 20},
        {TABLE_MD, chain(16, 16), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_MD, chain(17, 17), COLUMNS_ALL, LIMIT_ATOMS, 17, 16},
        {TABLE_MD, chain(247, 10), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_TEX, chain(10, 10), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        {TABLE_TEX, chain(11, 11), COLUMNS_ALL, LIMIT_ATOMS, 11, 10},
        {TABLE_TEX, widest_tex_table(), COLUMNS_ALL, LIMIT_NONE, 0, 0},
        // TeX sets at most 255 columns in one table: 10 atoms and 246 sub-formulas are too many.
        {TABLE_TEX, chain(247, 10), COLUMNS_ALL, LIMIT_COLUMNS, 256, 255},
    };
    // Around the headings' limit, the characters by the oracle; the atoms and the formula alone
    // fit where every column does not.
    for (int leaves = 26; leaves <= 34; ++leaves) {
        const oracle::Proposition p = chain(leaves, 10);
        const int characters = heading_characters(p.formula, COLUMNS_ALL);
        cases.push_back({TABLE_TEX, p, COLUMNS_ALL,
                         characters > TEX_HEADING_LIMIT ? LIMIT_HEADINGS : LIMIT_NONE,
                         characters > TEX_HEADING_LIMIT ? characters : 0,
                         characters > TEX_HEADING_LIMIT ? TEX_HEADING_LIMIT : 0});
        if (characters > TEX_HEADING_LIMIT) {
            // For 34 operands the atoms take 10 times 2 characters and the formula 34 + 33 * 3 =
            // 133 and one more, 154 in all.
            ASSERT_LE(heading_characters(p.formula, COLUMNS_ATOMS), TEX_HEADING_LIMIT);
        }
        cases.push_back({TABLE_TEX, p, COLUMNS_ATOMS, LIMIT_NONE, 0, 0});
    }
    // The lengths tried must lie on both sides of the limit, or one of the two outcomes would go
    // untested. By the oracle's count 26 operands come to 1,370 characters and 34 to 2,330.
    EXPECT_LT(heading_characters(chain(26, 10).formula, COLUMNS_ALL), TEX_HEADING_LIMIT);
    EXPECT_GT(heading_characters(chain(34, 10).formula, COLUMNS_ALL), TEX_HEADING_LIMIT);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << table_format_name(c.format) << " " << c.p.text
                                        << " columns " << c.columns);
        SyntaxTree tree{};
        TruthTable table{};
        ASSERT_EQ(validate_proposition(c.p.text.c_str(), tree), 0);
        // Making the table must succeed beyond the limits too, even for 40 atoms, because it is
        // the format that sets the limit and exceeded_table_limit needs the table to judge it.
        ASSERT_EQ(make_truth_table(tree, table), 0);
        // The tree goes before the table is used, so the table must not point into it.
        release_tree(tree);
        TableOptions o;
        o.columns = c.columns;
        const TableLimit limit = exceeded_table_limit(c.format, table, o);
        EXPECT_EQ(limit.kind, c.kind);
        EXPECT_EQ(limit.count, c.count);
        EXPECT_EQ(limit.limit, c.limit);
        EXPECT_EQ(table_atom_limit(c.format), c.format == TABLE_MD    ? 16
                                              : c.format == TABLE_TEX ? 10
                                                                      : 20);
        // Only the tables beyond a limit, and TeX's: the others are long.
        if (c.kind == LIMIT_NONE && c.format != TABLE_TEX)
            continue;
        Collected sink;
        TableCounts counts;
        const Outcome written = write_table(table, c.format, o, TableSink{collect, &sink}, counts);
        // A table beyond a limit is refused with a kind of its own, not the one that a failing
        // sink gives.
        EXPECT_EQ(written.kind, c.kind != LIMIT_NONE ? OUTCOME_UNSUPPORTED : OUTCOME_DONE);
        // A refusal must come before the first piece, so that no part of a table is left behind.
        EXPECT_EQ(sink.bytes.empty(), c.kind != LIMIT_NONE);
    }
}

// Writes a table too large for one piece and checks its size, the bound on the pieces and every
// row, then writes it again into a sink that fails at its third piece.
TEST(TableSink, GetsTheTableInBoundedPiecesAndItsFailureEndsTheWriting)
{
    // Twenty atoms, 1,048,576 rows: "1,1,...,1\r\n" is 2 bytes a column and 1 more.
    std::string text = "x1";
    for (int i = 2; i <= 20; ++i)
        text += "|x" + std::to_string(i);
    SyntaxTree tree{};
    TruthTable table{};
    ASSERT_EQ(validate_proposition(text.c_str(), tree), 0);
    ASSERT_EQ(make_truth_table(tree, table), 0);
    release_tree(tree);
    Collected c;
    TableCounts counts;
    ASSERT_FALSE(write_table(table, TABLE_CSV, {}, TableSink{collect, &c}, counts).failed());
    // 20 atoms and 19 sub-formulas make 39 columns, so a row is 39 marks, 38 commas and CR LF, 79
    // bytes in all.
    const size_t row = 2 * table.columns.size() + 1;
    // The length of the heading line with its CR LF, which is also where the first row begins.
    const size_t heading = c.bytes.find("\r\n") + 2;
    EXPECT_EQ(c.bytes.size(), heading + row * (1u << 20));
    EXPECT_GT(c.calls, 100);
    EXPECT_LE(c.largest, 300u * 1024) << "a piece of a few hundred kilobytes at most";
    // Every row across the chunks' seams: an odometer over the atoms from all 1 down, and the
    // columns (x19|x20), (x18|(x19|x20)), ... each 1 where an atom from its first on is.
    std::vector<int> atoms(20, 1);
    // A template of commas in which only the marks are replaced for each row: column k stands at
    // byte 2k, the last one at 76, and CR LF at 77 and 78.
    std::string want(row, ',');
    want.replace(row - 2, 2, "\r\n");
    for (size_t r = 0; r < (1u << 20); ++r) {
        for (size_t i = 0; i < 20; ++i)
            want[2 * i] = static_cast<char>('0' + atoms[i]);
        // A running OR from the last atom back to the first. first = 18 gives (x19|x20) in column
        // 20, and first = 0 gives the whole formula in column 38.
        int any = atoms[19];
        for (int first = 18; first >= 0; --first) {
            any |= atoms[static_cast<size_t>(first)];
            want[2 * (20 + 18 - static_cast<size_t>(first))] = static_cast<char>('0' + any);
        }
        // Rows have a fixed length, so one byte lost or doubled at a seam shifts what follows. The
        // test stops at the first wrong row, where the fault began.
        ASSERT_EQ(c.bytes.compare(heading + r * row, row, want), 0) << "row " << r;
        // Steps down by one as a binary number: zeros at the end turn to 1 and the nearest 1
        // before them turns to 0, so 1 0 0 becomes 0 1 1.
        size_t i = 20;
        while (i > 0 && atoms[i - 1] == 0)
            atoms[--i] = 1;
        // After the last row, all 0, the loop above runs to i = 0 and there is no atom left to
        // lower.
        if (i > 0)
            atoms[i - 1] = 0;
    }
    // A disjunction of all the atoms is 0 only in the row where each of them is 0.
    EXPECT_EQ(counts.true_rows, (1 << 20) - 1);

    Collected failing;
    failing.fail_at = 3;
    // The table that has just been written whole is used again. The sink's kind and error number
    // must reach the caller unchanged.
    const Outcome failed =
        write_table(table, TABLE_CSV, {}, TableSink{collect, &failing}, counts);
    EXPECT_EQ(failed.kind, OUTCOME_CANNOT_WRITE);
    EXPECT_EQ(failed.error, ENOSPC);
    EXPECT_EQ(failing.calls, 3) << "no piece after the one that failed";
}

// The headings a front end shows beside its own rows: each column's as txt and md head it, the
// Greek names and the symbols, a sub-formula written twice (in another case too) once.
TEST(TableHeadings, AreEachColumnsFormulaWithItsSymbols)
{
    struct Case {
        const char *text;
        std::vector<std::string> headings;
    };
    // In the last case alfa and ALFA are one atom, so there are two atoms and four sub-formulas,
    // six columns in all.
    const Case cases[] = {
        {"x_1", {"x_1"}},
        {"!Beta", {"\u03b2", "(\u00ac\u03b2)"}},
        {"(alfa & (b | !ALFA)) & (b | !alfa)",
         {"\u03b1", "b", "(\u00ac\u03b1)", "(b\u2228(\u00ac\u03b1))",
          "(\u03b1\u2227(b\u2228(\u00ac\u03b1)))",
          "((\u03b1\u2227(b\u2228(\u00ac\u03b1)))\u2227(b\u2228(\u00ac\u03b1)))"}},
    };
    for (const Case &c : cases) {
        SyntaxTree tree{};
        TruthTable table{};
        ASSERT_EQ(validate_proposition(c.text, tree), 0) << c.text;
        ASSERT_EQ(make_truth_table(tree, table), 0) << c.text;
        // Begins with an entry of its own to show that the call replaces the vector's contents and
        // does not append to them.
        std::vector<std::string> headings{"left over"};
        shown_table_headings(table, headings);
        EXPECT_EQ(headings, c.headings) << c.text;
        release_tree(tree);
    }
}

TEST(TableNames, NameEachFormatAndOptionInAnyCase)
{
    EXPECT_EQ(table_format_named("txt"), TABLE_TXT);
    EXPECT_EQ(table_format_named("CSV"), TABLE_CSV);
    EXPECT_EQ(table_format_named("Md"), TABLE_MD);
    EXPECT_EQ(table_format_named("tex"), TABLE_TEX);
    EXPECT_EQ(table_format_named("json"), TABLE_JSON);
    EXPECT_EQ(table_format_named("svg"), TABLE_FORMAT_NONE);
    EXPECT_EQ(table_format_of_path("out/table.MD"), TABLE_MD);
    EXPECT_EQ(table_format_of_path("t.json"), TABLE_JSON);
    // The dot belongs to the folder's name, and the file itself has no extension.
    EXPECT_EQ(table_format_of_path("dir.csv/table"), TABLE_FORMAT_NONE);
    EXPECT_EQ(table_format_of_path("table"), TABLE_FORMAT_NONE);
    EXPECT_EQ(table_format_names(), "txt, csv, md, tex or json");
    // The loop needs the formats to be numbered without a gap from TABLE_TXT to TABLE_JSON; a name
    // must lead back to the format it came from.
    for (int f = TABLE_TXT; f <= TABLE_JSON; ++f)
        EXPECT_EQ(table_format_named(table_format_name(static_cast<TableFormat>(f))), f);

    // Each variable starts at a value other than the first one asked for, so the first check fails
    // if the call returns true without setting it.
    RowOrder order = ORDER_TRUE_FIRST;
    EXPECT_TRUE(table_order_named("False-First", order));
    EXPECT_EQ(order, ORDER_FALSE_FIRST);
    EXPECT_TRUE(table_order_named("true-first", order));
    EXPECT_EQ(order, ORDER_TRUE_FIRST);
    EXPECT_FALSE(table_order_named("first", order));
    TruthMarks marks = MARKS_10;
    EXPECT_TRUE(truth_marks_named("pn", marks));
    EXPECT_EQ(marks, MARKS_PN);
    EXPECT_TRUE(truth_marks_named("TF", marks));
    EXPECT_EQ(marks, MARKS_TF);
    EXPECT_TRUE(truth_marks_named("10", marks));
    EXPECT_EQ(marks, MARKS_10);
    // The marks are named with the true one first, as in pn and tf, so the reversed pair is no
    // name.
    EXPECT_FALSE(truth_marks_named("01", marks));
    TableColumns columns = COLUMNS_ALL;
    EXPECT_TRUE(table_columns_named("ATOMS", columns));
    EXPECT_EQ(columns, COLUMNS_ATOMS);
    EXPECT_FALSE(table_columns_named("some", columns));
    TableRows rows = ROWS_ALL;
    EXPECT_TRUE(table_rows_named("false", rows));
    EXPECT_EQ(rows, ROWS_FALSE);
    EXPECT_TRUE(table_rows_named("True", rows));
    EXPECT_EQ(rows, ROWS_TRUE);
    EXPECT_FALSE(table_rows_named("", rows));

    // The counts stand in JSON's own fields and in the LaTeX caption. A fragment has no caption
    // and so holds none, as the next check expects.
    EXPECT_TRUE(table_holds_counts(TABLE_JSON, {}));
    EXPECT_TRUE(table_holds_counts(TABLE_TEX, {}));
    EXPECT_FALSE(table_holds_counts(
        TABLE_TEX, options_of(ORDER_TRUE_FIRST, MARKS_10, COLUMNS_ALL, ROWS_ALL, TEX_FRAGMENT)));
    for (const TableFormat f : {TABLE_TXT, TABLE_CSV, TABLE_MD})
        EXPECT_FALSE(table_holds_counts(f, {}));
}

} // namespace
