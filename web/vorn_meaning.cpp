// The page's second module, made only when the page first needs it, after its first picture, so
// that the picture does not wait for it: what a proposition means (its kind with its first
// rows, found by the SAT solver, and its comparison with another), its truth table a window of
// rows at a time and as the table's documents, the valuation's text of the link, and the
// page's words. The page hands it the picture's text.
#include <emscripten.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "model/meaning.h"
#include "model/parser.h"
#include "model/truth_table.h"
#include "model/valuation_text.h"
#include "words/page_words.h"
#include "words/words.h"
#include "writers/document_text.h"
#include "writers/table_writer.h"

// The table's writing goes to the page a piece at a time, so that the module never holds a whole
// document: Module.tableBytes, which the page empties first, receives a copy of each piece.
EM_JS(void, give_table_bytes, (const char *bytes, size_t size), {
    Module["tableBytes"].push(HEAPU8.slice(bytes, bytes + size));
});

namespace {

enum {
    PAGE_TABLE_ATOM_LIMIT = 16, // the most atoms whose truth table the page shows: 65,536 rows
};

// The proposition last handed in, and every answer of it, each found when first asked for.
struct MeaningState {
    SyntaxTree tree = {};
    bool parsed = false;
    bool classified = false;
    Classification classification = {};
    SyntaxTree other = {};
    Refusal other_refusal = {REFUSAL_NONE, 0};
    RefusalLines other_lines = {"", ""};
    Comparison comparison = {};
    bool table_made = false;
    TruthTable table;
    TableCounts counts = {0, 0};
    TableOptions table_options;
    std::vector<int> shown_columns;
    long shown_rows = 0;
    // With a filter: the rows it keeps in the blocks before each block, and one entry more, the
    // rows it keeps in all.
    std::vector<long> kept_before;
    long computed_block = -1; // the block that table.block holds, in table_options' order
    TableLimit limit = {LIMIT_NONE, 0, 0};
    ValuationReading reading = {0, ""}; // of the valuation's text read last
    std::string bytes; // the text asked for last
};

MeaningState meaning;

// The filter's rows of the table's block, bit j its row j in the table's order; the block is
// computed.
uint64_t kept_rows(long block)
{
    TruthTable &table = meaning.table;
    if (meaning.computed_block != block) {
        compute_table_block(table, meaning.table_options.order, block);
        meaning.computed_block = block;
    }
    const int rows = table_block_rows(table, block);
    const uint64_t real = rows == TABLE_BLOCK_ROWS ? ~0ull : (1ull << rows) - 1;
    const uint64_t formula = table.block.back();
    switch (meaning.table_options.rows) {
    case ROWS_TRUE: return real & formula;
    case ROWS_FALSE: return real & ~formula;
    case ROWS_ALL: break;
    }
    return real;
}

// Where the table's shown row (from 0) is: its block, which is computed, and its bit there.
int locate_row(long row)
{
    long block = row / TABLE_BLOCK_ROWS;
    long skip = row % TABLE_BLOCK_ROWS;
    if (meaning.table_options.rows != ROWS_ALL) {
        // The last block before which fewer rows are kept than row: row is among its own.
        const auto after = std::upper_bound(meaning.kept_before.begin(),
                                            meaning.kept_before.end(), row);
        block = static_cast<long>(after - meaning.kept_before.begin()) - 1;
        skip = row - meaning.kept_before[static_cast<size_t>(block)];
    }
    uint64_t kept = kept_rows(block);
    for (; skip > 0; --skip)
        kept &= kept - 1;
    return __builtin_ctzll(kept);
}

Outcome page_sink(void *, const char *bytes, size_t size)
{
    give_table_bytes(bytes, size);
    return done();
}

// A word's text as a JSON string's characters.
void append_json_text(std::string &out, const char *text)
{
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
}

} // namespace

extern "C" {

// The page's words (words/page_words.cpp), and those it shares with vorn-render's answers
// (words/words.h), as one JSON object, each by its name.
EMSCRIPTEN_KEEPALIVE const char *vorn_page_words()
{
    const std::string different = std::string(NOT_EQUIVALENT_LINE) + " " + DIFFERENCE_LABEL;
    const std::string compare_refused = std::string(COMPARED_REFUSAL_PREFIX) + "%s";
    const struct {
        const char *name;
        const char *text;
    } shared[] = {
        {"kind", KIND_FORMAT},
        {"witnessTrue", TRUE_WITNESS_LABEL},
        {"witnessFalse", FALSE_WITNESS_LABEL},
        {"formulaValue", FORMULA_VALUE_FORMAT},
        {"equivalent", EQUIVALENT_LINE},
        {"different", different.c_str()},
        {"differentValues", DIFFERENCE_VALUES_FORMAT},
        {"firstFollows", FIRST_FOLLOWS_LINE},
        {"otherFollows", OTHER_FOLLOWS_LINE},
        {"noneFollows", NONE_FOLLOWS_LINE},
        {"compareRefused", compare_refused.c_str()},
    };
    std::string &out = meaning.bytes;
    out = "{";
    const auto add = [&](const char *name, const char *text) {
        out += out.size() > 1 ? ",\"" : "\"";
        append_json_text(out, name);
        out += "\":\"";
        append_json_text(out, text);
        out += "\"";
    };
    for (int k = 0; k < PAGE_WORD_COUNT; ++k)
        add(PAGE_WORDS[k].name, PAGE_WORDS[k].text);
    for (const auto &word : shared)
        add(word.name, word.text);
    out += "}";
    return out.c_str();
}

// The proposition of the picture (its bytes as validation reads them), whose meaning and table
// the other functions give from now on: 0, or -1 when it is refused (the page hands in only
// valid ones) or there was no memory to parse it.
EMSCRIPTEN_KEEPALIVE int vorn_meaning_set_proposition(const char *text)
{
    meaning.parsed = meaning.classified = meaning.table_made = false;
    meaning.shown_columns.clear();
    meaning.shown_rows = 0;
    meaning.computed_block = -1;
    if (parse_proposition(text, meaning.tree) != 0)
        return -1;
    meaning.parsed = true;
    return 0;
}

// The valuation of the proposition's atoms that marks give (one a character: '1', '0' or
// unknown) as the link writes it: a=1,b=0, each atom that has a value, names as first written.
EMSCRIPTEN_KEEPALIVE const char *vorn_valuation_text(const char *marks)
{
    meaning.bytes.clear();
    if (!meaning.parsed)
        return "";
    Valuation valuation;
    read_marks(marks, meaning.tree.atom_count, valuation);
    write_valuation(meaning.tree.atoms, meaning.tree.atom_count, valuation, meaning.bytes);
    return meaning.bytes.c_str();
}

// Reads a link's valuation of the proposition's atoms (read_valuation) and gives its marks;
// vorn_ignored_count and vorn_ignored_values then tell which of its entries were ignored.
EMSCRIPTEN_KEEPALIVE const char *vorn_read_valuation(const char *text)
{
    meaning.bytes.clear();
    meaning.reading = {0, ""};
    if (!meaning.parsed)
        return "";
    Valuation valuation;
    read_valuation(text, meaning.tree.atoms, meaning.tree.atom_count, valuation, meaning.reading);
    write_marks(valuation, meaning.tree.atom_count, meaning.bytes);
    return meaning.bytes.c_str();
}

EMSCRIPTEN_KEEPALIVE int vorn_ignored_count()
{
    return meaning.reading.ignored;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_ignored_values()
{
    return meaning.reading.named.c_str();
}

// The kind of the proposition (PropositionKind); -1 when there is none or the solver had no
// memory.
EMSCRIPTEN_KEEPALIVE int vorn_classify()
{
    if (!meaning.parsed)
        return -1;
    if (!meaning.classified) {
        if (classify_proposition(meaning.tree, meaning.classification) != 0)
            return -1;
        meaning.classified = true;
    }
    return meaning.classification.kind;
}

// The kind's word: "tautologia", "kontradikcia", "kontingencia".
EMSCRIPTEN_KEEPALIVE const char *vorn_kind_word(int kind)
{
    return proposition_kind_word(static_cast<PropositionKind>(kind));
}

// The first row in the truth table's order that makes the proposition value (1 or 0): as a
// valuation's text (every atom) with marks 0, or as its marks with marks 1; "" when there is
// none, or before vorn_classify has found it.
EMSCRIPTEN_KEEPALIVE const char *vorn_witness(int value, int marks)
{
    meaning.bytes.clear();
    if (!meaning.classified)
        return "";
    const Classification &c = meaning.classification;
    if ((value != 0 && c.kind == KIND_CONTRADICTION) || (value == 0 && c.kind == KIND_TAUTOLOGY))
        return "";
    const Valuation &row = value != 0 ? c.true_witness : c.false_witness;
    if (marks != 0)
        write_marks(row, meaning.tree.atom_count, meaning.bytes);
    else
        write_valuation(meaning.tree.atoms, meaning.tree.atom_count, row, meaning.bytes);
    return meaning.bytes.c_str();
}

// Compares the proposition with other (the bytes of the field "Porovnat s", as validation reads
// them) over the atoms of both: 0 equivalent, 1 not (vorn_difference and vorn_difference_value
// tell where), 2 other is refused (vorn_compared_refusal tells why), -1 no proposition or no
// memory.
EMSCRIPTEN_KEEPALIVE int vorn_compare(const char *other)
{
    if (!meaning.parsed)
        return -1;
    Refusal refusal;
    if (parse_proposition(other, meaning.other, &refusal) != 0) {
        meaning.other_refusal = refusal;
        meaning.other_lines = refusal_lines(refusal);
        return refusal.kind == REFUSAL_NO_MEMORY ? -1 : 2;
    }
    if (compare_propositions(meaning.tree, meaning.other, meaning.comparison) != 0)
        return -1;
    return meaning.comparison.equivalent ? 0 : 1;
}

// Which follows from which after a comparison: 1 when the proposition follows from the other
// (every row that makes the other 1 makes it 1), 2 when the other follows from it, 3 both (they
// are equivalent), 0 neither.
EMSCRIPTEN_KEEPALIVE int vorn_comparison_follows()
{
    const Comparison &c = meaning.comparison;
    return (c.first_follows ? 1 : 0) | (c.other_follows ? 2 : 0);
}

// The first row in which the two differ: with marks 0 as a valuation's text over the atoms of
// both (the proposition's, then the other's that it lacks), with marks 1 as the marks of the
// proposition's own atoms; "" when they are equivalent.
EMSCRIPTEN_KEEPALIVE const char *vorn_difference(int marks)
{
    const Comparison &c = meaning.comparison;
    meaning.bytes.clear();
    if (c.equivalent)
        return "";
    if (marks != 0)
        write_marks(c.difference, meaning.tree.atom_count, meaning.bytes);
    else
        write_valuation(c.atoms.names, c.atoms.atom_count, c.difference, meaning.bytes);
    return meaning.bytes.c_str();
}

// The value there (TruthValue) of the proposition (which 0) or of the other (1).
EMSCRIPTEN_KEEPALIVE int vorn_difference_value(int which)
{
    return which == 0 ? meaning.comparison.first_value : meaning.comparison.other_value;
}

// Why the other text was refused: the refusal's line ("Chyba je pri 3. znaku vyroku."), its
// position from 1 (0 for none), and what stands there, character being the code point of the
// character at the position (0 past the text's end).
EMSCRIPTEN_KEEPALIVE const char *vorn_compared_refusal()
{
    return meaning.other_lines.reason;
}

EMSCRIPTEN_KEEPALIVE int vorn_compared_refusal_position()
{
    const Refusal &r = meaning.other_refusal;
    return r.kind == REFUSAL_AT_POSITION ? r.position + 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_compared_refusal_cause(unsigned int character)
{
    meaning.bytes = refusal_cause_line(meaning.other_refusal, character).text;
    return meaning.bytes.c_str();
}

// The most atoms whose truth table the page shows.
EMSCRIPTEN_KEEPALIVE int vorn_table_atom_limit()
{
    return PAGE_TABLE_ATOM_LIMIT;
}

// The truth table of the proposition shown with the options named as vorn-render names them
// (order true-first or false-first, columns all or atoms, rows all, true or false; any other
// name leaves the default): the rows shown, or -1 for a proposition of more atoms than the page
// shows, -2 when there is no proposition or no memory for the table.
EMSCRIPTEN_KEEPALIVE int vorn_set_table(const char *order, const char *columns, const char *rows)
{
    if (!meaning.parsed)
        return -2;
    if (meaning.tree.atom_count > PAGE_TABLE_ATOM_LIMIT)
        return -1;
    TableOptions options;
    table_order_named(order, options.order);
    table_columns_named(columns, options.columns);
    table_rows_named(rows, options.rows);
    meaning.computed_block = -1;
    try {
        if (!meaning.table_made) {
            if (make_truth_table(meaning.tree, meaning.table) != 0)
                return -2;
            meaning.counts = count_table_rows(meaning.table);
            meaning.table_made = true;
        }
        meaning.table_options = options;
        meaning.shown_columns.clear();
        for (int c = 0; c < static_cast<int>(meaning.table.columns.size()); ++c) {
            if (table_column_shown(meaning.table, options, c))
                meaning.shown_columns.push_back(c);
        }
        meaning.kept_before.assign(1, 0);
        const long blocks = table_block_count(meaning.table);
        for (long block = 0; options.rows != ROWS_ALL && block < blocks; ++block)
            meaning.kept_before.push_back(meaning.kept_before.back() +
                                          __builtin_popcountll(kept_rows(block)));
    } catch (const std::bad_alloc &) {
        meaning.table_made = false;
        meaning.shown_columns.clear();
        meaning.shown_rows = 0;
        return -2;
    }
    switch (options.rows) {
    case ROWS_ALL: meaning.shown_rows = table_row_count(meaning.table); break;
    case ROWS_TRUE: meaning.shown_rows = meaning.counts.true_rows; break;
    case ROWS_FALSE: meaning.shown_rows = meaning.counts.false_rows; break;
    }
    return static_cast<int>(meaning.shown_rows);
}

// The headings of the shown columns as the text table shows them, each ended by a line end.
EMSCRIPTEN_KEEPALIVE const char *vorn_table_headings()
{
    meaning.bytes.clear();
    if (!meaning.table_made)
        return "";
    try {
        std::vector<std::string> headings;
        shown_table_headings(meaning.table, headings);
        for (const int c : meaning.shown_columns)
            meaning.bytes += headings[static_cast<size_t>(c)] + "\n";
    } catch (const std::bad_alloc &) {
        meaning.bytes.clear();
    }
    return meaning.bytes.c_str();
}

// The shown rows first to first + count - 1 (from 0, among the rows shown): a character a shown
// column, '1' or '0', row after row.
EMSCRIPTEN_KEEPALIVE const char *vorn_table_rows(int first, int count)
{
    std::string &out = meaning.bytes;
    out.clear();
    if (!meaning.table_made)
        return "";
    const long end = std::min<long>(meaning.shown_rows, static_cast<long>(first) + count);
    for (long row = std::max(first, 0); row < end; ++row) {
        const int bit = locate_row(row);
        for (const int c : meaning.shown_columns)
            out += (meaning.table.block[static_cast<size_t>(c)] >> bit) & 1 ? '1' : '0';
    }
    return out.c_str();
}

// The counts of the table's rows of each value and the kind, as a LaTeX table's caption says
// them.
EMSCRIPTEN_KEEPALIVE const char *vorn_table_counts()
{
    meaning.bytes.clear();
    if (meaning.table_made)
        append_format(meaning.bytes, TABLE_COUNTS_FORMAT, "1", meaning.counts.true_rows, "0",
                      meaning.counts.false_rows, proposition_kind_word(table_kind(meaning.counts)));
    return meaning.bytes.c_str();
}

// The first limit of format (txt, csv, md, tex or json) that the table as shown exceeds
// (TableLimitKind, LIMIT_NONE for none), and its figures: the table's, then the format's.
EMSCRIPTEN_KEEPALIVE int vorn_table_limit(const char *format)
{
    const TableFormat f = table_format_named(format);
    meaning.limit = {LIMIT_NONE, 0, 0};
    if (meaning.table_made && f != TABLE_FORMAT_NONE)
        meaning.limit = exceeded_table_limit(f, meaning.table, meaning.table_options);
    return meaning.limit.kind;
}

EMSCRIPTEN_KEEPALIVE int vorn_table_limit_count()
{
    return meaning.limit.count;
}

EMSCRIPTEN_KEEPALIVE int vorn_table_limit_most()
{
    return meaning.limit.limit;
}

// The table as shown, as a document of format (txt, csv, md, tex or json) as vorn-render's
// --table writes it with the same options, given to the page piece by piece (Module.tableBytes):
// 0, or -1 when it cannot be written (no table, a format beyond its limits, no memory).
EMSCRIPTEN_KEEPALIVE int vorn_table_document(const char *format)
{
    const TableFormat f = table_format_named(format);
    if (!meaning.table_made || f == TABLE_FORMAT_NONE)
        return -1;
    TableCounts counts;
    const Outcome written = write_table(meaning.table, f, meaning.table_options,
                                        {page_sink, nullptr}, counts);
    meaning.computed_block = -1;
    return written.failed() ? -1 : 0;
}

} // extern "C"
