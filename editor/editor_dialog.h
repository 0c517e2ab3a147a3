// The proposition editor: a modal dialog whose field edits the proposition's text in place.
#pragma once

#include "model/syntax_tree.h"

// Runs the dialog on text (PROPOSITION_SIZE bytes), which its field edits in place, until "OK"
// closes it on a valid proposition, whose laid-out tree is then in tree; each refusal is shown
// in a message box and leaves the dialog open. Returns 0.
int edit_proposition(char *text, SyntaxTree &tree);
