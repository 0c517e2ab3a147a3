// One-line messages, one column per byte.
#include "cli/printable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "words/words.h"
#include "writers/text_append.h"

char printable_char(char ch)
{
    const unsigned char byte = static_cast<unsigned char>(ch);
    return byte < 32 || byte >= 127 ? '?' : ch;
}

std::string printable_text(const char *text)
{
    std::string shown = text;
    for (char &ch : shown)
        ch = printable_char(ch);
    return shown;
}

std::string formatted(const char *format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    append_vformat(text, format, args);
    va_end(args);
    return text;
}

void format_quoted(char *dest, size_t size, const char *format, const char *text)
{
    snprintf(dest, size, format, printable_text(text).c_str());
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
    fprintf(stderr, RENDER_TROUBLE_FORMAT, reason);
}

void print_standard_output_trouble(int reason)
{
    char message[MESSAGE_SIZE];
    snprintf(message, sizeof message, "%s", CANNOT_WRITE_STANDARD_OUTPUT);
    append_reason(message, sizeof message, reason);
    print_trouble(message);
}
