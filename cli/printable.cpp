// One-line messages. One column per byte: what a terminal would not show as one plain
// character becomes '?'.
#include "cli/printable.h"

#include <cstdio>
#include <cstring>
#include <vector>

char printable_char(char ch)
{
    const unsigned char byte = static_cast<unsigned char>(ch);
    return byte < 32 || byte >= 127 ? '?' : ch;
}

void format_quoted(char *dest, size_t size, const char *format, const char *text)
{
    std::vector<char> shown(text, text + strlen(text) + 1);
    for (char &ch : shown)
        ch = ch == '\0' ? ch : printable_char(ch);
    snprintf(dest, size, format, shown.data());
}

void append_reason(char *message, size_t size, int reason)
{
    if (reason == 0)
        return;
    const size_t used = strlen(message);
    if (used + 1 < size)
        snprintf(message + used, size - used, ": %s", strerror(reason));
}

void print_trouble(const char *reason)
{
    fprintf(stderr, "vorn-render: %s\n", reason);
}
