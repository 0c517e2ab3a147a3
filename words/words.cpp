// The words of a validation refusal, one line per kind, under the title "Validator".
#include "words/words.h"

#include <cstdio>

static const char VALIDATOR[] = "Validator";

RefusalLines refusal_lines(const Refusal &refusal)
{
    RefusalLines lines = {VALIDATOR, ""};
    switch (refusal.kind) {
    case REFUSAL_EMPTY:
        snprintf(lines.reason, sizeof lines.reason, "Vyrok musi obsahovat aspon jeden atom!");
        break;
    case REFUSAL_NO_MEMORY:
        snprintf(lines.reason, sizeof lines.reason, "Nedostatok pamate!");
        break;
    case REFUSAL_AT_POSITION:
        // The user counts characters from 1.
        snprintf(lines.reason, sizeof lines.reason, "Chyba je pri %d. znaku vyroku.",
                 refusal.position + 1);
        break;
    case REFUSAL_NONE:
        lines.title = "";
        break;
    }
    return lines;
}
