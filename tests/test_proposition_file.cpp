// The proposition file on real files: what a load reads, what a save writes, failed writes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/proposition_file.h"
#include "tests/outcome_text.h"
#include "tests/scratch_folder.h"

namespace {

class PropositionFile : public InScratchFolder<> {
protected:
    int entries() const { return static_cast<int>(folder_entries(dir_).size()); }
};

std::string octal(mode_t mode)
{
    char text[8];
    snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

struct LoadCase {
    const char *name;
    std::string contents;
    std::string expected; // the text after the load, which starts as "previous"
    LineCutKind cut;      // what the load says it left out
    int nul_position;     // of LINE_CUT_AT_NUL
};

TEST_F(PropositionFile, LoadsTheFirstLineByTheFileRulesAndSaysWhatItLeftOut)
{
    const std::string l508(508, 'a'), l509(509, 'b');
    const std::string BOM = "\xEF\xBB\xBF";
    const LoadCase cases[] = {
        {"one line", "a & (b | !c)\n", "a & (b | !c)", LINE_WHOLE, 0},
        {"no newline at the end", "a&b", "a&b", LINE_WHOLE, 0},
        {"empty first line", "\nx&y\n", "", LINE_WHOLE, 0},
        {"empty file keeps the previous text", "", "previous", LINE_WHOLE, 0},
        {"508 characters and the newline", l508 + "\n", l508, LINE_WHOLE, 0},
        {"509 characters and the newline, not reached", l509 + "\n", l509, LINE_WHOLE, 0},
        {"509 characters at the end of the file", l509, l509, LINE_WHOLE, 0},
        {"a longer line is cut at 509", l509 + "cdef\n", l509, LINE_CUT_AT_LENGTH, 0},
        {"one character more at the end of the file", l509 + "c", l509, LINE_CUT_AT_LENGTH, 0},
        {"several lines: only the first", "a&b\nc|d\ne\n", "a&b", LINE_WHOLE, 0},
        {"CR LF line end", "a|b\r\n", "a|b", LINE_WHOLE, 0},
        {"508 characters and CR LF: the bound falls between the two", l508 + "\r\n", l508,
         LINE_WHOLE, 0},
        {"509 characters and CR LF", l509 + "\r\n", l509, LINE_WHOLE, 0},
        {"509 characters and a CR that ends no line", l509 + "\rx\n", l509, LINE_CUT_AT_LENGTH,
         0},
        {"508 characters, a CR and more", l508 + "\rxy\n", l508 + "\r", LINE_CUT_AT_LENGTH, 0},
        {"CR LF on an empty first line", "\r\nz\n", "", LINE_WHOLE, 0},
        {"a CR not before the newline stays", "a\rb\n", "a\rb", LINE_WHOLE, 0},
        {"a NUL byte ends the text", std::string("a&b\0c|d\n", 8), "a&b", LINE_CUT_AT_NUL, 3},
        {"a NUL byte first", std::string("\0a\n", 3), "", LINE_CUT_AT_NUL, 0},
        {"a NUL byte before the bound of a longer line", "a" + std::string(1, '\0') + l509,
         "a", LINE_CUT_AT_NUL, 1},
        {"a NUL byte past the bound is past the line read", l509 + std::string(1, '\0') + "\n",
         l509, LINE_CUT_AT_LENGTH, 0},
        // A UTF-8 byte-order mark at the start is no part of the line, as a line end is not.
        {"a byte-order mark first", BOM + "a & b\r\n", "a & b", LINE_WHOLE, 0},
        {"a byte-order mark and 509 characters", BOM + l509 + "\n", l509, LINE_WHOLE, 0},
        {"a byte-order mark and a longer line", BOM + l509 + "c\n", l509, LINE_CUT_AT_LENGTH,
         0},
        {"a byte-order mark and a NUL byte", BOM + std::string("a\0b\n", 4), "a",
         LINE_CUT_AT_NUL, 1},
        {"a byte-order mark and an empty line", BOM + "\nx\n", "", LINE_WHOLE, 0},
        {"a byte-order mark alone keeps the previous text", BOM, "previous", LINE_WHOLE, 0},
        {"half a mark stays", "\xEF\xBB\n", "\xEF\xBB", LINE_WHOLE, 0},
        {"a mark after the first byte stays", "a" + BOM + "\n", "a" + BOM, LINE_WHOLE, 0},
        {"only the first mark is skipped", BOM + BOM + "\n", BOM, LINE_WHOLE, 0},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        put("p.vrn", c.contents);
        char text[512];
        strcpy(text, "previous");
        LineCut cut{LINE_CUT_AT_NUL, -1};
        EXPECT_EQ(outcome_text(read_proposition_file(path("p.vrn").c_str(), text, &cut)), "done");
        EXPECT_EQ(std::string(text), c.expected);
        EXPECT_EQ(cut.kind, c.cut);
        if (c.cut == LINE_CUT_AT_NUL) {
            EXPECT_EQ(cut.position, c.nul_position);
        }
    }
}

TEST_F(PropositionFile, LoadFailuresLeaveTheTextAlone)
{
    mkdir(path("folder.vrn").c_str(), 0755);
    const struct {
        std::string file;
        const char *result;
    } cases[] = {
        {path("missing.vrn"), "cannot read: No such file or directory"},
        {path("no-such-folder/p.vrn"), "cannot read: No such file or directory"},
        {path("folder.vrn"), "cannot read: Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        char text[512];
        strcpy(text, "kept");
        EXPECT_EQ(outcome_text(read_proposition_file(c.file.c_str(), text)), c.result);
        EXPECT_STREQ(text, "kept");
    }
}

TEST_F(PropositionFile, SavesOneLineAndANewline)
{
    EXPECT_FALSE(write_proposition_file(path("p.vrn").c_str(), "a & (b | !c)").failed());
    EXPECT_EQ(get("p.vrn"), "a & (b | !c)\n");
    EXPECT_FALSE(write_proposition_file(path("empty.vrn").c_str(), "").failed());
    EXPECT_EQ(get("empty.vrn"), "\n");
    EXPECT_EQ(entries(), 2) << "no temporary file is left behind";
}

// The umask is the process's own: each case sets it and puts the old one back.
TEST_F(PropositionFile, SaveReplacesAnExistingFileAndKeepsItsMode)
{
    const struct {
        mode_t mode;
        mode_t umask;
    } cases[] = {{0640, 022}, {0664, 077}, {0600, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE("mode " + octal(c.mode) + ", umask " + octal(c.umask));
        put("p.vrn", "old text that is longer than the new one\n");
        chmod(path("p.vrn").c_str(), c.mode);
        const mode_t old = umask(c.umask);
        EXPECT_FALSE(write_proposition_file(path("p.vrn").c_str(), "a").failed());
        umask(old);
        EXPECT_EQ(get("p.vrn"), "a\n");
        struct stat info;
        ASSERT_EQ(stat(path("p.vrn").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_EQ(entries(), 1);
    }
}

TEST_F(PropositionFile, ANewFileGetsTheUsualMode)
{
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const auto &c : cases) {
        SCOPED_TRACE("umask " + octal(c.umask));
        unlink(path("new.vrn").c_str());
        const mode_t old = umask(c.umask);
        EXPECT_FALSE(write_proposition_file(path("new.vrn").c_str(), "a").failed());
        umask(old);
        struct stat info;
        ASSERT_EQ(stat(path("new.vrn").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
}

TEST_F(PropositionFile, SaveFailuresAreReported)
{
    mkdir(path("folder.vrn").c_str(), 0755);
    const struct {
        std::string file;
        const char *result;
    } cases[] = {
        {path("no-such-folder/p.vrn"), "cannot write: No such file or directory"},
        {path("folder.vrn"), "cannot write: Is a directory"},
        {path(std::string(256, 'n')), "cannot write: File name too long"},
        // A device that is always full: the write fails, and the device is neither replaced
        // nor removed.
        {"/dev/full", "cannot write: No space left on device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(outcome_text(write_proposition_file(c.file.c_str(), "a & b")), c.result);
    }
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(PropositionFile, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    put("p.vrn", "old\n");
    // A file size limit makes the write fail after a few bytes, as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved, limit;
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const Outcome result =
        write_proposition_file(path("p.vrn").c_str(), std::string(509, 'x').c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(outcome_text(result), "cannot write: File too large");
    EXPECT_EQ(get("p.vrn"), "old\n");
    EXPECT_EQ(entries(), 1) << "the half-written temporary file is removed";
}

} // namespace
