// The refusal report: the editor's words, the proposition with a caret under the error, and
// what stands there.
#include "cli/refusal.h"

#include "words/words.h"
#include "writers/document_text.h"

// The character that starts at text[0], as the user typed it: a UTF-8 sequence (as a terminal
// and the system's file names give text) is its code point; any other byte is the character of
// that code, as the page reads a proposition file, one byte a character. 0 at the text's end.
static unsigned long character_at(const unsigned char *text)
{
    const unsigned char lead = text[0];
    int length = 0;
    unsigned long code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    }
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0u) != 0x80u)
            return lead;
        code = code << 6 | (text[i] & 0x3Fu);
    }
    // Overlong forms, surrogates and codes beyond Unicode are no UTF-8.
    static const unsigned long LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length > 0 &&
        (code < LEAST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
        return lead;
    return code;
}

void print_refusal(FILE *out, const Refusal &refusal, const char *proposition)
{
    const RefusalLines lines = refusal_lines(refusal);
    fprintf(out, RENDER_REFUSAL_FORMAT, lines.title, lines.reason);
    if (refusal.kind != REFUSAL_AT_POSITION)
        return;
    for (const char *p = proposition; *p != '\0'; ++p)
        fputc(printable_char(*p), out);
    fputc('\n', out);
    fprintf(out, "%*s^\n", refusal.position, "");
    const unsigned char *text = reinterpret_cast<const unsigned char *>(proposition);
    fprintf(out, "%s\n", refusal_cause_line(refusal, character_at(text + refusal.position)).text);
}
