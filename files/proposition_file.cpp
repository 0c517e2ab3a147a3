// Reading and writing the one-line proposition file.
#include "files/proposition_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/replace_file.h"
#include "platform/system.h"

int read_proposition_file(const char *path, char *text)
{
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return FILE_CANNOT_OPEN;
    // Read into a buffer of our own so that a failed read never leaves half a line in text.
    char line[FILE_LINE_BOUND];
    char *got = fgets(line, FILE_LINE_BOUND, file);
    size_t n = got != nullptr ? strlen(line) : 0;
    // A full line whose last byte is the CR of a CR LF: the bound fell between the two, and the
    // line holds 508 characters as a Windows text stream reads it.
    bool cr_of_line_end =
        n == FILE_LINE_BOUND - 1 && line[n - 1] == '\r' && getc(file) == '\n';
    int failed = ferror(file);
    fclose(file);
    if (failed)
        return FILE_CANNOT_READ;
    if (got == nullptr)
        return FILE_OK; // an empty file: the previous text stays
    if (cr_of_line_end) {
        line[--n] = '\0';
    } else if (n > 0 && line[n - 1] == '\n') {
        line[--n] = '\0';
        // A file written with CR LF line ends and read without translation.
        if (n > 0 && line[n - 1] == '\r')
            line[--n] = '\0';
    }
    memcpy(text, line, n + 1);
    return FILE_OK;
}

int write_proposition_file(const char *path, const char *text)
{
    const size_t size = strlen(text) + strlen(TEXT_LINE_END);
    FileReplacement replacement;
    const int begun = begin_replacement(replacement, path, static_cast<long long>(size));
    if (begun != REPLACE_OK)
        return begun == REPLACE_NO_ROOM ? FILE_CANNOT_WRITE : FILE_CANNOT_OPEN;
    // The line end that a text-mode stream would write on this system.
    const int written =
        fputs(text, replacement.file) >= 0 && fputs(TEXT_LINE_END, replacement.file) >= 0;
    if (finish_replacement(replacement, written) != 0)
        return FILE_CANNOT_WRITE;
    return FILE_OK;
}
