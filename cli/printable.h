// Text echoed to the terminal one column per byte: control bytes and bytes from 127 up are
// shown as '?'.
#pragma once

#include <cstddef>

char printable_char(char ch);
// Formats into dest a message whose format holds one %s, filled with text through
// printable_char, so that a name with a line end in it cannot break the one-line message.
void format_quoted(char *dest, size_t size, const char *format, const char *text);
