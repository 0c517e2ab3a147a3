// vorn-render's command line and files: help, version, usage errors, and every failed write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/test_cli_process.h"
#include "tests/unprivileged.h"

namespace {

const char USAGE_LINES[] =
    "Usage: vorn-render [OPTION...] PROPOSITION\n"
    "       vorn-render [OPTION...] -f FILE.vrn\n"
    "       vorn-render --format FORMAT [OPTION...] -f FILE.vrn -f FILE.vrn...\n";

// The file that 'a & (b | !c)' gives: 675 x 600 at 24 bits per pixel, rows padded to 2028 bytes.
const long TYPICAL_PICTURE_SIZE = 54 + 2028L * 600;

class Cli : public FolderTest {};

TEST_F(Cli, HelpPrintsTheUsageAndSucceeds)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--help"}, {"--nodes", "--help"}, {"--help", "a", "b"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.substr(0, sizeof USAGE_LINES - 1), USAGE_LINES);
        EXPECT_NE(r.out.find("--nodes"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// --version wins over whatever else the line holds, as --help does, and writes nothing else.
TEST_F(Cli, VersionPrintsTheBuildsVersionAndSucceeds)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--version"}, {"--depth", "24", "--version"},
          {"--version", "a", "b"}, {"--version", "--help"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "vorn-render " VORN_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(run({"--help"}).out.find("--version"), std::string::npos);
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{});
}

TEST_F(Cli, UsageErrorsExitWith2AndOneLine)
{
    struct UsageCase {
        std::vector<std::string> args;
        const char *reason;
    };
    const std::string too_long(510, 'a');
    const UsageCase cases[] = {
        {{}, "no proposition: give one, or -f FILE"},
        {{"--nodes"}, "no proposition: give one, or -f FILE"},
        {{"--"}, "no proposition: give one, or -f FILE"},
        {{"-f", "p.vrn", "a"}, "give either a proposition or -f FILE, not both"},
        {{"-f", "p.vrn", "--", "a"}, "give either a proposition or -f FILE, not both"},
        {{"a", "b"}, "unexpected argument 'b' after the proposition"},
        {{"a", "--nodes"}, "unexpected argument '--nodes' after the proposition"},
        {{"a", "-f", "p.vrn"}, "unexpected argument '-f' after the proposition"},
        {{"-x", "a"}, "unknown option '-x'"},
        {{"-", "a"}, "unknown option '-'"},
        {{"--depth=16", "a"}, "unknown option '--depth=16'"},
        {{"-a&b"}, "unknown option '-a&b'"},
        {{"--bad\noption", "a"}, "unknown option '--bad?option'"},
        {{"--depth", "32", "a"}, "--depth must be 16 or 24, not '32'"},
        {{"--depth", "016", "a"}, "--depth must be 16 or 24, not '016'"},
        {{"--depth", "", "a"}, "--depth must be 16 or 24, not ''"},
        {{"--depth"}, "option '--depth' needs a value"},
        {{"a", "-o"}, "unexpected argument '-o' after the proposition"},
        {{"-o"}, "option '-o' needs a value"},
        {{"-f"}, "option '-f' needs a value"},
        {{"--depth", "16", "--depth", "24", "a"}, "option '--depth' given twice"},
        {{"-o", "x.bmp", "-o", "y.bmp", "a"}, "option '-o' given twice"},
        {{"--format", "svg", "--format", "dot", "a"}, "option '--format' given twice"},
        {{"--scale", "2", "--scale", "2", "a"}, "option '--scale' given twice"},
        {{"--out-dir", ".", "--out-dir", ".", "-f", "p.vrn"}, "option '--out-dir' given twice"},
        {{"--nodes", "--nodes", "a"}, "option '--nodes' given twice"},
        {{"--scale", "9", "a"}, "--scale must be 1 to 8, not '9'"},
        {{"--scale", "0", "a"}, "--scale must be 1 to 8, not '0'"},
        {{"--scale", "10", "a"}, "--scale must be 1 to 8, not '10'"},
        {{"--scale", "", "a"}, "--scale must be 1 to 8, not ''"},
        {{"--format", "jpg", "a"},
         "--format must be bmp, svg, pdf, png, dot, tex or json, not 'jpg'"},
        {{"--format"}, "option '--format' needs a value"},
        {{"-o", "tree.jpg", "a"},
         "no picture format for 'tree.jpg': its extension must be .bmp, .svg, .pdf, .png, .dot, "
         ".tex or .json (in any case), or give --format"},
        {{"-o", "tree", "a"},
         "no picture format for 'tree': its extension must be .bmp, .svg, .pdf, .png, .dot, .tex "
         "or .json (in any case), or give --format"},
        {{"-o", "svg.d/tree", "a"},
         "no picture format for 'svg.d/tree': its extension must be .bmp, .svg, .pdf, .png, "
         ".dot, .tex or .json (in any case), or give --format"},
        {{"-o", "-", "a"}, "-o - needs --format svg, dot, tex or json"},
        {{"-o", "-", "--format", "png", "a"},
         "-o - writes svg, dot, tex or json to standard output, not png"},
        {{"-o", "-", "--format", "bmp", "a"},
         "-o - writes svg, dot, tex or json to standard output, not bmp"},
        {{"--background", "grey", "a"}, "--background must be white or none, not 'grey'"},
        {{"--background", "", "a"}, "--background must be white or none, not ''"},
        {{"--background"}, "option '--background' needs a value"},
        {{"--background", "none", "--background", "none", "a"},
         "option '--background' given twice"},
        {{"--background", "none", "-o", "t.bmp", "a"},
         "--background is taken by svg, pdf, png and tex pictures, not by bmp"},
        {{"--background", "white", "-o", "t.dot", "a"},
         "--background is taken by svg, pdf, png and tex pictures, not by dot"},
        {{"-o", "-", "--format", "json", "--background", "NONE", "a"},
         "--background is taken by svg, pdf, png and tex pictures, not by json"},
        {{"--format", "dot", "--background", "none", "-f", "p.vrn", "-f", "q.vrn"},
         "--background is taken by svg, pdf, png and tex pictures, not by dot"},
        {{"--page", "a4", "a"}, "--page must be fitted or screen, not 'a4'"},
        {{"--page"}, "option '--page' needs a value"},
        {{"--page", "screen", "--page", "fitted", "a"}, "option '--page' given twice"},
        {{"--no-header", "--no-header", "a"}, "option '--no-header' given twice"},
        {{"--page", "SCREEN", "-o", "t.bmp", "a"},
         "--page is taken by svg, pdf, png, tex and json pictures, not by bmp"},
        {{"--no-header", "-o", "-", "--format", "dot", "a"},
         "--no-header is taken by svg, pdf, png, tex and json pictures, not by dot"},
        {{"--nodes", "-o", "-", "--format", "svg", "a"},
         "--nodes cannot go with -o -, which writes the picture to standard output"},
        {{"-f", "p.vrn", "-f", "q.vrn"}, "several -f FILE or --out-dir need --format FORMAT"},
        {{"--out-dir", ".", "-f", "p.vrn"}, "several -f FILE or --out-dir need --format FORMAT"},
        {{"--format", "svg", "-o", "x.svg", "-f", "p.vrn", "-f", "q.vrn"},
         "-o cannot go with several -f FILE or --out-dir: each picture is named after its file"},
        {{"--format", "svg", "--nodes", "-f", "p.vrn", "-f", "q.vrn"},
         "--nodes cannot go with several -f FILE or --out-dir"},
        {{"--format", "svg", "--out-dir", ".", "a"},
         "--out-dir goes with -f FILE, not a proposition"},
        {{"-f", "p.vrn", "-f", "q.vrn", "a"}, "give either a proposition or -f FILE, not both"},
        {{too_long}, "the proposition is longer than 509 characters"},
        // An option that the run does not use is refused, naming what takes it.
        {{"--depth", "24", "-o", "t.svg", "a"}, "--depth is taken by bmp pictures, not by svg"},
        {{"--depth", "16", "--format", "png", "-f", "p.vrn", "-f", "q.vrn"},
         "--depth is taken by bmp pictures, not by png"},
        {{"--scale", "2", "-o", "t.bmp", "a"}, "--scale is taken by png pictures, not by bmp"},
        {{"--scale", "1", "--format", "svg", "-o", "-", "a"},
         "--scale is taken by png pictures, not by svg"},
        {{"--depth", "16", "a"}, "--depth is taken by bmp pictures, not by a run without -o"},
        {{"--scale", "4", "-f", "p.vrn"},
         "--scale is taken by png pictures, not by a run without -o"},
        {{"--background", "none", "a"},
         "--background is taken by svg, pdf, png and tex pictures, not by a run without -o"},
        {{"--format", "svg", "a"},
         "--format is taken by -o FILE and several -f FILE, not by a run without -o"},
        {{"--null", "a"},
         "--null is taken by several -f FILE or --out-dir, not by one proposition"},
        {{"-0", "-o", "t.svg", "-f", "p.vrn"},
         "--null is taken by several -f FILE or --out-dir, not by one proposition"},
        {{"--null", "-0", "--format", "svg", "-f", "p.vrn", "-f", "q.vrn"},
         "option '-0' given twice"},
    };
    write_file(path("p.vrn"), "a\n");
    for (const UsageCase &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("vorn-render: ") + c.reason + " (see vorn-render --help)\n");
    }
    // A usage error writes no picture.
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"p.vrn"});
}

TEST_F(Cli, PropositionOf509CharactersIsValidated)
{
    const CliRun r = run({std::string(509, 'a')});
    EXPECT_EQ(r.status, 1); // a name of 509 characters is refused at its 16th
    EXPECT_EQ(r.err.substr(0, 40), "Validator: Chyba je pri 16. znaku vyroku");
}

TEST_F(Cli, PropositionFileIsReadByTheLoadRules)
{
    struct FileCase {
        const char *name;
        std::string contents;
        int status;
        std::string out;
        std::string err;
    };
    std::string deepest_formula;
    for (int i = 0; i < 508; ++i)
        deepest_formula += "(!";
    deepest_formula += "a" + std::string(508, ')') + "\n";
    // A byte-order mark anywhere but at the very start is a character of its own.
    const std::string BAD_MARK =
        "Tento znak nemoze byt v mene atomu: neviditelna znacka poradia bajtov (U+FEFF).\n";
    // 'a&' 300 times is cut after its 255th atom, which it is valid as.
    std::string pairs, chain_formula = "a";
    for (int i = 0; i < 300; ++i)
        pairs += "a&";
    for (int i = 1; i < 255; ++i)
        chain_formula = "(a&" + chain_formula + ")";
    const std::string cut = "vorn-render: 'p.vrn': only the first 509 characters are read\n";
    const FileCase cases[] = {
        {"p.vrn", "a & (b | !c)\n", 0, "(a&(b|(!c)))\n", ""},
        {"p.vrn", "a&b", 0, "(a&b)\n", ""},
        {"p.vrn", "a|b\r\n", 0, "(a|b)\n", ""},
        {"p.vrn", "a&b\nc|d\n", 0, "(a&b)\n", ""},
        // Read only up to 509 characters: the rest of a longer line is never seen, and vorn-render
        // says so; a line of 509 characters is whole.
        {"p.vrn", std::string(508, '!') + "a\n", 0, deepest_formula, ""},
        {"p.vrn", std::string(508, '!') + "a", 0, deepest_formula, ""},
        {"p.vrn", std::string(508, '!') + "a&&&&\n", 0, deepest_formula, cut},
        {"p.vrn", pairs + "\n", 0, chain_formula + "\n", cut},
        {"p.vrn", "!" + pairs + "\n", 1, "",
         cut + "Validator: Chyba je pri 510. znaku vyroku.\n" + ("!" + pairs).substr(0, 509) +
             "\n" + std::string(509, ' ') + "^\n" +
             "Tu chyba operand: atom alebo vyrok v zatvorkach.\n"},
        // The text ends at a NUL byte: the validation sees what comes before it.
        {"p.vrn", std::string("a&b\0|c\n", 7), 0, "(a&b)\n",
         "vorn-render: 'p.vrn': the line ends at a NUL byte at character 4\n"},
        {"p.vrn", std::string("a&\0b\n", 5), 1, "",
         "vorn-render: 'p.vrn': the line ends at a NUL byte at character 3\n"
         "Validator: Chyba je pri 3. znaku vyroku.\na&\n  ^\n"
         "Tu chyba operand: atom alebo vyrok v zatvorkach.\n"},
        // Neither the name nor its extension matters.
        {"proposition.txt", "!a\n", 0, "(!a)\n", ""},
        {"noextension", "!a\n", 0, "(!a)\n", ""},
        // An empty file and an empty first line are the empty proposition.
        {"p.vrn", "", 1, "", "Validator: Vyrok musi obsahovat aspon jeden atom!\n"},
        {"p.vrn", "\na&b\n", 1, "", "Validator: Vyrok musi obsahovat aspon jeden atom!\n"},
        // A refusal echoes the line as read, without its line end.
        {"p.vrn", "(a&b\r\n", 1, "",
         "Validator: Chyba je pri 1. znaku vyroku.\n(a&b\n^\n"
         "Tato zatvorka tu nema svoju dvojicu.\n"},
        {"p.vrn", "a\tb\n", 1, "",
         "Validator: Chyba je pri 2. znaku vyroku.\na?b\n ^\n"
         "Tento znak nemoze byt v mene atomu: tabulator (kod 9).\n"},
        // A byte-order mark at the start is skipped: neither read nor counted.
        {"p.vrn", "\xEF\xBB\xBF" "a & b\r\n", 0, "(a&b)\n", ""},
        {"p.vrn", "\xEF\xBB\xBF" + std::string(508, '!') + "a\n", 0, deepest_formula, ""},
        {"p.vrn", "\xEF\xBB\xBF" + std::string(508, '!') + "a&\n", 0, deepest_formula, cut},
        {"p.vrn", "\xEF\xBB\xBF" "(a\n", 1, "",
         "Validator: Chyba je pri 1. znaku vyroku.\n(a\n^\n"
         "Tato zatvorka tu nema svoju dvojicu.\n"},
        {"p.vrn", std::string("\xEF\xBB\xBF" "a&\0b\n", 8), 1, "",
         "vorn-render: 'p.vrn': the line ends at a NUL byte at character 3\n"
         "Validator: Chyba je pri 3. znaku vyroku.\na&\n  ^\n"
         "Tu chyba operand: atom alebo vyrok v zatvorkach.\n"},
        {"p.vrn", "\xEF\xBB\xBF", 1, "", "Validator: Vyrok musi obsahovat aspon jeden atom!\n"},
        // Only a whole mark, and only at the start.
        {"p.vrn", "\xEF\xBB" "a\n", 1, "",
         "Validator: Chyba je pri 1. znaku vyroku.\n??a\n^\n"
         "Tento znak nemoze byt v mene atomu: pismeno s diakritikou (U+00EF).\n"},
        {"p.vrn", "a\xEF\xBB\xBF\n", 1, "",
         "Validator: Chyba je pri 2. znaku vyroku.\na???\n ^\n" + BAD_MARK},
        {"p.vrn", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n", 1, "",
         "Validator: Chyba je pri 1. znaku vyroku.\n???a\n^\n" + BAD_MARK},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.contents.substr(0, 30));
        write_file(path(c.name), c.contents);
        const CliRun r = run({"-f", c.name});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        unlink(path(c.name).c_str());
    }
}

TEST_F(Cli, UnreadablePropositionFileExitsWith2)
{
    mkdir(path("folder.vrn").c_str(), 0755);
    struct ReadCase {
        const char *file;
        const char *err;
    };
    const ReadCase cases[] = {
        {"missing.vrn", "vorn-render: cannot read 'missing.vrn': No such file or directory\n"},
        {"folder.vrn", "vorn-render: cannot read 'folder.vrn': Is a directory\n"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = run({"-f", c.file, "-o", "x.bmp"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"folder.vrn"});
}

TEST_F(Cli, PictureGoesToTheNameGivenWithNoExtensionForced)
{
    // The names are passed on byte for byte, a UTF-8 name included; --format names the format
    // of a name whose extension names none, or another.
    const std::vector<std::vector<std::string>> cases = {
        {"tree.bmp"}, {"TREE.BMP"}, {"tree.Bmp"}, {"--format", "bmp", "tree"},
        {"--format", "BMP", "tree.png"}, {"strom-\xc4\xbe.bmp"}};
    for (const std::vector<std::string> &c : cases) {
        const std::string &name = c.back();
        SCOPED_TRACE(name);
        std::vector<std::string> args(c.begin(), c.end() - 1);
        args.insert(args.end(), {"-o", name, "a & (b | !c)"});
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "(a&(b|(!c)))\n");
        EXPECT_EQ(r.err, "");
        const std::string picture = read_file(path(name));
        EXPECT_EQ(static_cast<long>(picture.size()), TYPICAL_PICTURE_SIZE);
        EXPECT_EQ(picture.substr(0, 2), "BM");
        unlink(path(name).c_str());
    }
    EXPECT_TRUE(folder_entries(dir_).empty()) << "a temporary file was left behind";
}

TEST_F(Cli, RefusedPropositionWritesNoPicture)
{
    write_file(path("old.bmp"), "old picture");
    const CliRun r = run({"-o", "old.bmp", "a&"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(path("old.bmp")), "old picture");
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"old.bmp"});
}

TEST_F(Cli, UnwritablePictureExitsWith2AndLeavesNothingBehind)
{
    mkdir(path("folder.bmp").c_str(), 0755);
    struct WriteCase {
        std::string target;
        std::string err;
    };
    write_file(path("plain"), "x");
    const std::string too_long(256, 'n');
    const WriteCase cases[] = {
        {"missing/x.bmp", "vorn-render: cannot write 'missing/x.bmp': No such file or directory\n"},
        {"folder.bmp", "vorn-render: cannot write 'folder.bmp': Is a directory\n"},
        {"plain/x.bmp", "vorn-render: cannot write 'plain/x.bmp': Not a directory\n"},
        {too_long, "vorn-render: cannot write '" + too_long + "': File name too long\n"},
        {"", "vorn-render: cannot write '': No such file or directory\n"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.target);
        const CliRun r = run({"--format", "bmp", "-o", c.target, "a & (b | !c)"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"folder.bmp", "plain"}));
    EXPECT_TRUE(folder_entries(path("folder.bmp")).empty());
}

TEST_F(Cli, FullDeviceIsWrittenInPlaceAndKept)
{
    const CliRun r = run({"--format", "bmp", "-o", "/dev/full", "a & (b | !c)"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vorn-render: cannot write '/dev/full': No space left on device\n");
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/full was replaced";
    for (const std::string &name : folder_entries("/dev"))
        EXPECT_NE(name.rfind("full.", 0), 0u) << "left behind: /dev/" << name;
}

// The disk fills while the picture is written: in the middle of it, and in the last few bytes,
// which the writer's closing flush writes. Neither a new file nor the old one is damaged.
TEST_F(Cli, DiskFillingUpLeavesTheOldPictureWhole)
{
    for (long limit : {100000L, TYPICAL_PICTURE_SIZE - 100}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        CliSetup setup;
        setup.file_size = limit;
        CliRun r = run({"-o", "new.bmp", "a & (b | !c)"}, setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: cannot write 'new.bmp': File too large\n");
        EXPECT_TRUE(folder_entries(dir_).empty());

        write_file(path("old.bmp"), "old picture");
        r = run({"-o", "old.bmp", "a & (b | !c)"}, setup);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vorn-render: cannot write 'old.bmp': File too large\n");
        EXPECT_EQ(read_file(path("old.bmp")), "old picture");
        EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"old.bmp"});
        unlink(path("old.bmp").c_str());
    }
    // Just enough room: the picture is written whole.
    CliSetup setup;
    setup.file_size = TYPICAL_PICTURE_SIZE;
    EXPECT_EQ(run({"-o", "new.bmp", "a & (b | !c)"}, setup).status, 0);
    EXPECT_EQ(static_cast<long>(read_file(path("new.bmp")).size()), TYPICAL_PICTURE_SIZE);
}

// 255 atoms joined by '&' make a picture of 25,500 x 20,420 pixels, 1.5 GB as a BMP: drawn a
// band at a time, it is written whole in an address space far smaller than the picture.
TEST_F(Cli, TheLargestPictureIsWrittenInALittleMemory)
{
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    std::string text = "a";
    for (int i = 1; i < 255; ++i)
        text += "&a";
    CliSetup setup;
    setup.address_space = 128L << 20;
    for (const char *depth : {"16", "24"}) {
        const CliRun r = run({"--depth", depth, "--format", "bmp", "-o", "/dev/null", text}, setup);
        EXPECT_EQ(r.status, 0) << depth << " bits: " << r.err;
        EXPECT_EQ(r.out.substr(0, 6), "(a&(a&");
    }
}

TEST_F(Cli, ExistingPictureIsReplacedWhole)
{
    write_file(path("tree.bmp"), std::string(5000000, 'x'));
    chmod(path("tree.bmp").c_str(), 0600);
    const CliRun r = run({"-o", "tree.bmp", "a & (b | !c)"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(static_cast<long>(read_file(path("tree.bmp")).size()), TYPICAL_PICTURE_SIZE);
    struct stat info;
    ASSERT_EQ(stat(path("tree.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the replaced file's mode was not kept";
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"tree.bmp"});
}

// A file that the user may write in a folder that the user may not: no temporary file can be
// made beside it, so it is written in place, as a plain fopen would write it; a full disk shows
// before its old contents go. A file that the user may not write is never replaced. The tests
// run as root, who may write anywhere: there vorn-render runs as the user nobody (setpriv), a
// copy of it with its archive in a folder that user can reach.
TEST_F(Cli, AFileInAFolderClosedToTheUserIsWrittenInPlace)
{
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || access(SETPRIV, X_OK) == 0) << "util-linux's setpriv is missing";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::string bin = path("bin"), closed = path("closed"), open = path("open");
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    write_file(bin + "/vorn-render", read_file(VORN_RENDER));
    ASSERT_EQ(chmod((bin + "/vorn-render").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    const std::string old_picture = "old picture";
    const std::string longer_picture(5000000, 'x');
    const struct {
        std::string file;
        mode_t mode;
        const std::string &contents;
    } files[] = {
        {closed + "/writable.bmp", 0666, longer_picture},
        {closed + "/small-disk.bmp", 0666, old_picture},
        {closed + "/readonly.bmp", 0444, old_picture},
        {open + "/readonly.bmp", 0444, old_picture},
    };
    for (const auto &f : files) {
        write_file(f.file, f.contents);
        ASSERT_EQ(chmod(f.file.c_str(), f.mode), 0);
    }
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);

    struct InPlaceCase {
        const char *name;
        std::string target;
        long file_size; // the limit of any one file, -1 for none
        int status;
        std::string err;
    };
    const std::string denied = "': Permission denied\n";
    const InPlaceCase cases[] = {
        {"a writable file is written in place", closed + "/writable.bmp", -1, 0, ""},
        {"a full disk leaves the old contents", closed + "/small-disk.bmp", 100000, 2,
         "vorn-render: cannot write '" + closed + "/small-disk.bmp': File too large\n"},
        {"a read-only file", closed + "/readonly.bmp", -1, 2,
         "vorn-render: cannot write '" + closed + "/readonly.bmp" + denied},
        {"a new file", closed + "/new.bmp", -1, 2,
         "vorn-render: cannot write '" + closed + "/new.bmp" + denied},
        {"a read-only file in a folder open to all is not replaced", open + "/readonly.bmp", -1,
         2, "vorn-render: cannot write '" + open + "/readonly.bmp" + denied},
    };
    struct stat before;
    ASSERT_EQ(stat(files[0].file.c_str(), &before), 0);
    for (const InPlaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        CliSetup setup;
        std::vector<std::string> args = {"-o", c.target, "a & (b | !c)"};
        if (root) {
            std::vector<std::string> command = as_nobody(bin + "/vorn-render");
            setup.program = command[0];
            args.insert(args.begin(), command.begin() + 1, command.end());
        } else {
            setup.program = bin + "/vorn-render";
        }
        setup.file_size = c.file_size;
        const CliRun r = run(args, setup);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.status == 0 ? "(a&(b|(!c)))\n" : "");
        EXPECT_EQ(r.err, c.err);
    }
    ASSERT_EQ(chmod(closed.c_str(), 0755), 0);

    const std::string picture = read_file(files[0].file);
    EXPECT_EQ(static_cast<long>(picture.size()), TYPICAL_PICTURE_SIZE);
    EXPECT_EQ(picture.substr(0, 2), "BM");
    struct stat after;
    ASSERT_EQ(stat(files[0].file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
    EXPECT_EQ(after.st_mode & 0777, 0666u);
    for (size_t i = 1; i < sizeof files / sizeof files[0]; ++i)
        EXPECT_EQ(read_file(files[i].file), old_picture) << files[i].file;
    EXPECT_EQ(folder_entries(closed),
              (std::vector<std::string>{"readonly.bmp", "small-disk.bmp", "writable.bmp"}));
    EXPECT_EQ(folder_entries(open), std::vector<std::string>{"readonly.bmp"});
}

// The fonts are inside the executable: a copy of it in a folder of its own, with no archive
// anywhere near, draws the same picture as the one in the build folder beside Vorn.dat.
TEST_F(Cli, NeedsNoArchiveAnywhere)
{
    ASSERT_EQ(run({"-o", "built.bmp", "alfa & (b | !gama)"}).status, 0);
    const std::string copy = path("copied-render");
    write_file(copy, read_file(VORN_RENDER));
    chmod(copy.c_str(), 0755);
    CliSetup copied;
    copied.program = copy;
    const CliRun drawn = run({"-o", "copied.bmp", "alfa & (b | !gama)"}, copied);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.out, "(alfa&(b|(!gama)))\n");
    EXPECT_TRUE(read_file(path("copied.bmp")) == read_file(path("built.bmp")));
}

// The formula goes to standard output before the picture takes the old one's place: when it
// cannot be written, the old picture stays as it was, and no temporary file is left.
TEST_F(Cli, UnwritableStandardOutputExitsWith2AndLeavesTheOldPicture)
{
    write_file(path("old.bmp"), "old picture");
    for (const char *output : {"", "-o old.bmp"}) {
        SCOPED_TRACE(output);
        const std::string command = std::string("cd '") + dir_ + "' && '" + VORN_RENDER + "' " +
                                    output + " 'a&b' >/dev/full 2>err.txt";
        const int status = system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(read_file(path("err.txt")),
                  "vorn-render: cannot write standard output: No space left on device\n");
        EXPECT_EQ(read_file(path("old.bmp")), "old picture");
        EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"err.txt", "old.bmp"}));
    }
}

} // namespace
