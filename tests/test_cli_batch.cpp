// vorn-render's batch: pictures named after their files, reports by name, checks before writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/test_cli_process.h"

namespace {

const char GOOD[] = "a & (b | !c)\n";
const char REFUSED[] = "a & (b |\n";
// What a batch says of the file bad.vrn holding REFUSED.
const std::string BAD_REPORT = "vorn-render: 'bad.vrn': Validator: Chyba je pri 5. znaku vyroku.\n"
                               "a & (b |\n"
                               "    ^\n"
                               "Tato zatvorka tu nema svoju dvojicu.\n";

class Batch : public FolderTest {
protected:
    CliRun run(const std::vector<std::string> &args) const { return run_cli(args, dir_); }
    void folder(const std::string &name) const { ASSERT_EQ(mkdir(path(name).c_str(), 0755), 0); }
};

TEST_F(Batch, EachFileGetsItsPictureBesideItNamedWithTheFormatsExtension)
{
    folder("sub");
    write_file(path("p.vrn"), GOOD);
    write_file(path("sub/q.vrn"), "alfa|beta\n");
    write_file(path("notes"), "x1 & x2\n");
    write_file(path("a.b.vrn"), "!a\n");
    const struct {
        const char *format;
        std::string starts;
    } formats[] = {{"bmp", "BM"},      {"svg", "<?xml"},   {"pdf", "%PDF-"},
                   {"png", "\x89PNG"}, {"dot", "digraph"}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.format);
        const std::string ext = std::string(".") + f.format;
        const CliRun r =
            run({"--format", f.format, "-f", "p.vrn", "-f", "sub/q.vrn", "-f", "notes", "-f",
                 "a.b.vrn"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "p" + ext + "\nsub/q" + ext + "\nnotes" + ext + "\na.b" + ext + "\n");
        for (const std::string &picture : {"p" + ext, "sub/q" + ext, "notes" + ext, "a.b" + ext})
            EXPECT_EQ(read_file(path(picture)).substr(0, f.starts.size()), f.starts) << picture;
    }
}

TEST_F(Batch, OutDirTakesEveryPictureAndOneFileMakesABatchToo)
{
    folder("in");
    folder("out");
    write_file(path("in/p.vrn"), GOOD);
    write_file(path("q.vrn"), GOOD);
    CliRun r = run({"--format", "svg", "--out-dir", "out", "-f", "in/p.vrn", "-f", "q.vrn"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/p.svg\nout/q.svg\n");
    EXPECT_EQ(folder_entries(path("out")), (std::vector<std::string>{"p.svg", "q.svg"}));
    EXPECT_EQ(folder_entries(path("in")), std::vector<std::string>{"p.vrn"});
    // A folder's closing slash adds no second one.
    r = run({"--format", "png", "--scale", "2", "--out-dir", "out/", "-f", "q.vrn"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/q.png\n");
    EXPECT_EQ(read_file(path("out/q.png")).substr(0, 4), "\x89PNG");
}

TEST_F(Batch, RefusedUnreadableAndCutFilesAreReportedAndTheOthersWritten)
{
    folder("folder.vrn");
    write_file(path("good.vrn"), GOOD);
    write_file(path("bad.vrn"), REFUSED);
    write_file(path("also.vrn"), "b\n");
    std::string pairs;
    for (int i = 0; i < 300; ++i)
        pairs += "a&";
    write_file(path("long.vrn"), pairs + "\n"); // cut at 509 characters, after an atom
    write_file(path("nul.vrn"), std::string("a\0&\n", 4));
    const struct {
        std::vector<std::string> files;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"good.vrn", "bad.vrn", "also.vrn"}, 1, "good.dot\nalso.dot\n", BAD_REPORT},
        {{"missing.vrn", "good.vrn"}, 2, "good.dot\n",
         "vorn-render: cannot read 'missing.vrn': No such file or directory\n"},
        {{"bad.vrn", "folder.vrn", "also.vrn"}, 2, "also.dot\n",
         BAD_REPORT + "vorn-render: cannot read 'folder.vrn': Is a directory\n"},
        // What the load rules leave out is said of each file, and the rest is drawn.
        {{"long.vrn", "nul.vrn", "good.vrn"}, 0, "long.dot\nnul.dot\ngood.dot\n",
         "vorn-render: 'long.vrn': only the first 509 characters are read\n"
         "vorn-render: 'nul.vrn': the line ends at a NUL byte at character 2\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files[0] + ", " + c.files[1]);
        std::vector<std::string> args = {"--format", "dot"};
        for (const std::string &f : c.files)
            args.insert(args.end(), {"-f", f});
        const CliRun r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(file_exists(path("bad.dot")));
        for (const char *picture : {"good.dot", "also.dot", "long.dot", "nul.dot"})
            unlink(path(picture).c_str());
    }
}

TEST_F(Batch, APictureThatCannotBeWrittenIsReportedAndTheOthersWritten)
{
    write_file(path("p.vrn"), GOOD);
    write_file(path("q.vrn"), GOOD);
    folder("p.svg"); // in the way of p's picture
    const CliRun r = run({"--format", "svg", "-f", "p.vrn", "-f", "q.vrn"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "q.svg\n");
    EXPECT_EQ(r.err, "vorn-render: cannot write 'p.svg': Is a directory\n");
    EXPECT_TRUE(folder_entries(path("p.svg")).empty());
}

// Checked before anything is read or written: the folder, and two pictures on one file. A file
// that exists is known by its identity, whatever it is called: a link or a hard link to a
// proposition file is that file.
TEST_F(Batch, AMissingFolderOrTwoPicturesOfOneNameWriteNothing)
{
    folder("a");
    folder("b");
    write_file(path("a/p.vrn"), GOOD);
    write_file(path("b/p.vrn"), GOOD);
    write_file(path("p.svg"), GOOD); // a proposition file whose name a picture would take
    write_file(path("plain"), "x");
    write_file(path("hard.vrn"), GOOD);
    ASSERT_EQ(link(path("a/p.vrn").c_str(), path("hard.svg").c_str()), 0);
    write_file(path("soft.vrn"), GOOD);
    ASSERT_EQ(symlink("b/p.vrn", path("soft.svg").c_str()), 0);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--out-dir", "none", "-f", "a/p.vrn", "-f", "b/p.vrn"},
         "vorn-render: no folder 'none' to write the pictures to\n"},
        {{"--out-dir", "plain", "-f", "a/p.vrn"},
         "vorn-render: no folder 'plain' to write the pictures to\n"},
        {{"--out-dir", ".", "-f", "a/p.vrn", "-f", "b/p.vrn"},
         "vorn-render: the pictures of 'a/p.vrn' and 'b/p.vrn' would both be './p.svg'\n"},
        {{"-f", "a/p.vrn", "-f", "a/../a/p.vrn"},
         "vorn-render: the pictures of 'a/p.vrn' and 'a/../a/p.vrn' would both be "
         "'a/../a/p.svg'\n"},
        {{"--out-dir", "a", "-f", "b/p.vrn", "-f", "a/p.vrn"},
         "vorn-render: the pictures of 'b/p.vrn' and 'a/p.vrn' would both be 'a/p.svg'\n"},
        {{"-f", "a/p.vrn", "-f", "p.svg"},
         "vorn-render: the picture of 'p.svg' would replace the proposition file 'p.svg'\n"},
        {{"-f", "a/p.vrn", "-f", "hard.vrn"},
         "vorn-render: the picture of 'hard.vrn' would replace the proposition file 'a/p.vrn'\n"},
        {{"-f", "soft.vrn", "-f", "b/p.vrn"},
         "vorn-render: the picture of 'soft.vrn' would replace the proposition file 'b/p.vrn'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--format", "svg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(folder_entries(path("a")), std::vector<std::string>{"p.vrn"});
        EXPECT_EQ(folder_entries(path("b")), std::vector<std::string>{"p.vrn"});
        EXPECT_EQ(read_file(path("p.svg")), GOOD);
        EXPECT_EQ(read_file(path("hard.svg")), GOOD);
    }
}

} // namespace
