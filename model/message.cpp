// The installed message hook: the model reports refusals through it and never shows a box
// itself.
#include "model/message.h"

static MessageHook message_hook;

void set_message_hook(MessageHook hook)
{
    message_hook = hook;
}

void show_message(const char *line1, const char *line2)
{
    if (message_hook != nullptr)
        message_hook(line1, line2);
}
