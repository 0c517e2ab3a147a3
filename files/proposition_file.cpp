// Reading and writing the one-line proposition file.
#include "files/proposition_file.h"

#include <cstdio>
#include <cstring>

#include "files/replace_file.h"
#include "platform/system.h"

Outcome read_proposition_file(const char *path, char *text, LineCut *cut)
{
    if (cut != nullptr)
        *cut = {LINE_WHOLE, 0};
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return read_failure();
    // Byte by byte, and no further than the first LF: a terminal or a pipe is not waited on for
    // more than the line, which is all that the rule looks at.
    unsigned char start[FILE_START_SIZE];
    size_t count = 0;
    int ch = EOF;
    while (count < FILE_START_SIZE && (ch = getc(file)) != EOF) {
        start[count++] = static_cast<unsigned char>(ch);
        if (ch == '\n')
            break;
    }
    const Outcome read = ferror(file) ? read_failure() : done();
    fclose(file);
    if (read.failed())
        return read;
    // Read into a line of its own first, so that a failed read never leaves half a line in text.
    const FileLine line = file_line(start, count, ch == EOF);
    if (line.empty)
        return done(); // the previous text stays
    if (cut != nullptr)
        *cut = line.cut;
    memcpy(text, line.text, strlen(line.text) + 1);
    return done();
}

Outcome write_proposition_file(const char *path, const char *text)
{
    const size_t size = strlen(text) + strlen(TEXT_LINE_END);
    FileReplacement replacement;
    const Outcome begun =
        begin_replacement(replacement, path, static_cast<long long>(size), DURABLE);
    if (begun.failed())
        return begun;
    // The line end that a text-mode stream would write on this system.
    const bool put =
        fputs(text, replacement.file) >= 0 && fputs(TEXT_LINE_END, replacement.file) >= 0;
    return finish_replacement(replacement, put ? done() : write_failure());
}
