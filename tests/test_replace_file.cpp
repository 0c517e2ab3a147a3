// The safe replacement on real files, its system calls watched and failed through --wrap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/replace_file.h"
#include "tests/outcome_text.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// What the wrapped calls record and how they misbehave; everything off between tests.
struct Seam {
    bool recording = false;
    std::vector<std::string> calls;
    int fsync_file_error = 0; // errno for an fsync of a regular file, 0 to let it run
    int rename_error = 0;
    int reserve_error = 0;   // posix_fallocate's result instead of reserving
    int random_byte = -1;    // every random byte is this one (plus random_step a call), -1: real
    int random_step = 0;
    int signal_after_create = 0; // raised just after an exclusive create made its file, 0: none
};

Seam seam;

long file_size_of(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

} // namespace

extern "C" {

int __real_fsync(int fd);
int __real_renameat(int from_dir, const char *from, int to_dir, const char *to);
int __real_renameat2(int from_dir, const char *from, int to_dir, const char *to,
                     unsigned int flags);
ssize_t __real_getrandom(void *buffer, size_t size, unsigned int flags);
int __real_posix_fallocate(int fd, off_t offset, off_t length);
int __real_ftruncate(int fd, off_t length);
int __real_openat(int dir, const char *path, int flags, ...);

int __wrap_fsync(int fd)
{
    struct stat info;
    if (seam.recording && fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            seam.calls.push_back("fsync folder");
        } else {
            seam.calls.push_back("fsync file of " + std::to_string(info.st_size) + " bytes");
            if (seam.fsync_file_error != 0) {
                errno = seam.fsync_file_error;
                return -1;
            }
        }
    }
    return __real_fsync(fd);
}

int __wrap_openat(int dir, const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int fd = __real_openat(dir, path, flags, mode);
    if (fd >= 0 && (flags & O_EXCL) != 0 && seam.signal_after_create != 0)
        raise(seam.signal_after_create);
    return fd;
}

int __wrap_renameat(int from_dir, const char *from, int to_dir, const char *to)
{
    if (seam.recording) {
        seam.calls.push_back("rename");
        if (seam.rename_error != 0) {
            errno = seam.rename_error;
            return -1;
        }
    }
    return __real_renameat(from_dir, from, to_dir, to);
}

int __wrap_renameat2(int from_dir, const char *from, int to_dir, const char *to,
                     unsigned int flags)
{
    if (seam.recording) {
        seam.calls.push_back(flags == RENAME_EXCHANGE ? "exchange" : "renameat2");
        if (seam.rename_error != 0) {
            errno = seam.rename_error;
            return -1;
        }
    }
    return __real_renameat2(from_dir, from, to_dir, to, flags);
}

ssize_t __wrap_getrandom(void *buffer, size_t size, unsigned int flags)
{
    if (seam.random_byte < 0)
        return __real_getrandom(buffer, size, flags);
    memset(buffer, seam.random_byte, size);
    seam.random_byte += seam.random_step;
    return static_cast<ssize_t>(size);
}

int __wrap_posix_fallocate(int fd, off_t offset, off_t length)
{
    if (seam.recording) {
        seam.calls.push_back("reserve " + std::to_string(offset + length) + " bytes in a file of " +
                             std::to_string(file_size_of(fd)));
        if (seam.reserve_error != 0)
            return seam.reserve_error;
    }
    return __real_posix_fallocate(fd, offset, length);
}

int __wrap_ftruncate(int fd, off_t length)
{
    if (seam.recording)
        seam.calls.push_back("cut at " + std::to_string(length));
    return __real_ftruncate(fd, length);
}

} // extern "C"

namespace {

class ReplaceFile : public InScratchFolder<> {
protected:
    void TearDown() override
    {
        seam = Seam();
        InScratchFolder::TearDown();
    }

    // Every path under the folder, relative to it, links not followed: what a write made or
    // left behind.
    std::set<std::string> listing() const
    {
        std::set<std::string> names;
        std::vector<fs::path> folders{dir_};
        while (!folders.empty()) {
            const fs::path folder = folders.back();
            folders.pop_back();
            for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
                names.insert(entry.path().lexically_relative(dir_).string());
                if (fs::is_directory(fs::symlink_status(entry.path())))
                    folders.push_back(entry.path());
            }
        }
        return names;
    }
    ino_t inode(const std::string &name) const
    {
        struct stat info;
        return stat(path(name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

// Writes data to path through a replacement; begin_replacement's outcome when it fails, else
// finish_replacement's. written false: as if a write of the caller's had failed (EIO).
Outcome replace_with(const std::string &path, const std::string &data, bool written = true,
                     Durability durability = DURABLE)
{
    FileReplacement replacement;
    const Outcome begun = begin_replacement(replacement, path.c_str(),
                                            static_cast<long long>(data.size()), durability);
    if (begun.failed())
        return begun;
    const bool put = fwrite(data.data(), 1, data.size(), replacement.file) == data.size();
    return finish_replacement(replacement,
                              put && written ? done() : failure(OUTCOME_CANNOT_WRITE, EIO));
}

struct Link {
    std::string at;   // the link, under the test's folder
    std::string text; // what it holds; a leading "/" stands for the test's folder
};

struct LinkCase {
    const char *name;
    std::vector<Link> links;
    std::string written; // the path given to the write, under the test's folder
    std::string reached; // the file that gets the new contents
    bool exists;         // the reached file is there before the write
};

TEST_F(ReplaceFile, WritesTheFileThatALinkNamesAndKeepsTheLink)
{
    const LinkCase cases[] = {
        {"absolute link", {{"link.vrn", "/real.vrn"}}, "link.vrn", "real.vrn", true},
        {"relative link", {{"link.vrn", "real.vrn"}}, "link.vrn", "real.vrn", true},
        {"relative link in another folder, read from the link's folder",
         {{"links/link.vrn", "../data/real.vrn"}}, "links/link.vrn", "data/real.vrn", true},
        {"absolute link in another folder", {{"links/link.vrn", "/data/real.vrn"}},
         "links/link.vrn", "data/real.vrn", true},
        {"chain of links, each read from its own folder",
         {{"first.vrn", "links/second.vrn"}, {"links/second.vrn", "../data/real.vrn"}},
         "first.vrn", "data/real.vrn", true},
        {"dangling link makes the file that it names", {{"links/link.vrn", "../data/new.vrn"}},
         "links/link.vrn", "data/new.vrn", false},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(path("links"));
        fs::create_directories(path("data"));
        if (c.exists) {
            put(c.reached, "old contents, longer than the new\n");
            chmod(path(c.reached).c_str(), 0640);
        }
        for (const Link &link : c.links) {
            const std::string text = link.text[0] == '/' ? dir_ + link.text : link.text;
            ASSERT_EQ(symlink(text.c_str(), path(link.at).c_str()), 0);
        }
        std::set<std::string> expected = listing();
        expected.insert(c.reached);

        ASSERT_EQ(outcome_text(replace_with(path(c.written), "a & b\n")), "done");
        EXPECT_EQ(get(c.reached), "a & b\n");
        for (const Link &link : c.links) {
            const std::string text = link.text[0] == '/' ? dir_ + link.text : link.text;
            ASSERT_TRUE(fs::is_symlink(path(link.at))) << link.at << " is no longer a link";
            EXPECT_EQ(fs::read_symlink(path(link.at)).string(), text);
        }
        if (c.exists) {
            struct stat info;
            ASSERT_EQ(stat(path(c.reached).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0640u);
        }
        EXPECT_EQ(listing(), expected) << "a temporary file was left behind";
    }
}

TEST_F(ReplaceFile, ALoopOfLinksIsRefused)
{
    ASSERT_EQ(symlink("second.vrn", path("first.vrn").c_str()), 0);
    ASSERT_EQ(symlink("first.vrn", path("second.vrn").c_str()), 0);
    EXPECT_EQ(outcome_text(replace_with(path("first.vrn"), "a\n")),
              "cannot write: Too many levels of symbolic links");
    EXPECT_EQ(listing(), (std::set<std::string>{"first.vrn", "second.vrn"}));
    EXPECT_TRUE(fs::is_symlink(path("first.vrn")));
}

// Replacements of one file open side by side: each has a name of its own with a random ending
// beside the target, a new file of its own, and none is left once given up.
TEST_F(ReplaceFile, TemporaryNamesAreFreshAndRandom)
{
    put("p.vrn", "old\n");
    const std::string prefix = path("p.vrn") + ".tmp";
    std::vector<FileReplacement> open(20);
    std::set<std::string> names;
    std::set<char> characters;
    for (FileReplacement &r : open) {
        ASSERT_FALSE(begin_replacement(r, path("p.vrn").c_str(), 4, REMADE).failed());
        const std::string name = r.temporary;
        ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
        const std::string ending = name.substr(prefix.size());
        EXPECT_GE(ending.size(), 12u) << name;
        for (char ch : ending) {
            EXPECT_TRUE(isalnum(static_cast<unsigned char>(ch))) << name;
            characters.insert(ch);
        }
        names.insert(name);
    }
    EXPECT_EQ(names.size(), open.size());
    // 240 characters drawn from 62 cover far more than a handful; a counter would not.
    EXPECT_GT(characters.size(), 30u);
    EXPECT_EQ(listing().size(), open.size() + 1);
    for (FileReplacement &r : open)
        EXPECT_TRUE(finish_replacement(r, failure(OUTCOME_CANNOT_WRITE)).failed());
    EXPECT_EQ(listing(), std::set<std::string>{"p.vrn"});
    EXPECT_EQ(get("p.vrn"), "old\n");
}

TEST_F(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    put("old.vrn", "old\n");
    // The caller's own failure is the one given back.
    EXPECT_EQ(outcome_text(replace_with(path("old.vrn"), "new contents\n", false)),
              "cannot write: Input/output error");
    EXPECT_EQ(get("old.vrn"), "old\n");
    EXPECT_TRUE(replace_with(path("new.vrn"), "new contents\n", false).failed());
    EXPECT_EQ(listing(), std::set<std::string>{"old.vrn"});
}

TEST_F(ReplaceFile, AFifoIsWrittenInPlaceAndKept)
{
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // The reader's end, open before the write so that the writer need not wait for one; it
    // sees the end of the data at once if the write never reaches the FIFO.
    const int reader = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Outcome result = replace_with(path("pipe"), "a & b\n");
    char received[64];
    const ssize_t n = read(reader, received, sizeof received);
    close(reader);
    EXPECT_EQ(outcome_text(result), "done");
    EXPECT_EQ(std::string(received, n > 0 ? static_cast<size_t>(n) : 0), "a & b\n");
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_EQ(listing(), std::set<std::string>{"pipe"});
}

// ---- The calls under it -----------------------------------------------------------------------

// A durable file (the proposition file) is on the disk before the rename and its folder after
// it; what is made again (a picture) is moved without a sync. An existing file is replaced by a
// swap of the two names, which no file system takes as a cue to write the data out.
TEST_F(ReplaceFile, ADurableFileIsOnTheDiskBeforeTheRenameAndTheFolderAfterIt)
{
    const struct {
        const char *name;
        Durability durability;
        bool exists;
        std::vector<std::string> calls;
    } cases[] = {
        {"an existing durable file", DURABLE, true,
         {"fsync file of 13 bytes", "exchange", "fsync folder"}},
        {"a new durable file: nothing to lose, no sync", DURABLE, false, {"exchange", "rename"}},
        {"an existing picture", REMADE, true, {"exchange"}},
        {"a new picture", REMADE, false, {"exchange", "rename"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("p.vrn"));
        if (c.exists)
            put("p.vrn", "old\n");
        seam.calls.clear();
        seam.recording = true;
        EXPECT_EQ(outcome_text(replace_with(path("p.vrn"), "new contents\n", true, c.durability)),
                  "done");
        seam.recording = false;
        EXPECT_EQ(seam.calls, c.calls);
        EXPECT_EQ(get("p.vrn"), "new contents\n");
        EXPECT_EQ(listing(), std::set<std::string>{"p.vrn"}) << "the old file is left";
    }
}

TEST_F(ReplaceFile, AFailedSyncOrRenameLeavesTheOldFileAndNoTemporary)
{
    const struct {
        const char *name;
        int fsync_file_error;
        int rename_error;
    } cases[] = {
        {"the file's data cannot be put on the disk", EIO, 0},
        {"the rename fails", 0, EIO},
    };
    put("p.vrn", "old\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seam.fsync_file_error = c.fsync_file_error;
        seam.rename_error = c.rename_error;
        seam.recording = true;
        EXPECT_EQ(outcome_text(replace_with(path("p.vrn"), "new contents\n")),
                  "cannot write: Input/output error");
        seam.recording = false;
        EXPECT_EQ(get("p.vrn"), "old\n");
        EXPECT_EQ(listing(), std::set<std::string>{"p.vrn"});
    }
}

// The name that the next temporary file for path gets while the random bytes stay as they are.
std::string next_temporary_name(const std::string &path)
{
    const int byte = seam.random_byte;
    FileReplacement replacement;
    if (begin_replacement(replacement, path.c_str(), 0, REMADE).failed())
        return "";
    const std::string name = replacement.temporary;
    finish_replacement(replacement, failure(OUTCOME_CANNOT_WRITE));
    seam.random_byte = byte;
    return name;
}

// A link planted under the temporary name that is tried first, pointing at a file of someone
// else's: the exclusive create refuses the name, the next one is tried, the victim is untouched.
TEST_F(ReplaceFile, ALinkPlantedUnderTheTemporaryNameIsNeverFollowed)
{
    put("victim", "someone else's file\n");
    seam.random_byte = 7;
    seam.random_step = 1;
    const std::string planted = next_temporary_name(path("p.vrn"));
    ASSERT_FALSE(planted.empty());
    ASSERT_EQ(symlink(path("victim").c_str(), planted.c_str()), 0);

    FileReplacement replacement;
    ASSERT_FALSE(begin_replacement(replacement, path("p.vrn").c_str(), 2, REMADE).failed());
    EXPECT_NE(std::string(replacement.temporary), planted);
    ASSERT_GE(fputs("a\n", replacement.file), 0);
    EXPECT_EQ(outcome_text(finish_replacement(replacement, done())), "done");

    EXPECT_EQ(get("p.vrn"), "a\n");
    EXPECT_EQ(get("victim"), "someone else's file\n");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(listing().size(), 3u);
}

// Every name tried is taken (the random bytes never change): a new file cannot be made, and an
// existing one is written in place, its room reserved while its old contents are all there.
TEST_F(ReplaceFile, AFolderThatTakesNoTemporaryFileGetsTheExistingFileWrittenInPlace)
{
    put("p.vrn", "old contents, longer than the new\n");
    seam.random_byte = 7;
    const std::string taken = next_temporary_name(path("p.vrn"));
    put(fs::path(taken).filename().string(), "taken\n");
    const std::string taken_new = next_temporary_name(path("new.vrn"));
    put(fs::path(taken_new).filename().string(), "taken\n");
    const ino_t before = inode("p.vrn");

    EXPECT_EQ(outcome_text(replace_with(path("new.vrn"), "a\n")), "cannot write: File exists");
    EXPECT_FALSE(fs::exists(path("new.vrn")));

    seam.recording = true;
    EXPECT_EQ(outcome_text(replace_with(path("p.vrn"), "a & b\n")), "done");
    seam.recording = false;
    EXPECT_EQ(seam.calls,
              (std::vector<std::string>{"reserve 6 bytes in a file of 34", "cut at 6"}));
    EXPECT_EQ(get("p.vrn"), "a & b\n");
    EXPECT_EQ(inode("p.vrn"), before) << "the file was replaced, not written in place";
    EXPECT_EQ(get(fs::path(taken).filename().string()), "taken\n");
    EXPECT_EQ(listing().size(), 3u);
}

TEST_F(ReplaceFile, NoRoomForAFileWrittenInPlaceLeavesItsOldContents)
{
    put("p.vrn", "old\n");
    seam.random_byte = 7;
    const std::string taken = next_temporary_name(path("p.vrn"));
    put(fs::path(taken).filename().string(), "taken\n");
    seam.reserve_error = ENOSPC;
    seam.recording = true;
    EXPECT_EQ(outcome_text(replace_with(path("p.vrn"), std::string(100000, 'x'))),
              "cannot write: No space left on device");
    seam.recording = false;
    EXPECT_EQ(seam.calls, std::vector<std::string>{"reserve 100000 bytes in a file of 4"});
    EXPECT_EQ(get("p.vrn"), "old\n");
}

// ---- Long names and descriptors -----------------------------------------------------------------

// The temporary file of a name as long as a name may be is named within that length too: the
// target's name cut short, then the ending.
TEST_F(ReplaceFile, TheTemporaryNameOfALongNameFitsTheLongestName)
{
    for (size_t length : {240u, 250u, 255u}) {
        SCOPED_TRACE(std::to_string(length) + " characters");
        const std::string name(length, 'n');
        const std::string temporary = next_temporary_name(path(name));
        ASSERT_FALSE(temporary.empty());
        const std::string temporary_name = fs::path(temporary).filename().string();
        EXPECT_LE(temporary_name.size(), 255u);
        const size_t kept = temporary_name.find(".tmp");
        ASSERT_NE(kept, std::string::npos);
        EXPECT_EQ(temporary_name.substr(0, kept), name.substr(0, kept));
        EXPECT_EQ(temporary_name.size() - kept, 16u) << ".tmp and 12 random characters";
        EXPECT_EQ(outcome_text(replace_with(path(name), "a\n")), "done");
        EXPECT_EQ(outcome_text(replace_with(path(name), "b\n")), "done");
        EXPECT_EQ(get(name), "b\n");
        EXPECT_EQ(listing(), std::set<std::string>{name});
        fs::remove(path(name));
    }
}

// A name of an open descriptor, however it is reached, is written through that descriptor: a
// pipe, which no name on the disk reaches, and a file, which stays the one the descriptor has
// open. A closed one is no file.
TEST_F(ReplaceFile, ANameOfAnOpenDescriptorIsWrittenThroughIt)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    put("open.vrn", "");
    const int file = open(path("open.vrn").c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    const ino_t before = inode("open.vrn");
    const std::string pipe_name = "/proc/self/fd/" + std::to_string(ends[1]);
    ASSERT_EQ(symlink(pipe_name.c_str(), path("to-pipe").c_str()), 0);
    const struct {
        const char *name;
        std::string path;
        int reader; // where the data is read back, -1: from open.vrn
    } cases[] = {
        {"a pipe by /dev/fd", "/dev/fd/" + std::to_string(ends[1]), ends[0]},
        {"a pipe through a link to /proc/self/fd", path("to-pipe"), ends[0]},
        {"a file by /proc/self/fd", "/proc/self/fd/" + std::to_string(file), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome_text(replace_with(c.path, "a & b\n")), "done");
        char received[64] = {};
        const ssize_t n = c.reader >= 0 ? read(c.reader, received, sizeof received) : 0;
        EXPECT_EQ(c.reader >= 0 ? std::string(received, n > 0 ? static_cast<size_t>(n) : 0)
                                : get("open.vrn"),
                  "a & b\n");
    }
    EXPECT_EQ(inode("open.vrn"), before) << "the descriptor's file was replaced";
    EXPECT_EQ(listing(), (std::set<std::string>{"open.vrn", "to-pipe"}));
    EXPECT_EQ(write(ends[1], "x", 1), 1) << "the descriptor was closed";
    close(file);
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(outcome_text(replace_with("/dev/fd/" + std::to_string(file), "a\n")),
              "cannot write: Bad file descriptor");
}

// ---- Signals ----------------------------------------------------------------------------------

// What a child process that writes a replacement of p.vrn did when a signal came; the parent
// looks at the folder afterwards.
struct SignalCase {
    const char *name;
    int signal_number;
    void (*before)(int signal_number); // sets what the signal does before the replacement
    bool raise_after_create;           // raised by the exclusive create, not after a write
    bool killed;                       // the child ends by the signal, else it exits
    int exit_status;
    const char *contents; // p.vrn's afterwards
};

// A handler that was there before: it finds the temporary file gone already and says so.
std::string recorded_temporary;

void previous_handler(int)
{
    _exit(access(recorded_temporary.c_str(), F_OK) != 0 ? 40 : 41);
}

void set_default(int signal_number)
{
    signal(signal_number, SIG_DFL);
}

void set_handler(int signal_number)
{
    signal(signal_number, previous_handler);
}

// As the graphics library's X11 handler does when another thread holds the display: the default
// back, the signal raised again, then abort().
void raising_handler(int signal_number)
{
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    abort();
}

void set_raising_handler(int signal_number)
{
    signal(signal_number, raising_handler);
}

void set_ignored(int signal_number)
{
    signal(signal_number, SIG_IGN);
}

// The child's side: the replacement, the signal, and 0 once it is written, or 1.
[[noreturn]] void write_through_signal(const std::string &target, const SignalCase &c)
{
    c.before(c.signal_number);
    seam.signal_after_create = c.raise_after_create ? c.signal_number : 0;
    FileReplacement replacement;
    if (begin_replacement(replacement, target.c_str(), 0, REMADE).failed())
        _exit(1);
    seam.signal_after_create = 0;
    recorded_temporary = replacement.temporary;
    fputs("new\n", replacement.file);
    fflush(replacement.file);
    if (!c.raise_after_create)
        raise(c.signal_number);
    _exit(finish_replacement(replacement, done()).failed() ? 1 : 0);
}

// The signal removes the temporary file, then takes the action set before: the default ends the
// process by it, a handler is called with the signal unblocked (so that its own raise of the
// signal ends the process by it), an ignored signal stays ignored. A signal raised as the
// temporary file is made waits until its name is recorded, and then removes it too.
TEST_F(ReplaceFile, ASignalRemovesTheTemporaryFileThenTakesTheActionSetBefore)
{
    const SignalCase cases[] = {
        {"the default action", SIGTERM, set_default, false, true, 0, "old\n"},
        {"SIGINT's default", SIGINT, set_default, false, true, 0, "old\n"},
        {"a handler set before, called once the file is gone", SIGHUP, set_handler, false, false,
         40, "old\n"},
        {"an ignored signal stays ignored", SIGQUIT, set_ignored, false, false, 0, "new\n"},
        {"a handler set before that raises the signal again ends the process by it", SIGTERM,
         set_raising_handler, false, true, 0, "old\n"},
        {"a signal while the file is made", SIGTERM, set_default, true, true, 0, "old\n"},
    };
    for (const SignalCase &c : cases) {
        SCOPED_TRACE(c.name);
        put("p.vrn", "old\n");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            write_through_signal(path("p.vrn"), c);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number)
                << "wait status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_status)
                << "wait status " << status;
        }
        EXPECT_EQ(get("p.vrn"), c.contents);
        EXPECT_EQ(listing(), std::set<std::string>{"p.vrn"});
    }
}

struct ActionCase {
    int signal_number;
    void (*before)(int); // the action set before
    bool taken;          // whether the removing handler takes its place meanwhile
};

// While there are temporary files, every signal that ends a process by default and can be
// caught removes them: those that a person or the writing sends (Ctrl-C, a closed terminal or
// pipe, the file size limit...) also when a handler was set for them, which is then called; the
// others (timers, SIGUSR1...) only at their default action, as a handler of the program's own
// for them does not end it. Once the last file is gone, each does what it did before.
TEST_F(ReplaceFile, TheActionsSetBeforeComeBackWithTheLastTemporaryFile)
{
    // Two rounds, each signal at most once in a round.
    const std::vector<std::vector<ActionCase>> rounds = {
        {{SIGINT, previous_handler, true},
         {SIGTERM, previous_handler, true},
         {SIGHUP, previous_handler, true},
         {SIGQUIT, previous_handler, true},
         {SIGPIPE, previous_handler, true},
         {SIGXFSZ, previous_handler, true},
         {SIGUSR1, SIG_DFL, true},
         {SIGUSR2, SIG_DFL, true},
         {SIGALRM, SIG_DFL, true},
         {SIGVTALRM, SIG_DFL, true},
         {SIGPROF, SIG_DFL, true},
         {SIGXCPU, SIG_DFL, true},
         {SIGIO, SIG_DFL, true}},
        {{SIGTERM, previous_handler, true},
         {SIGUSR2, previous_handler, false},
         {SIGALRM, previous_handler, false},
         {SIGINT, SIG_IGN, false}},
    };
    for (const std::vector<ActionCase> &round : rounds) {
        SCOPED_TRACE("round of " + std::to_string(round.size()));
        for (const ActionCase &c : round)
            signal(c.signal_number, c.before);
        FileReplacement first, second;
        ASSERT_FALSE(begin_replacement(first, path("a.vrn").c_str(), 0, REMADE).failed());
        ASSERT_FALSE(begin_replacement(second, path("b.vrn").c_str(), 0, REMADE).failed());
        for (const ActionCase &c : round) {
            struct sigaction during;
            sigaction(c.signal_number, nullptr, &during);
            EXPECT_EQ(during.sa_handler != c.before, c.taken) << strsignal(c.signal_number);
        }
        EXPECT_FALSE(finish_replacement(first, done()).failed());
        struct sigaction during;
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, previous_handler) << "one temporary file is still there";
        EXPECT_FALSE(finish_replacement(second, done()).failed());
        for (const ActionCase &c : round) {
            struct sigaction after;
            sigaction(c.signal_number, nullptr, &after);
            EXPECT_EQ(after.sa_handler, c.before) << strsignal(c.signal_number);
            signal(c.signal_number, SIG_DFL);
        }
    }
}

} // namespace
