// The refusal report: the editor's words, and the proposition with a caret under the error.
#include "cli/refusal.h"

#include "words/words.h"
#include "writers/document_text.h"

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
}
