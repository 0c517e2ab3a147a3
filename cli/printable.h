// One-line messages: text echoed one column per byte, the system's reason, the trouble line;
// and the paths that a batch lists.
#pragma once

#include <string>

// Room for a message of fixed words alone, with no path in it (the library's start).
enum { WORDS_MESSAGE_SIZE = 256 };

// What a terminal would not show as one plain character (control bytes and bytes from 127 up)
// becomes '?', so that a name with a line end in it cannot break a one-line message.
char printable_char(char ch);
std::string printable_text(const char *text);
// The text that format, a printf format, gives with the arguments, however long.
__attribute__((format(printf, 1, 2))) std::string formatted(const char *format, ...);
// The message that format, a printf format holding one %s, gives with printable_text(text).
std::string quoted(const char *format, const char *text);
// Appends ": " and the system's text for errno value reason; nothing when reason is 0.
void append_reason(std::string &message, int reason);
// Prints "vorn-render: " and reason on a line of standard error.
void print_trouble(const std::string &reason);
// The same for a write of standard output that failed with the errno value reason.
void print_standard_output_trouble(int reason);
// path as one line of a batch's list, without its line end, as the checksum tools of coreutils
// print a file's name: a path holding a newline, a carriage return or a backslash starts with a
// backslash and has each of them as \n, \r or \\, so that a script can reverse it; any other
// path as it is.
std::string listed_path(const char *path);
