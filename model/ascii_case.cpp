// Comparison of single-byte strings that folds only the ASCII letters.
#include "model/ascii_case.h"

// Only A-Z, so that bytes of 128 and above never change meaning with the C library's locale.
static int fold(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

int ascii_casecmp(const char *a, const char *b)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    while (*p != '\0' && fold(*p) == fold(*q)) {
        ++p;
        ++q;
    }
    return fold(*p) - fold(*q);
}
