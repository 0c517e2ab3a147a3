// The load rule of the proposition file's first line.
#include "files/file_line.h"

#include <algorithm>
#include <cstring>

static const unsigned char BYTE_ORDER_MARK[BYTE_ORDER_MARK_SIZE] = {0xEF, 0xBB, 0xBF};

FileLine file_line(const unsigned char *start, size_t count, bool whole)
{
    FileLine line{};
    // A mark is skipped as the line end is, neither read nor counted; what begins like one but
    // is none is the line's start.
    const bool marked =
        count >= BYTE_ORDER_MARK_SIZE && memcmp(start, BYTE_ORDER_MARK, BYTE_ORDER_MARK_SIZE) == 0;
    const unsigned char *bytes = marked ? start + BYTE_ORDER_MARK_SIZE : start;
    const size_t size = marked ? count - BYTE_ORDER_MARK_SIZE : count;
    line.empty = size == 0;
    const unsigned char *lf = static_cast<const unsigned char *>(memchr(bytes, '\n', size));
    const size_t end = lf != nullptr ? static_cast<size_t>(lf - bytes) : size;
    // A CR before the LF is the rest of a Windows line end.
    const size_t content = lf != nullptr && end > 0 && bytes[end - 1] == '\r' ? end - 1 : end;
    const size_t taken = std::min<size_t>(content, MAX_LOADED_LENGTH);
    memcpy(line.text, bytes, taken);
    line.text[taken] = '\0';
    const size_t length = strlen(line.text);
    if (length < taken)
        line.cut = {LINE_CUT_AT_NUL, static_cast<int>(length)};
    else if (taken < content)
        line.cut = {LINE_CUT_AT_LENGTH, 0};
    if (lf != nullptr) {
        const unsigned char *rest = lf + 1;
        const unsigned char *rest_end = bytes + size;
        line.other_lines = !whole;
        for (; rest < rest_end && !line.other_lines; ++rest)
            line.other_lines = *rest != '\n' && *rest != '\r';
    }
    return line;
}
