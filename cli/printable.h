// Messages of one line: text echoed one column per byte (control bytes and bytes from 127 up
// shown as '?'), the system's reason for a failure, and the line that reports trouble.
#pragma once

#include <cstddef>

#include "model/limits.h"

// A one-line message's buffer: room for a quoted path and the system's reason.
enum { MESSAGE_SIZE = 2 * PATH_BUFFER_SIZE };

char printable_char(char ch);
// Formats into dest a message whose format holds one %s, filled with text through
// printable_char, so that a name with a line end in it cannot break the one-line message.
void format_quoted(char *dest, size_t size, const char *format, const char *text);
// Appends ": " and the system's text for errno value reason; nothing when reason is 0.
void append_reason(char *message, size_t size, int reason);
// Prints "vorn-render: " and reason on a line of standard error.
void print_trouble(const char *reason);
