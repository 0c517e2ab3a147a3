// The program's message box.
#include "app/message_box.h"

#include <allegro.h>

#include "words/words.h"

void show_alert(const char *line1, const char *line2, const char *line3)
{
    alert(line1, line2, line3, ALERT_BUTTON, nullptr, ALERT_SHORTCUT, 0);
}
