// Where vorn-render's picture goes under hostile use: its own input, descriptors by name, long
// names, a full file system, a module that cannot be loaded, signals in the middle of a write,
// and a file of another user's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/test_cli_process.h"

namespace {

const char TYPICAL[] = "a & (b | !c)";
const long TYPICAL_PICTURE_SIZE = 54 + 2028L * 600;

class Outputs : public FolderTest {
protected:
    CliRun run(const std::vector<std::string> &args, const CliSetup &setup = CliSetup()) const
    {
        return run_cli(args, dir_, setup);
    }
    // script run by bash in the test's folder, "$R" standing for vorn-render.
    CliRun bash(const std::string &script) const
    {
        CliSetup setup;
        setup.program = "/bin/bash";
        return run_cli({"-c", "R='" + std::string(VORN_RENDER) + "'; " + script}, dir_, setup);
    }
};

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
    EXPECT_EQ(folder_entries(dir_), (std::vector<std::string>{"got.dot", "open.bmp"}));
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
    EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"bin"});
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
// growing, a signal that ends a process comes. The process ends by that very signal, its
// temporary file is gone and the old picture is whole.
TEST_F(Outputs, ASignalInTheMiddleOfTheLargestPictureLeavesNoTemporaryFile)
{
    std::string largest = "a";
    for (int i = 1; i < 255; ++i)
        largest += "&a";
    const struct {
        const char *name;
        int signal_number;
    } cases[] = {
        {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
        {"SIGQUIT", SIGQUIT}, {"SIGPIPE", SIGPIPE}, {"SIGXFSZ", SIGXFSZ},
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
