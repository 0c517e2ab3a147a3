// One-line messages, one column per byte.
#include "cli/printable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "words/words.h"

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
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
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
