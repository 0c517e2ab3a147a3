// The truth table with its allocations failed one at a time: the first, then the second, ...
// until the table is made and written; every failure is reported as such and loses nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "model/parser.h"
#include "writers/table_writer.h"

namespace {

// The allocations left before the one that fails; -1 while none is to fail.
long allocations_left = -1;

} // namespace

void *operator new(size_t size)
{
    if (allocations_left == 0) {
        allocations_left = -1;
        throw std::bad_alloc();
    }
    if (allocations_left > 0)
        --allocations_left;
    if (void *block = malloc(size > 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    free(block);
}

void operator delete(void *block, size_t) noexcept
{
    free(block);
}

namespace {

// Appends within the room reserved before the failures are armed, so that the sink allocates
// nothing itself.
Outcome keep(void *context, const char *bytes, size_t size)
{
    std::string &out = *static_cast<std::string *>(context);
    if (out.size() + size > out.capacity())
        return failure(OUTCOME_CANNOT_WRITE);
    out.append(bytes, size);
    return done();
}

TEST(TableMemory, EachFailedAllocationIsReportedUntilTheTableIsWhole)
{
    const char *const text = "(alfa | !b) & (c_1 | (alfa | !b)) & !!d";
    SyntaxTree tree{};
    ASSERT_EQ(validate_proposition(text, tree), 0);
    for (int f = TABLE_TXT; f <= TABLE_JSON; ++f) {
        const TableFormat format = static_cast<TableFormat>(f);
        SCOPED_TRACE(table_format_name(format));
        std::string whole;
        whole.reserve(1 << 20);
        TruthTable table{};
        TableCounts counts;
        ASSERT_EQ(make_truth_table(tree, table), 0);
        ASSERT_FALSE(write_table(table, format, {}, TableSink{keep, &whole}, counts).failed());
        int failures = 0;
        for (long n = 0;; ++n) {
            ASSERT_LT(n, 10000) << "the table is never whole";
            std::string out;
            out.reserve(1 << 20);
            TruthTable faulty{};
            allocations_left = n;
            if (make_truth_table(tree, faulty) != 0) {
                allocations_left = -1;
                EXPECT_TRUE(faulty.columns.empty());
                ++failures;
                continue;
            }
            ASSERT_NE(allocations_left, -1) << "a failed allocation went unreported";
            const Outcome written = write_table(faulty, format, {}, TableSink{keep, &out}, counts);
            const bool failed_here = allocations_left == -1;
            allocations_left = -1;
            if (written.failed()) {
                EXPECT_EQ(written.kind, OUTCOME_NO_MEMORY);
                EXPECT_TRUE(failed_here);
                ++failures;
                continue;
            }
            EXPECT_FALSE(failed_here) << "a failed allocation went unreported";
            EXPECT_EQ(out, whole);
            break;
        }
        EXPECT_GT(failures, 5);
    }
    release_tree(tree);
}

} // namespace
