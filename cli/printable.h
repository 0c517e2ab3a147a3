// One-line messages: text echoed one column per byte, the system's reason, the trouble line.
#pragma once

#include <cstddef>
#include <string>

#include "model/limits.h"

// A one-line message's buffer: room for a quoted path and the system's reason.
enum { MESSAGE_SIZE = 2 * PATH_BUFFER_SIZE };

// What a terminal would not show as one plain character (control bytes and bytes from 127 up)
// becomes '?', so that a name with a line end in it cannot break a one-line message.
char printable_char(char ch);
std::string printable_text(const char *text);
// The text that format, a printf format, gives with the arguments, however long.
__attribute__((format(printf, 1, 2))) std::string formatted(const char *format, ...);
// Formats into dest a message whose format holds one %s, filled with printable_text(text).
void format_quoted(char *dest, size_t size, const char *format, const char *text);
// Appends ": " and the system's text for errno value reason; nothing when reason is 0.
void append_reason(char *message, size_t size, int reason);
// Prints "vorn-render: " and reason on a line of standard error.
void print_trouble(const char *reason);
// The same for a write of standard output that failed with the errno value reason.
void print_standard_output_trouble(int reason);
