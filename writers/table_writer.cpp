// The truth table's five text formats: each says what goes before and after the rows and how one
// row is laid out; one loop streams the rows of every format.
#include "writers/table_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/ascii_case.h"
#include "picture/symbols.h"
#include "words/words.h"
#include "writers/document_text.h"
#include "writers/picture_formats.h"

namespace {

enum {
    TABLE_CHUNK_BYTES = 256 * 1024, // the rows that go to the sink at once, in bytes
    TEX_LINE_LENGTH = 100,          // the longest line of cells that a LaTeX table gets
};

struct TableFormatInfo {
    char name[5];
    char extension[6];
    int atom_limit;
};

// In TableFormat's order.
const TableFormatInfo TABLE_FORMATS[] = {
    {"txt", ".txt", TXT_ATOM_LIMIT}, {"csv", ".csv", CSV_ATOM_LIMIT},
    {"md", ".md", MD_ATOM_LIMIT},    {"tex", ".tex", TEX_ATOM_LIMIT},
    {"json", ".json", JSON_ATOM_LIMIT},
};

// In PropositionKind's order.
const char KIND_NAMES[][14] = {"tautology", "contradiction", "neither"};

// A shown column's heading in the three forms the formats take.
struct Heading {
    std::string ascii; // as vorn-render prints the formula
    std::string shown; // with the symbols, UTF-8
    std::string tex;   // math mode
    int width;         // the characters of shown
};

// Whether column is shown: every one, or the atoms' and the last, the formula's.
bool column_shown(const TruthTable &table, const TableOptions &options, int column)
{
    return options.columns == COLUMNS_ALL || column < table.atom_count ||
           column == static_cast<int>(table.columns.size()) - 1;
}

void add_token(void *context, const char *token)
{
    Heading &h = *static_cast<Heading *>(context);
    h.ascii += token;
    if (const Symbol *s = symbol_of_token(token)) {
        h.shown += s->unicode;
        // A two-operand connective spaced from its operands; a command word apart from the
        // letter after it.
        h.tex += s->operands == 2 ? " " : "";
        h.tex += s->tex;
        h.tex += s->operands > 0 ? " " : "";
        return;
    }
    h.shown += token;
    if (token[0] == '(' || token[0] == ')') {
        h.tex += token;
        return;
    }
    // A name: one letter is a variable as math sets it; more would be spaced as a product.
    const bool long_name = token[1] != '\0';
    h.tex += long_name ? "\\mathit{" : "";
    for (const char *p = token; *p != '\0'; ++p) {
        if (*p == '_')
            h.tex += '\\';
        h.tex += *p;
    }
    h.tex += long_name ? "}" : "";
}

// UTF-8 characters: every byte but the continuation bytes starts one.
int characters(const std::string &text)
{
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// One row of a format: its bytes with a slot for each shown column's mark, and the bytes a first
// row leaves out (JSON's comma between rows). Every row has the same length: a mark is one byte.
struct RowLayout {
    std::string row;
    std::vector<size_t> slots;
    size_t first_skip = 0;
};

// What a format writes around its rows.
struct TableText {
    std::string before;
    RowLayout layout;
    std::string after;
};

// What a format needs to know of the table.
struct TableShape {
    const TableOptions &options;
    std::vector<int> columns; // the shown columns, in order
    std::vector<Heading> headings;
    int shown_atoms;          // the shown columns that are atoms: the first ones
    TableCounts counts;
    long shown_rows;          // the rows the options keep
    char marks[2];            // the marks of 0 and 1
};

void add_slot(RowLayout &layout)
{
    layout.slots.push_back(layout.row.size());
    layout.row += '0';
}

void pad(std::string &out, int spaces)
{
    out.append(static_cast<size_t>(spaces > 0 ? spaces : 0), ' ');
}

// ---- txt ----------------------------------------------------------------------------------------

TableText txt_text(const TableShape &shape)
{
    TableText t;
    for (size_t i = 0; i < shape.headings.size(); ++i) {
        const Heading &h = shape.headings[i];
        if (i > 0) {
            t.before += "  ";
            t.layout.row += "  ";
        }
        t.before += h.shown;
        pad(t.layout.row, (h.width - 1) / 2);
        add_slot(t.layout);
        // The last column's blanks would end the line.
        if (i + 1 < shape.headings.size())
            pad(t.layout.row, h.width / 2);
    }
    t.before += '\n';
    t.layout.row += '\n';
    return t;
}

// ---- csv ----------------------------------------------------------------------------------------

TableText csv_text(const TableShape &shape)
{
    TableText t;
    for (size_t i = 0; i < shape.headings.size(); ++i) {
        const char *comma = i > 0 ? "," : "";
        t.before += comma;
        t.before += shape.headings[i].ascii;
        t.layout.row += comma;
        add_slot(t.layout);
    }
    t.before += "\r\n";
    t.layout.row += "\r\n";
    return t;
}

// ---- md -----------------------------------------------------------------------------------------

// A heading as Markdown text: the characters that mark up inline text escaped.
std::string markdown_text(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '|' || c == '_' || c == '*' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

TableText md_text(const TableShape &shape)
{
    TableText t;
    std::string rule;
    for (const Heading &h : shape.headings) {
        const std::string text = markdown_text(h.shown);
        const int width = characters(text);
        t.before += "| " + text + " ";
        rule += "|:" + std::string(static_cast<size_t>(width), '-') + ":";
        t.layout.row += "| ";
        pad(t.layout.row, (width - 1) / 2);
        add_slot(t.layout);
        pad(t.layout.row, width / 2 + 1);
    }
    t.before += "|\n" + rule + "|\n";
    t.layout.row += "|\n";
    return t;
}

// ---- tex ----------------------------------------------------------------------------------------

// Appends a cell to a line of the table, the cells parted by " & ", or by " &" and a line end
// where the line would grow past TEX_LINE_LENGTH: no line comes near the bytes that TeX reads
// at once (200,000), and the source reads in an editor. line is the length of the last line.
void add_tex_cell(std::string &out, size_t &line, const std::string &cell, bool first)
{
    if (!first && line + 3 + cell.size() > TEX_LINE_LENGTH) {
        out += " &\n";
        line = 0;
    } else if (!first) {
        out += " & ";
        line += 3;
    }
    out += cell;
    line += cell.size();
}

TableText tex_text(const TableShape &shape)
{
    TableText t;
    const bool document = shape.options.tex == TEX_DOCUMENT;
    const bool long_table = shape.shown_rows > TEX_TABULAR_ROWS;
    // The tabular's column alignments: every column centred, a rule between the atoms and the
    // sub-formulas.
    std::string alignments(static_cast<size_t>(shape.shown_atoms), 'c');
    if (shape.columns.size() > alignments.size()) {
        alignments += '|';
        alignments.append(shape.columns.size() - static_cast<size_t>(shape.shown_atoms), 'c');
    }
    std::string heading;
    size_t heading_line = 0, row_line = 0;
    for (size_t i = 0; i < shape.headings.size(); ++i) {
        const std::string cell = "$" + shape.headings[i].tex + "$";
        add_tex_cell(heading, heading_line, cell, i == 0);
        add_tex_cell(t.layout.row, row_line, "0", i == 0);
        t.layout.slots.push_back(t.layout.row.size() - 1);
    }
    heading += " \\\\\n\\hline\n";
    t.layout.row += " \\\\\n";

    std::string caption;
    if (document) {
        const TableCounts &c = shape.counts;
        caption = "\\caption{";
        append_format(caption, TABLE_COUNTS_FORMAT, std::string(1, shape.marks[1]).c_str(),
                      c.true_rows, std::string(1, shape.marks[0]).c_str(), c.false_rows,
                      proposition_kind_word(table_kind(c)));
        caption += "}";
        t.before += "% The truth table of " + shape.headings.back().ascii + "\n";
        t.before += "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n";
        t.before += long_table ? "\\usepackage{longtable}\n" : "";
        // The caption names the table in the caption's own language.
        t.before += "\\renewcommand{\\tablename}{" + std::string(TABLE_CAPTION_NAME) +
                    "}\n\\begin{document}\n";
    }
    if (long_table) {
        t.before += "\\begin{longtable}{" + alignments + "}\n";
        if (document)
            t.before += caption + "\\\\\n" + heading + "\\endfirsthead\n";
        t.before += heading + "\\endhead\n";
        t.after = "\\end{longtable}\n";
    } else {
        if (document)
            t.before += "\\begin{table}[htbp]\n\\centering\n" + caption + "\n";
        t.before += "\\begin{tabular}{" + alignments + "}\n" + heading;
        t.after = document ? "\\end{tabular}\n\\end{table}\n" : "\\end{tabular}\n";
    }
    t.after += document ? "\\end{document}\n" : "";
    return t;
}

// ---- json ---------------------------------------------------------------------------------------

// The headings need no escape: they hold names of letters, digits and '_', the connectives'
// characters and parentheses, or the symbols' UTF-8.
void add_strings(std::string &out, const std::vector<Heading> &headings, bool shown)
{
    out += '[';
    for (size_t i = 0; i < headings.size(); ++i) {
        out += i > 0 ? ", \"" : "\"";
        out += shown ? headings[i].shown : headings[i].ascii;
        out += '"';
    }
    out += ']';
}

TableText json_text(const TableShape &shape)
{
    TableText t;
    const Heading &formula = shape.headings.back();
    t.before = "{\n  \"formula\": \"" + formula.ascii + "\",\n  \"shown_formula\": \"" +
               formula.shown + "\",\n";
    append_format(t.before, "  \"atom_count\": %d,\n  \"headings\": ", shape.shown_atoms);
    add_strings(t.before, shape.headings, false);
    t.before += ",\n  \"shown_headings\": ";
    add_strings(t.before, shape.headings, true);
    append_format(t.before,
                  ",\n  \"true_rows\": %ld,\n  \"false_rows\": %ld,\n  \"kind\": \"%s\",\n"
                  "  \"rows\": [",
                  shape.counts.true_rows, shape.counts.false_rows,
                  KIND_NAMES[table_kind(shape.counts)]);
    // Each row after the first begins with the comma that parts it from the one before.
    const char *quote = shape.options.marks == MARKS_10 ? "" : "\"";
    t.layout.row = ",\n    [";
    t.layout.first_skip = 1;
    for (size_t i = 0; i < shape.headings.size(); ++i) {
        t.layout.row += i > 0 ? ", " : "";
        t.layout.row += quote;
        add_slot(t.layout);
        t.layout.row += quote;
    }
    t.layout.row += ']';
    t.after = shape.shown_rows > 0 ? "\n  ]\n}\n" : "]\n}\n";
    return t;
}

// ---- The rows -----------------------------------------------------------------------------------

Outcome put(const TableSink &sink, const char *bytes, size_t size)
{
    return size == 0 ? done() : sink.write(sink.context, bytes, size);
}

// Marks are stored a window of MARK_WINDOW bytes at a time: up to MARK_GROUP neighbouring cells
// whose marks lie in one window (eight CSV cells, four of LaTeX) take one store of the window's
// bytes, looked up by the cells' bits in a row, where a store of each mark would cost one store
// a cell. A window holds the layout's own bytes between and after its marks, so that a store
// leaves every byte but the marks as the layout has it, in this row or the next.
enum { MARK_WINDOW = 16, MARK_GROUP = 8 };

struct MarkGroup {
    size_t first;        // the group's first cell, an index into the layout's slots
    size_t cells;        // 1 to MARK_GROUP
    size_t offset;       // of the window in the row: the first cell's slot
    std::string windows; // MARK_WINDOW bytes for each of the 2^cells values of its bits
};

// The cells parted into groups, each window's bytes taken from rows laid out one after another
// (a window may run past its row's end into the rows that follow, when they are short).
std::vector<MarkGroup> mark_groups(const RowLayout &layout, const char marks[2])
{
    std::string rows = layout.row;
    while (rows.size() < layout.row.size() + MARK_WINDOW)
        rows += layout.row;
    std::vector<MarkGroup> groups;
    for (size_t first = 0; first < layout.slots.size();) {
        MarkGroup g{first, 0, layout.slots[first], {}};
        while (g.cells < MARK_GROUP && first + g.cells < layout.slots.size() &&
               layout.slots[first + g.cells] < g.offset + MARK_WINDOW)
            ++g.cells;
        for (unsigned bits = 0; bits < 1u << g.cells; ++bits) {
            std::string window = rows.substr(g.offset, MARK_WINDOW);
            for (size_t k = 0; k < g.cells; ++k)
                window[layout.slots[first + k] - g.offset] = marks[(bits >> k) & 1];
            g.windows += window;
        }
        groups.push_back(g);
        first += g.cells;
    }
    return groups;
}

// The 8 x 8 bit matrix x transposed: bit 8i + j becomes bit 8j + i (Hacker's Delight, 7-3).
uint64_t transposed(uint64_t x)
{
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// The bits of group's cells in each row of the block: bit k of bits[r] is cell k's value in
// row r. Eight rows at a time: byte k of x holds the eight rows of cell k, and its transpose
// holds in byte r the cells of row r.
void group_bits(const MarkGroup &group, const std::vector<int> &columns, const uint64_t *word,
                uint8_t bits[TABLE_BLOCK_ROWS])
{
    for (int octet = 0; octet < TABLE_BLOCK_ROWS / 8; ++octet) {
        uint64_t x = 0;
        for (size_t k = 0; k < group.cells; ++k)
            x |= ((word[columns[group.first + k]] >> (8 * octet)) & 0xFF) << (8 * k);
        x = transposed(x);
        for (int r = 0; r < 8; ++r)
            bits[8 * octet + r] = static_cast<uint8_t>(x >> (8 * r));
    }
}

// Every row the options keep, block by block, each laid out as layout says, into a chunk of rows
// laid out once: only the marks change from row to row, and a full chunk goes to the sink. Rows
// are filled in order, so that a window that runs into the next row is overwritten there.
Outcome write_rows(TruthTable &table, const TableShape &shape, const RowLayout &layout,
                   const TableSink &sink)
{
    const size_t stride = layout.row.size();
    const size_t chunk_rows = std::max<size_t>(1, TABLE_CHUNK_BYTES / stride);
    const std::vector<MarkGroup> groups = mark_groups(layout, shape.marks);
    std::string chunk;
    for (size_t i = 0; i < chunk_rows; ++i)
        chunk += layout.row;
    chunk.append(MARK_WINDOW, ' '); // the room a last row's window may run into
    std::vector<uint8_t> bits(groups.size() * TABLE_BLOCK_ROWS);
    size_t filled = 0;
    size_t skip = layout.first_skip; // left out of the first row written
    const long blocks = table_block_count(table);
    const size_t formula = table.columns.size() - 1;
    for (long block = 0; block < blocks; ++block) {
        compute_table_block(table, shape.options.order, block);
        const uint64_t *word = table.block.data();
        const int count = table_block_rows(table, block);
        uint64_t keep = count == TABLE_BLOCK_ROWS ? ~0ull : (1ull << count) - 1;
        if (shape.options.rows == ROWS_TRUE)
            keep &= word[formula];
        else if (shape.options.rows == ROWS_FALSE)
            keep &= ~word[formula];
        if (keep == 0)
            continue;
        for (size_t g = 0; g < groups.size(); ++g)
            group_bits(groups[g], shape.columns, word, &bits[g * TABLE_BLOCK_ROWS]);
        for (; keep != 0; keep &= keep - 1) {
            const int row = __builtin_ctzll(keep);
            char *const base = &chunk[filled * stride];
            for (size_t g = 0; g < groups.size(); ++g) {
                const MarkGroup &group = groups[g];
                const size_t value = bits[g * TABLE_BLOCK_ROWS + static_cast<size_t>(row)];
                memcpy(base + group.offset, &group.windows[value * MARK_WINDOW], MARK_WINDOW);
            }
            if (++filled == chunk_rows) {
                const Outcome written = put(sink, chunk.data() + skip, filled * stride - skip);
                if (written.failed())
                    return written;
                filled = skip = 0;
            }
        }
    }
    return filled == 0 ? done() : put(sink, chunk.data() + skip, filled * stride - skip);
}

TableShape shape_of(TruthTable &table, const TableOptions &options)
{
    TableShape shape{options, {}, {}, table.atom_count, count_table_rows(table), 0, {'0', '1'}};
    for (int c = 0; c < static_cast<int>(table.columns.size()); ++c) {
        if (column_shown(table, options, c))
            shape.columns.push_back(c);
    }
    for (const int c : shape.columns) {
        Heading h{};
        walk_table_column(table, c, add_token, &h);
        h.width = characters(h.shown);
        shape.headings.push_back(h);
    }
    switch (options.rows) {
    case ROWS_ALL: shape.shown_rows = table_row_count(table); break;
    case ROWS_TRUE: shape.shown_rows = shape.counts.true_rows; break;
    case ROWS_FALSE: shape.shown_rows = shape.counts.false_rows; break;
    }
    shape.marks[0] = truth_mark(options.marks, 0);
    shape.marks[1] = truth_mark(options.marks, 1);
    return shape;
}

TableText text_of(TableFormat format, const TableShape &shape)
{
    switch (format) {
    case TABLE_CSV: return csv_text(shape);
    case TABLE_MD: return md_text(shape);
    case TABLE_TEX: return tex_text(shape);
    case TABLE_JSON: return json_text(shape);
    default: return txt_text(shape);
    }
}

} // namespace

Outcome write_table(TruthTable &table, TableFormat format, const TableOptions &options,
                    const TableSink &sink, TableCounts &counts)
{
    counts = {0, 0};
    if (format == TABLE_FORMAT_NONE || table.columns.empty() ||
        exceeded_table_limit(format, table, options).kind != LIMIT_NONE)
        return failure(OUTCOME_UNSUPPORTED);
    return catch_memory_failure([&] {
        const TableShape shape = shape_of(table, options);
        counts = shape.counts;
        const TableText text = text_of(format, shape);
        Outcome written = put(sink, text.before.data(), text.before.size());
        if (!written.failed())
            written = write_rows(table, shape, text.layout, sink);
        if (!written.failed())
            written = put(sink, text.after.data(), text.after.size());
        return written;
    });
}

char truth_mark(TruthMarks marks, int value)
{
    switch (marks) {
    case MARKS_PN: return value ? TRUTH_MARK_PRAVDA[0] : TRUTH_MARK_NEPRAVDA[0];
    case MARKS_TF: return value ? 'T' : 'F';
    case MARKS_10: break;
    }
    return value ? '1' : '0';
}

bool table_holds_counts(TableFormat format, const TableOptions &options)
{
    return format == TABLE_JSON || (format == TABLE_TEX && options.tex == TEX_DOCUMENT);
}

int table_atom_limit(TableFormat format)
{
    return format == TABLE_FORMAT_NONE ? 0 : TABLE_FORMATS[format].atom_limit;
}

namespace {

// Counts the characters of a heading as the documents show it: a Greek name is one.
void count_shown(void *context, const char *token)
{
    int &characters = *static_cast<int *>(context);
    characters += symbol_of_token(token) != nullptr ? 1 : static_cast<int>(strlen(token));
}

} // namespace

TableLimit exceeded_table_limit(TableFormat format, const TruthTable &table,
                                const TableOptions &options)
{
    const int atom_limit = table_atom_limit(format);
    if (table.atom_count > atom_limit)
        return {LIMIT_ATOMS, table.atom_count, atom_limit};
    if (format != TABLE_TEX)
        return {LIMIT_NONE, 0, 0};
    int shown = 0, characters = 0;
    for (int c = 0; c < static_cast<int>(table.columns.size()); ++c) {
        if (column_shown(table, options, c)) {
            ++shown;
            characters += 1; // the room beside the column
            walk_table_column(table, c, count_shown, &characters);
        }
    }
    if (shown > TEX_COLUMN_LIMIT)
        return {LIMIT_COLUMNS, shown, TEX_COLUMN_LIMIT};
    if (characters > TEX_HEADING_LIMIT)
        return {LIMIT_HEADINGS, characters, TEX_HEADING_LIMIT};
    return {LIMIT_NONE, 0, 0};
}

TableFormat table_format_named(const char *name)
{
    for (int f = TABLE_TXT; f <= TABLE_JSON; ++f) {
        if (ascii_casecmp(name, TABLE_FORMATS[f].name) == 0)
            return static_cast<TableFormat>(f);
    }
    return TABLE_FORMAT_NONE;
}

TableFormat table_format_of_path(const char *path)
{
    const char *dot = file_extension(path);
    if (dot == nullptr)
        return TABLE_FORMAT_NONE;
    for (int f = TABLE_TXT; f <= TABLE_JSON; ++f) {
        if (ascii_casecmp(dot, TABLE_FORMATS[f].extension) == 0)
            return static_cast<TableFormat>(f);
    }
    return TABLE_FORMAT_NONE;
}

const char *table_format_name(TableFormat format)
{
    return format == TABLE_FORMAT_NONE ? "" : TABLE_FORMATS[format].name;
}

std::string table_format_names()
{
    return "txt, csv, md, tex or json";
}

namespace {

struct OptionName {
    char name[12];
    int value;
};

const OptionName ORDER_NAMES[] = {{"true-first", ORDER_TRUE_FIRST},
                                  {"false-first", ORDER_FALSE_FIRST}};
const OptionName MARKS_NAMES[] = {{"10", MARKS_10}, {"PN", MARKS_PN}, {"TF", MARKS_TF}};
const OptionName COLUMNS_NAMES[] = {{"all", COLUMNS_ALL}, {"atoms", COLUMNS_ATOMS}};
const OptionName ROWS_NAMES[] = {{"all", ROWS_ALL}, {"true", ROWS_TRUE}, {"false", ROWS_FALSE}};

template <size_t N, typename Value>
bool option_named(const OptionName (&names)[N], const char *name, Value &value)
{
    for (const OptionName &o : names) {
        if (ascii_casecmp(name, o.name) == 0) {
            value = static_cast<Value>(o.value);
            return true;
        }
    }
    return false;
}

} // namespace

bool table_order_named(const char *name, RowOrder &order)
{
    return option_named(ORDER_NAMES, name, order);
}

bool truth_marks_named(const char *name, TruthMarks &marks)
{
    return option_named(MARKS_NAMES, name, marks);
}

bool table_columns_named(const char *name, TableColumns &columns)
{
    return option_named(COLUMNS_NAMES, name, columns);
}

bool table_rows_named(const char *name, TableRows &rows)
{
    return option_named(ROWS_NAMES, name, rows);
}

bool table_column_shown(const TruthTable &table, const TableOptions &options, int column)
{
    return column_shown(table, options, column);
}

void shown_table_headings(const TruthTable &table, std::vector<std::string> &headings)
{
    // Each column's text is its operands' between its parentheses and its connective, as
    // walk_table_column gives it token by token: made from theirs, which come before it.
    headings.assign(table.columns.size(), std::string());
    for (size_t c = 0; c < table.columns.size(); ++c) {
        const TableColumn &column = table.columns[c];
        Heading heading{};
        if (static_cast<int>(c) < table.atom_count) {
            add_token(&heading, table.atoms[column.code - 1]);
            headings[c] = heading.shown;
            continue;
        }
        add_token(&heading, connective_text(column.code));
        std::string &out = headings[c];
        out = "(";
        if (column.left >= 0)
            out += headings[static_cast<size_t>(column.left)];
        out += heading.shown;
        out += headings[static_cast<size_t>(column.right)];
        out += ")";
    }
}
