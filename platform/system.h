// What differs between the systems Vorn runs on: temporary files and replacing a file, running a
// risky check where a crash cannot harm the program. Each system has its own source file; the
// build picks one.
#pragma once

#include <cstddef>

struct stat;

// Creates a new, empty file from path_template, whose last six characters "XXXXXX" are
// replaced in place, with the mode of existing, or the mode a new file gets when existing is
// null. 0, or -1 (errno tells why).
int create_temporary_file(char *path_template, const struct stat *existing);
// Moves from over to, replacing to when it exists. 0 or -1.
int move_file_over(const char *from, const char *to);
// Runs check(argument) where a crash in it cannot harm the program (a child process) and
// returns its result, 0 when it crashed; where no such place exists, returns 1 unchecked.
int run_isolated(int (*check)(const char *), const char *argument);
