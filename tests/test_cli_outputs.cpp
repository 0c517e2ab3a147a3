// Where vorn-render's picture goes under hostile use: its own input, descriptors by name, long
// names, a full file system, a module or a font that cannot be loaded, signals in the middle of a
// write, standard output on an input, writers at once, paths as long as the system takes, and a
// file of another user's.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_cli_process.h"
#include "tests/unprivileged.h"

namespace {

const char TYPICAL[] = "a & (b | !c)";
const long TYPICAL_PICTURE_SIZE = 54 + 2028L * 600;

class Outputs : public FolderTest {};

ino_t inode_of(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

double seconds_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// ---- Its own input ------------------------------------------------------------------------

// However the output names the proposition file (the same name, another spelling of it, a
// link, a hard link, a descriptor open on it), the picture would replace it: refused before
// anything is written.
TEST_F(Outputs, APictureThatWouldReplaceItsPropositionFileIsRefused)
{
    write_file(path("p.vrn"), "a & b\n");
    ASSERT_EQ(symlink("p.vrn", path("link.svg").c_str()), 0);
    ASSERT_EQ(link(path("p.vrn").c_str(), path("hard.svg").c_str()), 0);
    const struct {
        const char *name;
        std::string script; // "$R" and its arguments, run by bash in the test's folder
        std::string output; // as the message names it
    } cases[] = {
        {"the same name", "\"$R\" --format svg -o p.vrn -f p.vrn", "p.vrn"},
        {"another spelling", "\"$R\" --format svg -o ./p.vrn -f p.vrn", "./p.vrn"},
        {"an absolute path", "\"$R\" --format svg -o \"$PWD/p.vrn\" -f p.vrn", dir_ + "/p.vrn"},
        {"a link to it", "\"$R\" -o link.svg -f p.vrn", "link.svg"},
        {"a hard link to it", "\"$R\" -o hard.svg -f p.vrn", "hard.svg"},
        {"a descriptor open on it", "\"$R\" --format bmp -o /dev/fd/3 -f p.vrn 3>>p.vrn",
         "/dev/fd/3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = bash(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: the picture '" + c.output +
                             "' would replace the proposition file 'p.vrn'\n");
        EXPECT_EQ(read_file(path("p.vrn")), "a & b\n");
        EXPECT_EQ(folder_entries(dir_),
                  (std::vector<std::string>{"hard.svg", "link.svg", "p.vrn"}));
    }
}

// ---- Descriptors and standard output by name ------------------------------------------------

// A name of standard output is -o -: the picture alone on standard output, a pipe or a file,
// which is written through the descriptor and never replaced; -o -'s refusals hold for it too.
TEST_F(Outputs, StandardOutputByNameIsWrittenAsMinusO)
{
    const CliRun streamed = run({"--format", "svg", "-o", "-", TYPICAL});
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    const std::string svg = streamed.out;
    ASSERT_EQ(svg.substr(0, 5), "<?xml");

    for (const char *name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(std::string("into a pipe: ") + name);
        const CliRun r = run({"--format", "svg", "-o", name, TYPICAL});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == svg);
        EXPECT_EQ(r.err, "");
    }
    const struct {
        const char *name;
        const char *script;
    } into_file[] = {
        {"/dev/stdout", "\"$R\" --format svg -o /dev/stdout 'a & (b | !c)' >out.svg"},
        {"the same file as standard output", "\"$R\" -o out.svg 'a & (b | !c)' >out.svg"},
    };
    for (const auto &c : into_file) {
        SCOPED_TRACE(std::string("into a file: ") + c.name);
        write_file(path("out.svg"), "");
        const ino_t before = inode_of(path("out.svg"));
        const CliRun r = bash(c.script);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(read_file(path("out.svg")) == svg) << "the file holds the picture alone";
        EXPECT_EQ(inode_of(path("out.svg")), before) << "a new file took standard output's place";
        EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"out.svg"});
    }

    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"--format", "bmp", "-o", "/dev/stdout", TYPICAL},
         "-o '/dev/stdout' is standard output, which takes svg, dot, tex or json, not bmp"},
        {{"--nodes", "--format", "dot", "-o", "/dev/fd/1", TYPICAL},
         "--nodes cannot go with -o '/dev/fd/1', which is standard output"},
        {{"-o", "/dev/stdout", TYPICAL},
         "-o '/dev/stdout' is standard output: it needs --format svg, dot, tex or json"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: " + c.err + " (see vorn-render --help)\n");
    }
}

// Another descriptor named as a file is written through it, whatever it has open: a pipe that
// only the descriptor reaches (>(...), /dev/stderr here), a file; a closed one says so.
TEST_F(Outputs, ADescriptorNamedAsAFileIsWrittenThroughIt)
{
    const CliRun streamed = run({"--format", "dot", "-o", "-", TYPICAL});
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    const std::string dot = streamed.out;

    CliRun r = run({"--format", "dot", "-o", "/dev/stderr", TYPICAL});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "(a&(b|(!c)))\n");
    EXPECT_TRUE(r.err == dot);

    r = bash("\"$R\" --format dot -o >(cat >got.dot) 'a & (b | !c)' && wait $!");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(a&(b|(!c)))\n");
    EXPECT_TRUE(read_file(path("got.dot")) == dot);

    write_file(path("open.bmp"), "");
    const ino_t before = inode_of(path("open.bmp"));
    r = bash("\"$R\" --format bmp -o /proc/self/fd/7 'a & (b | !c)' 7>open.bmp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(static_cast<long>(read_file(path("open.bmp")).size()), TYPICAL_PICTURE_SIZE);
    EXPECT_EQ(inode_of(path("open.bmp")), before);

    r = run({"--format", "bmp", "-o", "/dev/fd/9", TYPICAL});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorn-render: cannot write '/dev/fd/9': Bad file descriptor\n");
    // Open, but only for reading: it cannot be written either, for the same reason.
    write_file(path("read.svg"), "kept");
    r = bash("exec 5<read.svg; \"$R\" --format svg -o /dev/fd/5 'a & (b | !c)'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorn-render: cannot write '/dev/fd/5': Bad file descriptor\n");
    EXPECT_EQ(read_file(path("read.svg")), "kept");
    EXPECT_EQ(folder_entries(dir_),
              (std::vector<std::string>{"got.dot", "open.bmp", "read.svg"}));
}

// ---- Names and disks --------------------------------------------------------------------------

// The temporary file's name is cut to fit the longest name a file may have: every such name is
// written, new or replaced.
TEST_F(Outputs, TheLongestNamesAreWritten)
{
    for (size_t length : {250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".svg";
        SCOPED_TRACE(std::to_string(length) + " characters");
        for (const char *before : {"new", "replaced"}) {
            SCOPED_TRACE(before);
            if (std::string(before) == "replaced")
                write_file(path(name), "old picture");
            const CliRun r = run({"-o", name, TYPICAL});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(read_file(path(name)).substr(0, 5), "<?xml");
            EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{name});
        }
        unlink(path(name).c_str());
    }
}

// A file system of its own, 256 KiB, filled up but for a little: the system's reason is given,
// an old picture stays whole, and no temporary file is left. Mounting needs root: a user that is
// not runs the case in a namespace of its own, where it is root.
TEST_F(Outputs, AFullFileSystemGivesItsReasonAndKeepsTheOldPicture)
{
    ASSERT_EQ(mkdir(path("disk").c_str(), 0755), 0);
    const struct {
        const char *name;
        const char *output;
    } cases[] = {{"over an old picture", "disk/old.bmp"}, {"a new picture", "disk/new.bmp"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path("case.sh"),
                   "mount -t tmpfs -o size=256k tmpfs disk || exit 1\n"
                   "printf 'old picture' >disk/old.bmp\n"
                   "head -c 240000 /dev/zero >disk/filler\n"
                   "\"$R\" -o " + std::string(c.output) + " 'a & (b | !c)'\n"
                   "echo \"status $?\"; ls disk; cat disk/old.bmp\n"
                   "umount disk\n");
        const CliRun r = bash(geteuid() == 0 ? "export R; bash case.sh"
                                             : "export R; unshare --user --map-root-user "
                                               "--mount bash case.sh");
        if (geteuid() != 0 && r.err.find("unshare") != std::string::npos)
            GTEST_SKIP() << "no user namespace to mount a file system in: " << r.err;
        EXPECT_EQ(r.err, "vorn-render: cannot write '" + std::string(c.output) +
                             "': No space left on device\n");
        EXPECT_EQ(r.out, "status 2\nfiller\nold.bmp\nold picture");
        EXPECT_TRUE(folder_entries(path("disk")).empty()) << "the file system stayed mounted";
    }
}

// A damaged module beside vorn-render is the one reported, with the loader's own reason; the
// installed place is not looked at then.
TEST_F(Outputs, AModuleThatCannotBeLoadedIsNamedWithTheLoadersReason)
{
    const std::string bin = path("bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    write_file(bin + "/vorn-render", read_file(VORN_RENDER));
    ASSERT_EQ(chmod((bin + "/vorn-render").c_str(), 0755), 0);
    write_file(bin + "/vorn-cairo.so", std::string(4096, 'x')); // no module, however long
    CliSetup copied;
    copied.program = bin + "/vorn-render";
    const std::string module = bin + "/vorn-cairo.so";
    for (const char *format : {"pdf", "png"}) {
        SCOPED_TRACE(format);
        const CliRun r = run({"--format", format, "-o", "tree", TYPICAL}, copied);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: cannot load '" + module + "': " + module +
                             ": invalid ELF header\n");
    }
    // With no module in either place, both places are named.
    ASSERT_EQ(unlink(module.c_str()), 0);
    const CliRun r = run({"--format", "pdf", "-o", "tree", TYPICAL}, copied);
    EXPECT_EQ(r.status, 2);
    const std::string starts = "vorn-render: cannot load '" + module + "' or '" + bin + "/";
    const std::string ends = "/vorn-cairo.so': No such file or directory\n";
    EXPECT_EQ(r.err.substr(0, starts.size()), starts) << r.err;
    ASSERT_GE(r.err.size(), starts.size() + ends.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - ends.size()), ends) << r.err;
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"bin"});
}

// A font file that holds no font (damaged) is named with what is wrong with it. The font's place
// is fixed: a damaged file is mounted over it in a mount namespace of the case's own, whose
// mounts are private, so that no other process sees the damaged font.
TEST_F(Outputs, ADamagedFontIsNamedWithWhatIsWrongWithIt)
{
    std::string damaged(5000, '\0');
    for (size_t i = 0; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>((i * 7919 + 13) % 251);
    write_file(path("damaged.ttf"), damaged);
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (const char *format : {"pdf", "png"}) {
        SCOPED_TRACE(format);
        write_file(path("case.sh"), "mount --bind damaged.ttf " + font + " || exit 1\n"
                                    "\"$R\" -o tree." + format + " 'a & (b | !c)'\n");
        const CliRun r = bash(geteuid() == 0 ? "export R; unshare --mount bash case.sh"
                                             : "export R; unshare --user --map-root-user "
                                               "--mount bash case.sh");
        // unshare itself may fail: a user that is not root may have no user namespace, and in
        // a chroot whose root is no mount point even root cannot make its mounts private.
        if (r.err.rfind("unshare: ", 0) == 0)
            GTEST_SKIP() << "no mount namespace of the case's own to mount a file in: " << r.err;
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: cannot read the font '" + font +
                             "': the file is damaged or holds no font\n");
        EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"case.sh", "damaged.ttf"}));
    }
}

// ---- Signals -------------------------------------------------------------------------------

// The name of the temporary file beside old.bmp in dir, or "".
std::string temporary_beside(const std::string &dir)
{
    for (const std::string &name : folder_entries(dir)) {
        if (name.rfind("old.bmp.tmp", 0) == 0)
            return name;
    }
    return "";
}

long size_of(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The largest picture, 1.5 GB, is written over an old one; once its temporary file is there and
// growing, a signal that ends a process by default (and can be caught) comes. The process ends
// by that very signal, its temporary file is gone and the old picture is whole.
TEST_F(Outputs, ASignalInTheMiddleOfTheLargestPictureLeavesNoTemporaryFile)
{
    std::string largest = "a";
    for (int i = 1; i < 255; ++i)
        largest += "&a";
    const struct {
        const char *name;
        int signal_number;
    } cases[] = {
        {"SIGINT", SIGINT},       {"SIGTERM", SIGTERM},     {"SIGHUP", SIGHUP},
        {"SIGQUIT", SIGQUIT},     {"SIGPIPE", SIGPIPE},     {"SIGXFSZ", SIGXFSZ},
        {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},     {"SIGXCPU", SIGXCPU},
        {"SIGIO", SIGIO},
    };
    write_file(path("old.bmp"), "old picture");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = start_cli({"-o", "old.bmp", largest}, dir_);
        ASSERT_GT(pid, 0);
        std::string temporary;
        long seen = -1;
        bool growing = false;
        for (const double deadline = seconds_now() + 60; !growing && seconds_now() < deadline;) {
            if (temporary.empty())
                temporary = temporary_beside(dir_);
            const long size = temporary.empty() ? -1 : size_of(path(temporary));
            growing = seen > 0 && size > seen;
            seen = std::max(seen, size);
            usleep(2000);
        }
        EXPECT_TRUE(growing) << "no temporary file grew (" << temporary << ")";
        kill(pid, c.signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number)
            << "wait status " << status;
        EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"old.bmp"});
        EXPECT_EQ(read_file(path("old.bmp")), "old picture");
        // A file left behind would be taken for the next case's.
        for (std::string left = temporary_beside(dir_); !left.empty();
             left = temporary_beside(dir_))
            unlink(path(left).c_str());
    }
}

// Standard output, a pipe, closed by its reader: the formula's write ends the process by
// SIGPIPE before the picture is put in place; the old one is left, and no temporary file.
TEST_F(Outputs, AClosedPipeOnStandardOutputLeavesTheOldPicture)
{
    write_file(path("old.bmp"), "old picture");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    CliSetup setup;
    setup.output_fd = ends[1];
    const pid_t pid = start_cli({"-o", "old.bmp", TYPICAL}, dir_, setup);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"old.bmp"});
    EXPECT_EQ(read_file(path("old.bmp")), "old picture");
}

// ---- Standard output on an input ----------------------------------------------------------

// Standard output on the proposition file (opened for reading and writing, for appending, or
// emptied by the shell's >) is refused before anything is written, whatever would go there; so is
// a FIFO that the proposition is read from. A device that both name, and another file, are no
// input to keep.
TEST_F(Outputs, StandardOutputOnAPropositionFileIsRefusedWhateverWouldGoThere)
{
    const struct {
        const char *name;
        std::string script;
        std::string left;  // what p.vrn holds afterwards
        std::string named; // the input, as the message names it
    } cases[] = {
        {"a picture to -o p.vrn, which is standard output",
         "\"$R\" --format svg -o p.vrn -f p.vrn 1<>p.vrn", "a & b\n", "p.vrn"},
        {"a picture to /dev/stdout", "\"$R\" --format svg -o /dev/stdout -f p.vrn 1<>p.vrn",
         "a & b\n", "p.vrn"},
        {"a picture to -o -, appended", "\"$R\" --format svg -o - -f p.vrn >>p.vrn", "a & b\n",
         "p.vrn"},
        {"the formula", "\"$R\" -f p.vrn 1<>p.vrn", "a & b\n", "p.vrn"},
        {"the formula and the nodes, appended", "\"$R\" --nodes -f p.vrn >>p.vrn", "a & b\n",
         "p.vrn"},
        {"the formula of a picture written to a file", "\"$R\" -o t.svg -f p.vrn >>p.vrn",
         "a & b\n", "p.vrn"},
        {"a batch's paths", "\"$R\" --format svg -f q.vrn -f p.vrn >>p.vrn", "a & b\n", "p.vrn"},
        {"the input by a descriptor's name", "\"$R\" -f /dev/fd/3 3<p.vrn >>p.vrn", "a & b\n",
         "/dev/fd/3"},
        {"emptied by the shell before the start", "\"$R\" -f p.vrn >p.vrn", "", "p.vrn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path("p.vrn"), "a & b\n");
        write_file(path("q.vrn"), "x | y\n");
        const CliRun r = bash(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vorn-render: standard output is the proposition file '" + c.named +
                             "'\n");
        EXPECT_EQ(read_file(path("p.vrn")), c.left);
        EXPECT_EQ(read_file(path("q.vrn")), "x | y\n");
        EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"p.vrn", "q.vrn"}));
    }

    // The proposition waits in the FIFO, which standard output would write to next.
    CliRun r = bash("mkfifo f && exec 3<>f && printf 'a&b\\n' >&3 && \"$R\" -f /dev/fd/3 >&3");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorn-render: standard output is the proposition file '/dev/fd/3'\n");
    unlink(path("f").c_str());

    const struct {
        const char *name;
        std::string script;
        int status;
        std::string err;
    } kept[] = {
        {"/dev/null, read and written", "\"$R\" -f /dev/null >/dev/null", 1,
         "Validator: Vyrok musi obsahovat aspon jeden atom!\n"},
        {"another file", "\"$R\" -f p.vrn >out.txt && cat out.txt", 0, ""},
    };
    for (const auto &c : kept) {
        SCOPED_TRACE(c.name);
        write_file(path("p.vrn"), "a & b\n");
        r = bash(c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.status == 0 ? "(a&b)\n" : "");
        EXPECT_EQ(read_file(path("p.vrn")), "a & b\n");
    }
}

// ---- Writers at once -------------------------------------------------------------------------

// Four propositions whose BMP pictures differ in size: 675 x 600 pixels to 1,200 x 980.
const char *const SIZED[] = {"a", "!!!!!!!!a", "!!!!!!!!!!!!!a", "a&b&c&d&e&f&g&h&i&j&k&l"};

// Whether data is a whole BMP: "BM", and the file size that its header gives is its own.
bool whole_bmp(const std::string &data)
{
    if (data.size() < 54 || data.compare(0, 2, "BM") != 0)
        return false;
    unsigned long size = 0;
    for (int i = 5; i >= 2; --i)
        size = size << 8 | static_cast<unsigned char>(data[static_cast<size_t>(i)]);
    return size == data.size();
}

// Eight writers of one picture at once, twenty times over, their pictures of four sizes: each
// time the file is one whole picture, byte for byte the one that a writer alone leaves. By the
// rename every writer's file is whole by itself; in place (a folder closed to the user, holding a
// file that they may write) the writers follow one another. As root, they run as nobody.
TEST_F(Outputs, EightWritersOfOneFileAtOnceLeaveOneWholePicture)
{
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || access(SETPRIV, X_OK) == 0) << "util-linux's setpriv is missing";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::string bin = path("bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    write_file(bin + "/vorn-render", read_file(VORN_RENDER));
    ASSERT_EQ(chmod((bin + "/vorn-render").c_str(), 0755), 0);
    std::vector<std::string> alone;
    for (const char *text : SIZED) {
        render("alone.bmp", text);
        alone.push_back(read_file(path("alone.bmp")));
        ASSERT_TRUE(whole_bmp(alone.back())) << text;
    }
    unlink(path("alone.bmp").c_str());

    const struct {
        const char *road;
        std::string folder;
        mode_t mode; // the folder's while they write
    } roads[] = {
        {"replaced by a rename", path("open"), 0777},
        {"written in place", path("closed"), 0555},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const std::string target = road.folder + "/f.bmp";
        ASSERT_EQ(mkdir(road.folder.c_str(), 0755), 0);
        write_file(target, "old picture");
        ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        ASSERT_EQ(chmod(road.folder.c_str(), road.mode), 0);
        const ino_t before = inode_of(target);
        int failed = 0, torn = 0;
        for (int round = 0; round < 20; ++round) {
            std::vector<pid_t> writers;
            for (int i = 0; i < 8; ++i) {
                CliSetup setup;
                setup.program = bin + "/vorn-render";
                std::vector<std::string> args = {"-o", target, SIZED[i % 4]};
                if (root) {
                    const std::vector<std::string> command = as_nobody(setup.program);
                    setup.program = command[0];
                    args.insert(args.begin(), command.begin() + 1, command.end());
                }
                writers.push_back(start_cli(args, dir_, setup));
            }
            for (pid_t pid : writers) {
                int status = 0;
                failed += pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
                          WEXITSTATUS(status) != 0;
            }
            const std::string picture = read_file(target);
            torn += !whole_bmp(picture) ||
                    std::find(alone.begin(), alone.end(), picture) == alone.end();
        }
        ASSERT_EQ(chmod(road.folder.c_str(), 0755), 0);
        EXPECT_EQ(failed, 0) << "writers that failed of 160";
        EXPECT_EQ(torn, 0) << "rounds of 20 that left no whole picture";
        EXPECT_EQ(folder_entries(road.folder), std::vector<std::string>{"f.bmp"});
        if (road.mode == 0555) {
            EXPECT_EQ(inode_of(target), before) << "the file was replaced, not written in place";
        }
    }
}

// ---- Paths as long as the system takes ---------------------------------------------------------

std::string read_at(int folder, const std::string &path)
{
    std::string data;
    const int fd = openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[65536];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, static_cast<size_t>(n));
    if (fd >= 0)
        close(fd);
    return data;
}

bool write_at(int folder, const std::string &path, const std::string &data)
{
    const int fd = openat(folder, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    return fd >= 0 && close(fd) == 0 && written;
}

// The names in the folder at path under folder, sorted.
std::vector<std::string> entries_at(int folder, const std::string &path)
{
    std::vector<std::string> names;
    const int fd = openat(folder, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR *d = fd >= 0 ? fdopendir(fd) : nullptr) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Paths of 4,095 bytes, the most that the system takes (PATH_MAX with its NUL), are written new
// and replaced (the temporary file's path beside the picture is longer), read, named by a link
// whose target is that long, and printed by a batch; a byte more is refused with the system's
// reason, the whole path in the message.
TEST_F(Outputs, PathsAsLongAsTheSystemTakesAreReadAndWritten)
{
    const int base = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(base, 0);
    std::string folders; // 16 folders of 250 characters: 4,016 bytes with their slashes
    for (int i = 0; i < 16; ++i) {
        folders += std::string(250, 'd') + "/";
        ASSERT_EQ(mkdirat(base, folders.c_str(), 0755), 0) << strerror(errno);
    }
    const std::string longest = folders + std::string(75, 'n') + ".svg";
    const std::string input = folders + std::string(75, 'p') + ".vrn";
    ASSERT_EQ(longest.size(), 4095u);
    ASSERT_TRUE(write_at(base, input, "!a\n"));
    ASSERT_EQ(symlinkat(longest.c_str(), base, "link.svg"), 0) << strerror(errno);
    const std::string svg = run({"--format", "svg", "-o", "-", TYPICAL}).out;
    const std::string negation = run({"--format", "svg", "-o", "-", "!a"}).out;
    ASSERT_EQ(svg.substr(0, 5), "<?xml");

    const struct {
        const char *name;
        std::vector<std::string> args;
        std::string out;
        std::string picture; // what longest holds afterwards
    } cases[] = {
        {"a new picture", {"-o", longest, TYPICAL}, "(a&(b|(!c)))\n", svg},
        {"the picture replaced", {"-o", longest, "!a"}, "(!a)\n", negation},
        {"through a link", {"-o", "link.svg", TYPICAL}, "(a&(b|(!c)))\n", svg},
        {"from a file of that path", {"--format", "svg", "-o", longest, "-f", input}, "(!a)\n",
         negation},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(read_at(base, longest) == c.picture);
    }
    CliRun r = run({"--format", "svg", "--out-dir", folders, "-f", input});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string pictured = folders + std::string(75, 'p') + ".svg";
    EXPECT_EQ(r.out, pictured + "\n");
    EXPECT_TRUE(read_at(base, pictured) == negation);
    EXPECT_EQ(entries_at(base, folders),
              (std::vector<std::string>{std::string(75, 'n') + ".svg",
                                        std::string(75, 'p') + ".svg",
                                        std::string(75, 'p') + ".vrn"}));

    const std::string over = folders + std::string(76, 'n') + ".svg";
    r = run({"-o", over, TYPICAL});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorn-render: cannot write '" + over + "': File name too long\n");
    r = run({"-f", over});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vorn-render: cannot read '" + over + "': File name too long\n");
    close(base);
}

// ---- Owner and group ------------------------------------------------------------------------

// Root replacing a file of another user's keeps its owner, group and mode.
TEST_F(Outputs, RootReplacingAFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    write_file(path("theirs.bmp"), "old picture");
    ASSERT_EQ(chown(path("theirs.bmp").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path("theirs.bmp").c_str(), 0640), 0);
    const CliRun r = run({"-o", "theirs.bmp", TYPICAL});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat info;
    ASSERT_EQ(stat(path("theirs.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_size, TYPICAL_PICTURE_SIZE);
}

} // namespace
