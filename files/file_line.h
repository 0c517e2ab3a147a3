// The proposition file's load rule as one pure function: a file's first bytes in, its first line
// and what the rule left out. The files module, vorn-render and the page read every file by it.
#pragma once

#include <cstddef>

#include "model/limits.h"

enum {
    BYTE_ORDER_MARK_SIZE = 3, // UTF-8's, which an editor may save before the text
    // The most bytes of a file's start that the rule needs: the mark, the longest line and the
    // two bytes after it, which tell a CR LF line end from a longer line.
    FILE_START_SIZE = BYTE_ORDER_MARK_SIZE + MAX_LOADED_LENGTH + 2,
};

// What the rule left out of the first line, which it reads up to MAX_LOADED_LENGTH characters
// and up to a NUL byte.
enum LineCutKind {
    LINE_WHOLE,         // nothing: the whole line was read
    LINE_CUT_AT_LENGTH, // the line is longer than MAX_LOADED_LENGTH characters
    LINE_CUT_AT_NUL,    // the line holds a NUL byte, where the text ends
};

struct LineCut {
    LineCutKind kind;
    int position; // LINE_CUT_AT_NUL: the NUL's index in the line, from 0
};

struct FileLine {
    bool empty;       // the file holds nothing, or the byte-order mark alone: there is no text
    LineCut cut;      // what was left out of the first line
    bool other_lines; // something besides line ends follows the first line, or may follow it
    char text[FILE_LINE_BOUND]; // the line without its line end; "" when empty
};

// The first line of the file whose first count bytes are start, by the load rules: a UTF-8
// byte-order mark at the start skipped, the bytes up to the first LF, its line end (LF, or CR
// LF) removed, at most MAX_LOADED_LENGTH characters of it, ended at a NUL byte. whole says that
// start is all of the file; else it holds at least FILE_START_SIZE bytes, or up to and with the
// first LF, and what follows them is not known.
FileLine file_line(const unsigned char *start, size_t count, bool whole);
