// The writers' text: printf's appended, and printable ASCII.
#include "writers/document_text.h"

#include <cstdio>

void append_vformat(std::string &out, const char *format, va_list args)
{
    // Grown until the text fits: a C library of Windows may answer -1 for too small a buffer
    // instead of the length it needs.
    const size_t start = out.size();
    size_t room = 128;
    for (;;) {
        out.resize(start + room);
        va_list copy;
        va_copy(copy, args);
        const int length = vsnprintf(&out[start], room, format, copy);
        va_end(copy);
        if (length >= 0 && static_cast<size_t>(length) < room) {
            out.resize(start + static_cast<size_t>(length));
            return;
        }
        room = length > 0 ? static_cast<size_t>(length) + 1 : 2 * room;
    }
}

void append_format(std::string &out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    append_vformat(out, format, args);
    va_end(args);
}

void DocumentBuilder::put(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    append_vformat(out, format, args);
    va_end(args);
}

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
