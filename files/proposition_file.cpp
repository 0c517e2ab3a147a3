// Reading and writing the one-line proposition file.
#include "files/proposition_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/replace_file.h"
#include "platform/system.h"

// The UTF-8 byte-order mark that an editor may save before the text (Windows' "UTF-8 with
// BOM"): a load skips it, as it skips the line end.
static const unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};

// Reads a byte-order mark at the start of file and skips it. What began like one but is none
// is the line's start: its bytes go to line, with the byte that differs unless the file ended
// there. The number of bytes put into line.
static size_t skip_byte_order_mark(FILE *file, char *line)
{
    size_t matched = 0;
    int ch = EOF;
    while (matched < sizeof BYTE_ORDER_MARK && (ch = getc(file)) == BYTE_ORDER_MARK[matched])
        ++matched;
    if (matched == sizeof BYTE_ORDER_MARK)
        return 0;
    memcpy(line, BYTE_ORDER_MARK, matched);
    if (ch == EOF)
        return matched;
    line[matched] = static_cast<char>(ch);
    return matched + 1;
}

// Whether the line of a full read (MAX_LOADED_LENGTH characters and no newline) goes on past
// it: next is the byte after it, after the one after that when next is a CR. A line end right
// there, or the end of the file, means that the line was read whole.
static bool line_goes_on(int next, int after)
{
    if (next == EOF || next == '\n')
        return false;
    return !(next == '\r' && after == '\n');
}

Outcome read_proposition_file(const char *path, char *text, LineCut *cut)
{
    if (cut != nullptr)
        *cut = {LINE_WHOLE, 0};
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return read_failure();
    // Byte by byte, as fgets reads the line with the bound FILE_LINE_BOUND, so as to see what
    // the bound and a NUL leave out; into a buffer of our own so that a failed read never leaves
    // half a line in text.
    char line[FILE_LINE_BOUND];
    size_t n = skip_byte_order_mark(file, line);
    const bool ended = n > 0 && line[n - 1] == '\n';
    int ch = EOF;
    while (!ended && n < MAX_LOADED_LENGTH && (ch = getc(file)) != EOF) {
        line[n++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    line[n] = '\0';
    const bool full = n == MAX_LOADED_LENGTH && line[n - 1] != '\n';
    const int next = full ? getc(file) : EOF;
    const int after = next == '\r' ? getc(file) : EOF;
    const Outcome read = ferror(file) ? read_failure() : done();
    fclose(file);
    if (read.failed())
        return read;
    if (n == 0)
        return done(); // an empty file: the previous text stays
    // The bound fell between the two bytes of a CR LF: the line holds one character less, as a
    // Windows text stream reads it.
    const bool line_end_at_bound = full && line[n - 1] == '\r' && next == '\n';
    const bool goes_on = full && !line_end_at_bound && line_goes_on(next, after);
    if (line_end_at_bound) {
        line[--n] = '\0';
    } else if (line[n - 1] == '\n') {
        line[--n] = '\0';
        // A file written with CR LF line ends and read without translation.
        if (n > 0 && line[n - 1] == '\r')
            line[--n] = '\0';
    }
    const size_t length = strlen(line);
    if (cut != nullptr && length < n)
        *cut = {LINE_CUT_AT_NUL, static_cast<int>(length)};
    else if (cut != nullptr && goes_on)
        *cut = {LINE_CUT_AT_LENGTH, 0};
    memcpy(text, line, length + 1);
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
