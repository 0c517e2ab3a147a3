// The truth table as text, CSV, Markdown, LaTeX and JSON, written a chunk of rows at a time to
// a sink the caller gives.
//
// The formats, for 'a & (b | !c)' (columns as model/truth_table.h orders them):
//
// txt: a heading line and a line a row, LF ends. Each column is as wide as its heading, shown
//   with the symbols ∧ ∨ ¬ and the names alfa, alpha, beta, gamma, gama and delta (in any case)
//   as α β γ δ (UTF-8), columns two spaces apart, each value under the middle of its heading
//   (left of it for an even width), no blank at a line's end:
//     a  b  c  (¬c)  (b∨(¬c))  (a∧(b∨(¬c)))
//     1  1  1   0       1           1
// csv: RFC 4180 with CR LF ends: a heading row of the fully parenthesised ASCII sub-formulas,
//   then the rows, nothing else. No field needs quotes: a name holds only letters, digits and
//   '_', and a heading adds only & | ! ( ).
//     a,b,c,(!c),(b|(!c)),(a&(b|(!c)))
//     1,1,1,0,1,1
// md: a pipe table, its headings as txt shows them with '_' written \_ , every column centred
//   and padded to its heading's width, LF ends:
//     | a | b | c | (¬c) | (b∨(¬c)) | (a∧(b∨(¬c))) |
//     |:-:|:-:|:-:|:----:|:--------:|:------------:|
//     | 1 | 1 | 1 |  0   |    1     |      1       |
// tex: a LaTeX document (article, T1 and Latin Modern; its first line "% The truth table of " and
//   the ASCII formula) holding a tabular in a table float, or beyond TEX_TABULAR_ROWS rows a
//   longtable that breaks across pages and repeats its heading, with a caption of the counts and
//   the kind (TABLE_COUNTS_FORMAT, "Tabulka 1: ..."); as a fragment the tabular
//   or longtable alone, with no caption, which needs nothing but longtable's package for a
//   longtable. Headings in math mode: $(a \land (b \lor (\lnot c)))$, \alpha ... \delta for the
//   Greek names, a name of one letter as it is and a longer one \mathit{...} with _ as \_ ; a
//   rule after the atoms' columns and under the heading; each line of the table ends with " \\",
//   its cells parted by " & ", or by " &" and a line end where a line would pass 100 characters:
//     \begin{tabular}{ccc|ccc}
//     $a$ & $b$ & $c$ & $(\lnot c)$ & $(b \lor (\lnot c))$ & $(a \land (b \lor (\lnot c)))$
//     \hline
//     1 & 1 & 1 & 0 & 1 & 1
//   TeX sets at most TEX_COLUMN_LIMIT columns in a table, and no table wider than 16,383 pt: a
//   table beyond either (TEX_HEADING_LIMIT) is refused, where its atoms and formula alone may fit.
// json: one object: "formula" (fully parenthesised ASCII) and "shown_formula" (with the symbols),
//   "atom_count" (the first headings are the atoms'), "headings" (ASCII) and "shown_headings",
//   the counts of the whole table "true_rows" and "false_rows", "kind" ("tautology",
//   "contradiction" or "neither"), and "rows", one array a line: numbers 1 and 0, or strings
//   "P" and "N", "T" and "F":
//     "rows": [
//       [1, 1, 1, 0, 1, 1],
//
// Every format shows the rows that TableOptions keeps, in its order, with its marks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "outcome/outcome.h"
#include "model/truth_table.h"
#include "writers/document_text.h"

enum TableFormat { TABLE_FORMAT_NONE = -1, TABLE_TXT, TABLE_CSV, TABLE_MD, TABLE_TEX, TABLE_JSON };

// The most atoms a table of each format may have.
enum {
    TXT_ATOM_LIMIT = TABLE_ATOM_LIMIT,  // 1,048,576 rows
    CSV_ATOM_LIMIT = TABLE_ATOM_LIMIT,
    JSON_ATOM_LIMIT = TABLE_ATOM_LIMIT,
    MD_ATOM_LIMIT = 16,                 // 65,536 rows, which Markdown readers still render
    TEX_ATOM_LIMIT = 10,                // 1,024 rows, a document that pdflatex compiles
    TEX_COLUMN_LIMIT = 255,             // the most columns a TeX alignment takes
    // The characters of a LaTeX table's headings as shown, each column's counted with one more
    // for the room beside it: at most 11.2 pt a character (W in math italic, a spaced \land)
    // and 12 pt between columns, the table stays within TeX's widest box, 16,383 pt.
    TEX_HEADING_LIMIT = 1400,
    TEX_TABULAR_ROWS = 40,              // beyond, a longtable that breaks across pages
};

// The marks that show the values (--truth-values): 1 and 0, P and N (pravda, nepravda), or T
// and F.
enum TruthMarks { MARKS_10, MARKS_PN, MARKS_TF };
// Every column, or only the atoms' and the formula's.
enum TableColumns { COLUMNS_ALL, COLUMNS_ATOMS };
// Every row, or only those in which the formula is 1, or 0.
enum TableRows { ROWS_ALL, ROWS_TRUE, ROWS_FALSE };

struct TableOptions {
    RowOrder order = ORDER_TRUE_FIRST;
    TruthMarks marks = MARKS_10;
    TableColumns columns = COLUMNS_ALL;
    TableRows rows = ROWS_ALL;
    TexForm tex = TEX_DOCUMENT;
};

// Where the bytes go, in pieces of at most a few hundred kilobytes, in order. Its outcome, when
// it failed, ends the writing and is given back.
struct TableSink {
    Outcome (*write)(void *context, const char *bytes, size_t size);
    void *context;
};

// Which limit of its format a table exceeds: none, its atoms, the columns it shows or their
// headings' characters (TEX_HEADING_LIMIT); count is the table's, limit the format's.
enum TableLimitKind { LIMIT_NONE, LIMIT_ATOMS, LIMIT_COLUMNS, LIMIT_HEADINGS };
struct TableLimit {
    TableLimitKind kind;
    int count;
    int limit;
};

// Writes table in format to sink, every block computed once more; counts receives the rows of
// each value of the whole table (whatever rows the options keep), for the caller to report where
// the format holds them not (table_holds_counts). Done; OUTCOME_UNSUPPORTED for a table beyond
// its format's limits (exceeded_table_limit) or with no columns; OUTCOME_NO_MEMORY; or the
// sink's failure. The sink may then have been given part of the table.
Outcome write_table(TruthTable &table, TableFormat format, const TableOptions &options,
                    const TableSink &sink, TableCounts &counts);
// Whether format, so written, holds the counts and the kind itself (JSON's fields, the TeX
// document's caption).
bool table_holds_counts(TableFormat format, const TableOptions &options);

// The most atoms a table in format may have.
int table_atom_limit(TableFormat format);
// The first limit of format that table, written with options, exceeds: its atoms, then (for
// TeX) its shown columns and their headings.
TableLimit exceeded_table_limit(TableFormat format, const TruthTable &table,
                                const TableOptions &options);

// Whether a table written with options shows column, and every column's heading as txt and md
// show it (the symbols and the Greek letters, UTF-8), by column: for a front end that shows the
// rows itself.
bool table_column_shown(const TruthTable &table, const TableOptions &options, int column);
void shown_table_headings(const TruthTable &table, std::vector<std::string> &headings);

// The format of name (txt, csv, md, tex, json) or of path's extension, in any case, or
// TABLE_FORMAT_NONE; the format's name; "txt, csv, md, tex or json".
TableFormat table_format_named(const char *name);
TableFormat table_format_of_path(const char *path);
const char *table_format_name(TableFormat format);
std::string table_format_names();

// The one character that shows value (0 or 1) with marks.
char truth_mark(TruthMarks marks, int value);

// The options by name, in any case (true-first, false-first; 10, PN, TF; all, atoms; all, true,
// false); false when name names none.
bool table_order_named(const char *name, RowOrder &order);
bool truth_marks_named(const char *name, TruthMarks &marks);
bool table_columns_named(const char *name, TableColumns &columns);
bool table_rows_named(const char *name, TableRows &rows);
