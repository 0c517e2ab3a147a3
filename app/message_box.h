// The program's message box: the library's alert with up to three lines and its one button.
#pragma once

void show_alert(const char *line1, const char *line2, const char *line3 = nullptr);
