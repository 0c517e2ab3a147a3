// One-line messages, one column per byte, and a batch's listed paths.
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

std::string quoted(const char *format, const char *text)
{
    return formatted(format, printable_text(text).c_str());
}

void append_reason(std::string &message, int reason)
{
    if (reason != 0)
        message += formatted(": %s", strerror(reason));
}

void print_trouble(const std::string &reason)
{
    fprintf(stderr, RENDER_TROUBLE_FORMAT, reason.c_str());
}

void print_standard_output_trouble(int reason)
{
    std::string message = CANNOT_WRITE_STANDARD_OUTPUT;
    append_reason(message, reason);
    print_trouble(message);
}

std::string listed_path(const char *path)
{
    if (strpbrk(path, "\n\r\\") == nullptr)
        return path;
    std::string listed = "\\";
    for (const char *ch = path; *ch != '\0'; ++ch) {
        if (*ch == '\n')
            listed += "\\n";
        else if (*ch == '\r')
            listed += "\\r";
        else if (*ch == '\\')
            listed += "\\\\";
        else
            listed += *ch;
    }
    return listed;
}
