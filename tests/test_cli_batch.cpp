// vorn-render's batch: pictures named after their files, reports by name, checks before writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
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

// Checked before anything is read or written: the folder (its reason given), and two pictures on
// one file. A file that exists is known by its identity, whatever it is called: a link or a hard
// link to a proposition file is that file.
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
         "vorn-render: cannot write the pictures into 'none': No such file or directory\n"},
        {{"--out-dir", "plain", "-f", "a/p.vrn"},
         "vorn-render: cannot write the pictures into 'plain': Not a directory\n"},
        {{"--out-dir", ".", "-f", "a/p.vrn", "-f", "b/p.vrn"},
         "vorn-render: the pictures of 'a/p.vrn' and 'b/p.vrn' would both be './p.svg'\n"},
        {{"-f", "a/p.vrn", "-f", "a/../a/p.vrn"},
         "vorn-render: 'a/p.vrn' and 'a/../a/p.vrn' are one proposition file, given twice\n"},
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

// Where a picture goes is its folder as the system resolves it, and its name: a bare name and
// the current folder spelled out (./, the absolute path, a link to it) are one destination
// whether or not a picture is there yet, and one proposition file named twice is refused as
// such. Nothing is read or written then.
TEST_F(Batch, OneDestinationOrOneFileGivenTwiceIsRefusedBeforeAnythingIsWritten)
{
    folder("b1");
    write_file(path("p.vrn"), "a&b\n");
    write_file(path("p.txt"), "x|y\n");
    write_file(path("b1/p.vrn"), GOOD);
    ASSERT_EQ(symlink(".", path("here").c_str()), 0);
    ASSERT_EQ(symlink("b1", path("linked").c_str()), 0);
    ASSERT_EQ(link(path("p.vrn").c_str(), path("hard.vrn").c_str()), 0);
    const std::string both = "vorn-render: the pictures of ";
    const std::string twice = "' are one proposition file, given twice\n";
    const struct {
        std::vector<std::string> files;
        std::string err;
    } cases[] = {
        {{"p.vrn", "./p.txt"}, both + "'p.vrn' and './p.txt' would both be './p.json'\n"},
        {{"./p.txt", "p.vrn"}, both + "'./p.txt' and 'p.vrn' would both be 'p.json'\n"},
        {{"p.vrn", dir_ + "/p.txt"},
         both + "'p.vrn' and '" + dir_ + "/p.txt' would both be '" + dir_ + "/p.json'\n"},
        {{"p.vrn", "here/p.txt"}, both + "'p.vrn' and 'here/p.txt' would both be 'here/p.json'\n"},
        {{"b1/p.vrn", "linked/./p.txt"},
         "vorn-render: the pictures of 'b1/p.vrn' and 'linked/./p.txt' would both be "
         "'linked/./p.json'\n"},
        {{"p.vrn", "./p.vrn"}, "vorn-render: 'p.vrn' and './p.vrn" + twice},
        {{"p.vrn", dir_ + "/p.vrn"}, "vorn-render: 'p.vrn' and '" + dir_ + "/p.vrn" + twice},
        {{"p.vrn", "here//p.vrn"}, "vorn-render: 'p.vrn' and 'here//p.vrn" + twice},
        {{"hard.vrn", "b1/p.vrn", "p.vrn"}, "vorn-render: 'hard.vrn' and 'p.vrn" + twice},
    };
    const std::vector<std::string> before = folder_entries(dir_);
    for (const char *state : {"no picture yet", "an old picture there"}) {
        SCOPED_TRACE(state);
        if (std::string(state) != "no picture yet")
            write_file(path("p.json"), "old picture");
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.files));
            std::vector<std::string> args = {"--format", "json"};
            for (const std::string &f : c.files)
                args.insert(args.end(), {"-f", f});
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, c.err);
            EXPECT_EQ(read_file(path("p.vrn")), "a&b\n");
            EXPECT_EQ(folder_entries(path("b1")), std::vector<std::string>{"p.vrn"});
        }
        std::vector<std::string> expected = before;
        if (std::string(state) != "no picture yet") {
            expected.push_back("p.json");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(read_file(path("p.json")), "old picture");
        }
        EXPECT_EQ(folder_entries(dir_), expected);
    }
}

// Standard output, where the batch lists its pictures, that is one of them: the list would run
// on after the picture in its file. Refused before anything is written.
TEST_F(Batch, APictureThatIsStandardOutputIsRefused)
{
    write_file(path("p.vrn"), GOOD);
    write_file(path("q.vrn"), GOOD);
    for (const char *redirection : {">q.dot", ">>q.dot", "1<>q.dot"}) {
        SCOPED_TRACE(redirection);
        write_file(path("q.dot"), "old");
        CliSetup setup;
        setup.program = "/bin/bash";
        const CliRun r = run_cli({"-c", "'" + std::string(VORN_RENDER) +
                                            "' --format dot -f p.vrn -f q.vrn " + redirection},
                                 dir_, setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vorn-render: the picture of 'q.vrn', 'q.dot', is standard output, "
                         "which lists the pictures written\n");
        EXPECT_EQ(read_file(path("q.dot")), redirection[0] == '>' && redirection[1] != '>'
                                                ? ""
                                                : "old");
        EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"p.vrn", "q.dot", "q.vrn"}));
    }
}

// sha256sum's line for the file name in dir, without the checksum: the name as the checksum
// tools of coreutils print it.
std::string checksum_line_name(const std::string &dir, const std::string &name)
{
    CliSetup setup;
    setup.program = "/usr/bin/sha256sum";
    const CliRun r = run_cli({"--", name}, dir, setup);
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.out.size() < 67)
        return "";
    // An escaped name's line starts with a backslash before the 64 digits and two blanks.
    return r.out[0] == '\\' ? "\\" + r.out.substr(67) : r.out.substr(66);
}

// One line a picture always: a path holding a newline, a carriage return or a backslash is
// printed as the checksum tools print such a name, which a script can reverse; with --null (or
// -0) each path ends with a NUL byte instead, as it is.
TEST_F(Batch, EveryPathIsOneLineEscapedAsTheChecksumToolsDoOrEndsWithANul)
{
    const std::vector<std::string> names = {"plain", "new\nline", "back\\slash", "carriage\rreturn",
                                            "all\\n\n\\"};
    std::vector<std::string> args = {"--format", "dot"};
    for (const std::string &name : names) {
        write_file(path(name + ".vrn"), GOOD);
        args.insert(args.end(), {"-f", name + ".vrn"});
    }
    const CliRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string lines;
    for (const std::string &name : names)
        lines += checksum_line_name(dir_, name + ".dot");
    EXPECT_EQ(r.out, lines);
    EXPECT_EQ(r.out.substr(0, 10), "plain.dot\n");

    std::string ended;
    for (const std::string &name : names)
        ended += name + ".dot" + std::string(1, '\0');
    for (const char *option : {"--null", "-0"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> with = args;
        with.insert(with.begin(), option);
        const CliRun n = run(with);
        EXPECT_EQ(n.status, 0) << n.err;
        EXPECT_TRUE(n.out == ended) << ::testing::PrintToString(n.out);
    }
}

} // namespace
