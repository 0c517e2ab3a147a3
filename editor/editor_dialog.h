// The proposition editor: a modal dialog whose field edits PropositionText in place.
#pragma once

#include <allegro.h>

enum { EDITOR_OBJECT_COUNT = 7, EDITOR_FIELD = 6 };

extern DIALOG editor_dialog[EDITOR_OBJECT_COUNT + 1];

// Runs the dialog until "OK" closes it on a valid proposition; returns 0.
int edit_proposition();
