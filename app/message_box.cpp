// The program's message box and the model's message hook that uses it.
#include "app/message_box.h"

#include <allegro.h>

#include "model/message.h"

void show_alert(const char *line1, const char *line2, const char *line3)
{
    alert(line1, line2, line3, "&OK", nullptr, 'o', 0);
}

static void show_model_message(const char *line1, const char *line2)
{
    show_alert(line1, line2);
}

void install_message_box()
{
    set_message_hook(show_model_message);
}
