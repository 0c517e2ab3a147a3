// The proposition file: one line of text, the proposition, and a newline.
#pragma once

#include "files/file_line.h"
#include "model/limits.h"
#include "outcome/outcome.h"

// Reads the first line of path into text (at least FILE_LINE_BOUND bytes) by the load rule of
// files/file_line.h. An empty file (or one that holds only the mark) leaves text as it was; text
// is changed only when done. cut, when given, says what was left out.
Outcome read_proposition_file(const char *path, char *text, LineCut *cut = nullptr);
// Writes text and the system's line end; the file and its folder are on the disk before the
// write is done (DURABLE).
Outcome write_proposition_file(const char *path, const char *text);
