// The refusal report: the editor's words for the refusal, and for a refusal at a position the
// proposition with a caret under the character there.
#include "cli/refusal.h"

#include "cli/printable.h"
#include "words/words.h"

void print_refusal(FILE *out, const Refusal &refusal, const char *proposition)
{
    const RefusalLines lines = refusal_lines(refusal);
    fprintf(out, "%s: %s\n", lines.title, lines.reason);
    if (refusal.kind != REFUSAL_AT_POSITION)
        return;
    for (const char *p = proposition; *p != '\0'; ++p)
        fputc(printable_char(*p), out);
    fputc('\n', out);
    fprintf(out, "%*s^\n", refusal.position, "");
}
