// vorn-render run as a subprocess, with no display, in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/scratch_folder.h"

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

// A test of vorn-render in a fresh folder of its own (tests/scratch_folder.h).
class FolderTest : public InScratchFolder<> {
protected:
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
};
