// Reading and writing the one-line proposition file.
#include "files/proposition_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/replace_file.h"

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
    FileReplacement replacement;
    if (begin_replacement(replacement, path) != 0)
        return FILE_CANNOT_OPEN;
    FILE *file = fopen(replacement.temporary, "w");
    if (file == nullptr) {
        finish_replacement(replacement, 0);
        return FILE_CANNOT_OPEN;
    }
    int written = fprintf(file, "%s\n", text) >= 0;
    written = (fclose(file) == 0) && written;
    if (finish_replacement(replacement, written) != 0)
        return FILE_CANNOT_WRITE;
    return FILE_OK;
}
