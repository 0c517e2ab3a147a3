// The proposition file: one line of text, the proposition, and a newline.
#pragma once

#include "files/outcome.h"
#include "model/limits.h"

// What a load left out of the first line, which it reads up to MAX_LOADED_LENGTH characters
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

// Reads the first line of path into text (at least FILE_LINE_BOUND bytes): at most
// MAX_LOADED_LENGTH characters after a UTF-8 byte-order mark at the start, which is skipped, one
// line end (LF, or CR LF) removed. An empty file (or one that holds only the mark) leaves text
// as it was; text is changed only when done. cut, when given, says what was left out.
Outcome read_proposition_file(const char *path, char *text, LineCut *cut = nullptr);
// Writes text and the system's line end; the file and its folder are on the disk before the
// write is done (DURABLE).
Outcome write_proposition_file(const char *path, const char *text);
