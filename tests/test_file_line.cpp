// The file-line rule as a pure function: what it takes of a file's first bytes, what it says it
// left out, and that the start it asks of a reader is enough to decide every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/file_line.h"

namespace {

FileLine line_of(const std::string &bytes, bool whole = true)
{
    return file_line(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), whole);
}

const std::string BOM = "\xEF\xBB\xBF";

struct LineCase {
    const char *name;
    std::string start; // the bytes handed in
    bool whole;        // they are the whole file
    bool empty;
    std::string text;
    LineCutKind cut;
    int nul_position;
    bool other_lines;
};

TEST(FileLine, TakesTheFirstLineAndSaysWhatItLeftOutAndWhatFollows)
{
    const std::string l509(509, 'b');
    const LineCase cases[] = {
        {"an empty file", "", true, true, "", LINE_WHOLE, 0, false},
        {"the mark alone", BOM, true, true, "", LINE_WHOLE, 0, false},
        {"an empty line is a text", "\n", true, false, "", LINE_WHOLE, 0, false},
        {"one line", "a&b\n", true, false, "a&b", LINE_WHOLE, 0, false},
        {"a second line", "a&b\nc\n", true, false, "a&b", LINE_WHOLE, 0, true},
        {"only line ends after it", "a&b\n\r\n\n", true, false, "a&b", LINE_WHOLE, 0, false},
        {"a start that ends at its LF: more may follow", "a&b\n", false, false, "a&b",
         LINE_WHOLE, 0, true},
        {"a file without a line end has no other line", "a&b", true, false, "a&b", LINE_WHOLE,
         0, false},
        {"CR LF", BOM + "a|b\r\nz", true, false, "a|b", LINE_WHOLE, 0, true},
        {"a CR at the end of the file stays", "a\r", true, false, "a\r", LINE_WHOLE, 0, false},
        {"half a mark is text", "\xEF\xBB" "a", true, false, "\xEF\xBB" "a", LINE_WHOLE, 0,
         false},
        {"a NUL ends the text", std::string("a&\0b\nc", 6), true, false, "a&", LINE_CUT_AT_NUL,
         2, true},
        {"509 characters and CR LF are whole", l509 + "\r\n", true, false, l509, LINE_WHOLE, 0,
         false},
        {"509 characters and a CR that ends no line", l509 + "\rX", true, false, l509,
         LINE_CUT_AT_LENGTH, 0, false},
        {"a longer line from a start of the file", std::string(FILE_START_SIZE, 'c'), false,
         false, std::string(509, 'c'), LINE_CUT_AT_LENGTH, 0, false},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FileLine line = line_of(c.start, c.whole);
        EXPECT_EQ(line.empty, c.empty);
        EXPECT_EQ(std::string(line.text), c.text);
        EXPECT_EQ(line.cut.kind, c.cut);
        if (c.cut == LINE_CUT_AT_NUL) {
            EXPECT_EQ(line.cut.position, c.nul_position);
        }
        EXPECT_EQ(line.other_lines, c.other_lines);
    }
}

// A reader hands in FILE_START_SIZE bytes, or fewer when it stops at the first LF: every line
// near the bound, with and without a mark, a CR LF or a NUL around it, is decided alike from
// that start and from the whole file.
TEST(FileLine, TheStartThatAReaderHandsInDecidesTheLineAsTheWholeFileDoes)
{
    const std::string endings[] = {"",      "\n",      "\r\n",       "\r",
                                   "\rX\n", "X\r\n", std::string("\0\n", 2), "\n\nmore\n"};
    for (const std::string &mark : {std::string(), BOM}) {
        for (size_t length = 500; length <= 515; ++length) {
            for (const std::string &end : endings) {
                const std::string file = mark + std::string(length, 'a') + end;
                const size_t lf = file.find('\n');
                const size_t taken =
                    std::min<size_t>(FILE_START_SIZE, lf == std::string::npos ? file.size() : lf + 1);
                const bool all = taken == file.size();
                const FileLine whole = line_of(file, true);
                const FileLine start = line_of(file.substr(0, taken), all);
                SCOPED_TRACE(std::to_string(mark.size()) + " " + std::to_string(length) + " " +
                             std::to_string(end.size()));
                EXPECT_EQ(start.empty, whole.empty);
                EXPECT_STREQ(start.text, whole.text);
                EXPECT_EQ(start.cut.kind, whole.cut.kind);
                EXPECT_EQ(start.cut.position, whole.cut.position);
            }
        }
    }
}

} // namespace
