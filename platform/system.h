// What differs between the systems Vorn runs on; each system has its own source file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "outcome/outcome.h"

struct stat;

// The line end of a text file on this system: "\n", or "\r\n" on Windows.
extern const char TEXT_LINE_END[];
// The characters that separate the folders of a path: "/", or "/\\" on Windows.
extern const char PATH_SEPARATORS[];

enum {
    // Bytes of a path that the file rules take, NUL included: Linux's PATH_MAX.
    FILE_PATH_SIZE = 4096,
    // Room for the path of a temporary file: its target's path and the ending that makes it
    // unique.
    TEMPORARY_PATH_SIZE = FILE_PATH_SIZE + 32,
};

// Every call that can fail gives an Outcome: done, or OUTCOME_CANNOT_WRITE (OUTCOME_CANNOT_READ
// for what only looks at a file) with the system's reason.

// Creates and opens a new, empty file for writing in binary mode into file, under a name that
// nobody can foresee and that no existing file or link has, in target's folder: target's name
// followed by ".tmp" and random characters, the name cut short first where the whole would be
// longer than a file name may be. Its path goes to path (TEMPORARY_PATH_SIZE bytes). The file
// gets the mode, owner and group of existing, the file that it is to replace, as far as this
// process may give them, or what a plain fopen gives a new file when existing is null.
// The file is made through its folder opened once, so that a path as long as the system takes
// has its temporary file beside it, whose own path would be longer.
// Until move_temporary_file or remove_temporary_file, the file is recorded, and the signals that
// end a process by default and can be caught remove it and then take the action set before:
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ, which a person or the writing sends,
// whatever was set for them (a handler that was there is called; the default ends the process
// by the signal); SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU and SIGIO while they
// are at their default, as a handler of the program's own for them does not end it. A signal
// ignored before stays ignored. On Windows Ctrl-C, Ctrl-Break and closing the console remove it.
// On failure file is null.
Outcome create_temporary_file(const char *target, const struct stat *existing, char *path,
                              FILE *&file);
// Moves the temporary file from over to, the target in the same folder, replacing to when it
// exists, and forgets from; on failure from is still recorded.
Outcome move_temporary_file(const char *from, const char *to);
// Removes the temporary file path and forgets it, keeping errno.
void remove_temporary_file(const char *path);
// Opens the existing file path for writing in binary mode into file, without emptying it
// first; on failure file is null.
Outcome open_in_place(const char *path, FILE *&file);
// Takes an exclusive lock of file, opened by open_in_place, waiting for the one that another
// writer holds, so that writers of one file follow one another. unlock_file, or closing the
// file, ends it.
Outcome lock_file(FILE *file);
// Flushes file and ends its lock.
Outcome unlock_file(FILE *file);
// A stream of its own into file that writes through the open descriptor, which stays open when
// it is closed; on failure file is null (the reason EBADF when no such descriptor is open for
// writing).
Outcome open_descriptor(int descriptor, FILE *&file);
// Done when this process may write the existing file path, else why not.
Outcome check_writable(const char *path);
// Reserves room for size bytes in file, opened by open_in_place, so that a full disk shows
// before anything in it is overwritten; a file system that cannot reserve room is no failure.
Outcome reserve_file_size(FILE *file, long long size);
// Flushes file and cuts it off where its stream stands.
Outcome end_file_here(FILE *file);
// Flushes file and puts its data on the disk.
Outcome sync_file(FILE *file);
// Puts on the disk the entry of path in its folder, so that a move to path outlives a crash.
Outcome sync_folder_entry(const char *path);
// The file that a write to path reaches, into target (size bytes): path with its symbolic links
// followed, a relative link from the link's own folder, a link that names no file giving the
// name that it holds. A name of an open descriptor (/dev/fd/N, /proc/self/fd/N, which
// /dev/stdout and its kin name) is not followed further: descriptor gets N, else -1. The
// reason of a failure is ELOOP for too long a chain of links.
Outcome resolve_links(const char *path, char *target, size_t size, int *descriptor);
// The descriptor that a write to path goes through: N for a name of the open descriptor N
// (through links), 1 for the same regular file or FIFO as standard output; else -1.
int descriptor_named(const char *path);

// Where a write to path lands, as one text for every way of naming that place: path with its links
// followed (resolve_links), in its folder as the system resolves that (absolute, "." and ".."
// and links resolved) whether or not the file is there yet; on Windows in lower case. It fails
// where the folder is not there.
Outcome destination_of(const char *path, std::string &destination);

// What tells one file from every other while it exists: its device and its number there.
struct FileIdentity {
    unsigned long long device;
    unsigned long long index;
    bool regular; // a regular file, not a folder, a device or a FIFO
    bool fifo;    // a FIFO or a pipe
};

// The identity of the file that path names, its links followed (OUTCOME_CANNOT_READ when it
// cannot be found out).
Outcome identify_file(const char *path, FileIdentity &identity);
// The identity of what the open descriptor has open (OUTCOME_CANNOT_READ when it cannot be
// found out).
Outcome identify_descriptor(int descriptor, FileIdentity &identity);
bool same_file(const FileIdentity &a, const FileIdentity &b);
// Brings what was just drawn on the screen to the display. Under Wine a frame drawn to the full
// screen shows only once a thread of the program waits for messages, which a loop that sleeps
// between frames never does; elsewhere there is nothing to do.
void flush_screen_output();

// Called just before and just after the graphics library starts its threads: the threads it
// starts meanwhile are woken with a lenient timer, so that their polling every millisecond
// costs little while the program rests; the program's own thread keeps a precise one.
void begin_lenient_library_timers();
void end_lenient_library_timers();
// Why load_module_symbol gave no symbol.
enum ModuleFailureKind {
    MODULE_NOT_FOUND,      // neither place holds the module (always so on Windows)
    MODULE_NOT_LOADED,     // the first module found cannot be loaded
    MODULE_WITHOUT_SYMBOL, // the first module found holds no such symbol
};

struct ModuleFailure {
    ModuleFailureKind kind;
    std::string path;           // the module found; MODULE_NOT_FOUND: the first place looked at
    std::string other_path;     // MODULE_NOT_FOUND: the second place looked at
    std::string loader_message; // MODULE_NOT_LOADED: the loader's own message
    int error;                  // MODULE_NOT_FOUND: why the last place holds no module (errno)
};

// Loads the shared module name from the running program's own folder, or else from folder, a
// path relative to that folder, and returns the address of symbol in it; null, with failure
// filled in, when neither can be loaded or holds it. A module that is there but cannot be
// loaded is the one reported: the second place is looked at only when the first has none.
// Always null on Windows, where Vorn loads no modules.
const void *load_module_symbol(const char *name, const char *folder, const char *symbol,
                               ModuleFailure &failure);
// The main loop's rest: returns once signal_input has been called since the last return, or
// after timeout_ms. signal_input may be called from any thread (the library's input callbacks).
void wait_for_input(int timeout_ms);
void signal_input();
