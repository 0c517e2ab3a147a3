// What differs between the systems Vorn runs on: temporary files and replacing a file, running a
// risky check where a crash cannot harm the program, showing a drawn frame, and the executable's
// own path. Each
// system has its own source file; the build picks one.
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
// Brings what was just drawn on the screen to the display. Under Wine a frame drawn to the full
// screen shows only once a thread of the program waits for messages, which a loop that sleeps
// between frames never does; elsewhere there is nothing to do.
void flush_screen_output();
// The running executable's own path, NUL-terminated. 0 or -1.
int executable_path(char *path, size_t size);
// The last directory separator in path, or null.
char *last_path_separator(char *path);
