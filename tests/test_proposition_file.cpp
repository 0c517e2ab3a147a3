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
#include "tests/file_fixture.h"

namespace {

class PropositionFile : public FileTest {
protected:
    int entries() const
    {
        int count = 0;
        DIR *d = opendir(dir.c_str());
        while (dirent *e = readdir(d))
            count += e->d_name[0] != '.';
        closedir(d);
        return count;
    }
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
};

TEST_F(PropositionFile, LoadsTheFirstLineByTheFileRules)
{
    const std::string l508(508, 'a'), l509(509, 'b');
    const LoadCase cases[] = {
        {"one line", "a & (b | !c)\n", "a & (b | !c)"},
        {"no newline at the end", "a&b", "a&b"},
        {"empty first line", "\nx&y\n", ""},
        {"empty file keeps the previous text", "", "previous"},
        {"508 characters and the newline", l508 + "\n", l508},
        {"509 characters, newline not reached", l509 + "\n", l509},
        {"a longer line is cut at 509", l509 + "cdef\n", l509},
        {"several lines: only the first", "a&b\nc|d\ne\n", "a&b"},
        {"CR LF line end", "a|b\r\n", "a|b"},
        {"508 characters and CR LF: the bound falls between the two", l508 + "\r\n", l508},
        {"509 characters and CR LF", l509 + "\r\n", l509},
        {"CR LF on an empty first line", "\r\nz\n", ""},
        {"a CR not before the newline stays", "a\rb\n", "a\rb"},
        {"a NUL byte ends the text", std::string("a&b\0c|d\n", 8), "a&b"},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        put("p.vrn", c.contents);
        char text[512];
        strcpy(text, "previous");
        EXPECT_EQ(read_proposition_file(path("p.vrn").c_str(), text), FILE_OK);
        EXPECT_EQ(std::string(text), c.expected);
    }
}

TEST_F(PropositionFile, LoadFailuresLeaveTheTextAlone)
{
    mkdir(path("folder.vrn").c_str(), 0755);
    const struct {
        std::string file;
        int result;
    } cases[] = {
        {path("missing.vrn"), FILE_CANNOT_OPEN},
        {path("no-such-folder/p.vrn"), FILE_CANNOT_OPEN},
        {path("folder.vrn"), FILE_CANNOT_READ},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        char text[512];
        strcpy(text, "kept");
        EXPECT_EQ(read_proposition_file(c.file.c_str(), text), c.result);
        EXPECT_STREQ(text, "kept");
    }
}

TEST_F(PropositionFile, SavesOneLineAndANewline)
{
    EXPECT_EQ(write_proposition_file(path("p.vrn").c_str(), "a & (b | !c)"), FILE_OK);
    EXPECT_EQ(get("p.vrn"), "a & (b | !c)\n");
    EXPECT_EQ(write_proposition_file(path("empty.vrn").c_str(), ""), FILE_OK);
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
        EXPECT_EQ(write_proposition_file(path("p.vrn").c_str(), "a"), FILE_OK);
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
        EXPECT_EQ(write_proposition_file(path("new.vrn").c_str(), "a"), FILE_OK);
        umask(old);
        struct stat info;
        ASSERT_EQ(stat(path("new.vrn").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
}

TEST_F(PropositionFile, SaveFailuresAreReported)
{
    mkdir(path("folder.vrn").c_str(), 0755);
    EXPECT_EQ(write_proposition_file(path("no-such-folder/p.vrn").c_str(), "a"), FILE_CANNOT_OPEN);
    EXPECT_EQ(write_proposition_file(path("folder.vrn").c_str(), "a"), FILE_CANNOT_OPEN);
    // A device that is always full: the write fails, and the device is neither replaced nor removed.
    EXPECT_EQ(write_proposition_file("/dev/full", "a & b"), FILE_CANNOT_WRITE);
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
    int result = write_proposition_file(path("p.vrn").c_str(), std::string(509, 'x').c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(result, FILE_CANNOT_WRITE);
    EXPECT_EQ(get("p.vrn"), "old\n");
    EXPECT_EQ(entries(), 1) << "the half-written temporary file is removed";
}

} // namespace
