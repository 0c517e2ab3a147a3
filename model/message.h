// The seam through which the model shows its message boxes: the application installs a hook
// that shows an alert; tests and the command-line renderer install their own.
#pragma once

typedef void (*MessageHook)(const char *line1, const char *line2);

void set_message_hook(MessageHook hook);
// Shows a two-line message through the installed hook; does nothing when none is installed.
void show_message(const char *line1, const char *line2);
