// vorn-render run as a subprocess, with no display, in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct CliRun {
    int status;      // the exit status; -1 when it did not exit normally
    std::string out; // standard output
    std::string err; // standard error
};

struct CliSetup {
    std::string program = VORN_RENDER; // the executable to run, by default the one built
    long file_size = -1;                // RLIMIT_FSIZE in bytes for the child, -1 for none
    long address_space = -1;            // RLIMIT_AS in bytes for the child, -1 for none
    int output_fd = -1; // start_cli: the child's standard output, -1 for /dev/null
};

// Runs the program with args in working folder dir, DISPLAY removed from its environment.
CliRun run_cli(const std::vector<std::string> &args, const std::string &dir,
               const CliSetup &setup = CliSetup());

// Starts the program with args in working folder dir, DISPLAY removed from its environment, its
// standard output (unless setup gives one) and error thrown away, every signal at its default and none blocked, and no
// core file written. The process id, or -1; the caller waits for it.
pid_t start_cli(const std::vector<std::string> &args, const std::string &dir,
                const CliSetup &setup = CliSetup());

// A fresh folder under /tmp, removed with remove_folder.
std::string make_folder();
void remove_folder(const std::string &dir);
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &data);
bool file_exists(const std::string &path);
// The names in dir, "." and ".." left out, sorted.
std::vector<std::string> folder_entries(const std::string &dir);

// A test with a fresh folder of its own under /tmp, removed after it.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = make_folder();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { remove_folder(dir_); }

    // The path of name in the test's folder.
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    // Writes text's picture to name in the test's folder, options first; fails the test unless
    // vorn-render succeeds and says nothing on standard error.
    void render(const std::string &name, const std::string &text,
                std::vector<std::string> options = {})
    {
        options.insert(options.end(), {"-o", name, text});
        const CliRun r = run_cli(options, dir_);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
    }

    std::string dir_;
};
