// vorn-render's truth table: a proposition's table in one of its five formats, to standard output
// or through the safe replacement of a file, with the counts where the format holds them not.
#pragma once

#include "files/replace_file.h"
#include "model/syntax_tree.h"
#include "writers/table_writer.h"

struct TableRequest {
    TableFormat format;
    TableOptions options;
};

// Writes the table of tree either to standard output when path is null, or into replacement of
// path, where it waits, complete, for commit_tree_table or cancel_replacement
// (files/replace_file.h); counts receives the rows of each value. A table beyond its format's
// limits is refused before anything is written. EXIT_VALID, or EXIT_TROUBLE once it has said
// why; then nothing waits and nothing half-written is left at path.
int prepare_tree_table(FileReplacement &replacement, const char *path, const SyntaxTree &tree,
                       const TableRequest &request, TableCounts &counts);
// The prepared table takes the place of path. EXIT_VALID, or EXIT_TROUBLE once it has said why.
int commit_tree_table(FileReplacement &replacement, const char *path);
// The counts of the rows of each value and the kind, a line of standard error, unless the
// format holds them itself (a JSON field, the TeX document's caption).
void report_table_counts(const TableRequest &request, const TableCounts &counts);
