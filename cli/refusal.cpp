// The refusal report: the validation message, caught through the model's message hook, and for
// a position message the proposition with a caret under the character that the message names.
#include "cli/refusal.h"

#include <cstring>

#include "cli/printable.h"
#include "model/message.h"

// The model's position message; the caret goes where the message itself points.
static const char POSITION_FORMAT[] = "Chyba je pri %d. znaku vyroku.%n";

enum { MESSAGE_SIZE = 256 };

static char message[MESSAGE_SIZE];
static int character_named; // 1-based; 0 when the message names no position

static void append_line(const char *line)
{
    if (line == nullptr || line[0] == '\0')
        return;
    if (message[0] != '\0')
        strncat(message, ": ", sizeof message - strlen(message) - 1);
    strncat(message, line, sizeof message - strlen(message) - 1);
}

// Keeps the first message only: validation shows one, and it names the first error met.
static void keep_message(const char *line1, const char *line2)
{
    if (message[0] != '\0')
        return;
    append_line(line1);
    append_line(line2);
    int position = 0;
    int used = 0;
    if (line2 != nullptr && sscanf(line2, POSITION_FORMAT, &position, &used) == 1 &&
        line2[used] == '\0' && position > 0)
        character_named = position;
}

void collect_validation_message()
{
    message[0] = '\0';
    character_named = 0;
    set_message_hook(keep_message);
}

void print_refusal(FILE *out, const char *proposition)
{
    fprintf(out, "%s\n", message);
    if (character_named == 0)
        return;
    for (const char *p = proposition; *p != '\0'; ++p)
        fputc(printable_char(*p), out);
    fputc('\n', out);
    fprintf(out, "%*s^\n", character_named - 1, "");
}
