// What the library's input thread saw between two passes of the main loop, so that a press that
// begins and ends within one rest (a short click or key tap on a loaded machine) is still handled.
#pragma once

// Hands the library the callbacks that record its mouse and key events (each also ends the
// loop's rest at once), with nothing recorded yet, and the dialogs' poll of the buttons, which
// also reports a left press made and released between two of their polls.
void start_recording_input();
// Forgets what was recorded: a dialog took the input made while it was open, the press that
// closed it included.
void forget_recorded_input();
// A left press recorded and not yet taken, with where it was pressed: 1, or 0 for none.
int take_left_press(int &x, int &y);
// A fresh press of Escape recorded and not yet taken: 1, or 0 for none.
int take_escape_press();
