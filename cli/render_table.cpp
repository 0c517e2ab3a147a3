// The truth table written as the pictures are: refused whole when it is beyond its format, else
// streamed a chunk of rows at a time into standard output or the file's replacement.
#include "cli/render_table.h"

#include <cstdio>
#include <string>

#include "cli/trouble.h"
#include "files/picture_file.h"
#include "model/truth_table.h"
#include "words/words.h"

// What could not be done when the table of path (null: standard output) failed.
static std::string writing(const char *path)
{
    return path == nullptr ? std::string(CANNOT_WRITE_STANDARD_OUTPUT)
                           : message(CANNOT_WRITE_FORMAT, path);
}

static Outcome write_to_stream(void *context, const char *bytes, size_t size)
{
    return fwrite(bytes, 1, size, static_cast<FILE *>(context)) == size ? done()
                                                                         : write_failure();
}

// What the stream writer of a file needs: the table, how, and where its counts go.
struct TableStream {
    TruthTable &table;
    const TableRequest &request;
    TableCounts &counts;
};

static Outcome write_table_stream(FILE *file, void *context)
{
    TableStream &stream = *static_cast<TableStream *>(context);
    return write_table(stream.table, stream.request.format, stream.request.options,
                       TableSink{write_to_stream, file}, stream.counts);
}

// The refusal of a table beyond its format's limit, said; EXIT_TROUBLE. EXIT_VALID when it is
// within them.
static int check_table_limit(const TruthTable &table, const TableRequest &request)
{
    const TableLimit limit = exceeded_table_limit(request.format, table, request.options);
    const char *format = table_format_name(request.format);
    switch (limit.kind) {
    case LIMIT_NONE: break;
    case LIMIT_ATOMS:
        return trouble(message(TABLE_ATOMS_BEYOND_FORMAT, limit.count, format, limit.limit));
    case LIMIT_COLUMNS:
        return trouble(message(TABLE_COLUMNS_BEYOND_FORMAT, limit.count, format, limit.limit));
    case LIMIT_HEADINGS:
        return trouble(message(TABLE_HEADINGS_BEYOND_FORMAT, limit.count, format, limit.limit));
    }
    return EXIT_VALID;
}

int prepare_tree_table(FileReplacement &replacement, const char *path, const SyntaxTree &tree,
                       const TableRequest &request, TableCounts &counts)
{
    replacement.temporary[0] = '\0'; // nothing waits until a table is prepared
    counts = {0, 0};
    TruthTable table{};
    if (make_truth_table(tree, table) != 0)
        return trouble(failure(OUTCOME_NO_MEMORY), writing(path));
    if (check_table_limit(table, request) != EXIT_VALID)
        return EXIT_TROUBLE;
    Outcome written;
    if (path == nullptr) {
        written = write_table(table, request.format, request.options,
                              TableSink{write_to_stream, stdout}, counts);
        if (!written.failed() && fflush(stdout) != 0)
            written = write_failure();
    } else {
        TableStream stream{table, request, counts};
        written = prepare_picture_stream(replacement, path, 0, write_table_stream, &stream);
    }
    return written.failed() ? trouble(written, writing(path)) : EXIT_VALID;
}

int commit_tree_table(FileReplacement &replacement, const char *path)
{
    const Outcome committed = commit_replacement(replacement);
    return committed.failed() ? trouble(committed, writing(path)) : EXIT_VALID;
}

void report_table_counts(const TableRequest &request, const TableCounts &counts)
{
    if (table_holds_counts(request.format, request.options))
        return;
    const TruthMarks marks = request.options.marks;
    const char one[] = {truth_mark(marks, 1), '\0'}, zero[] = {truth_mark(marks, 0), '\0'};
    fprintf(stderr, TABLE_COUNTS_FORMAT, one, counts.true_rows, zero, counts.false_rows,
            proposition_kind_word(table_kind(counts)));
    fputc('\n', stderr);
}
