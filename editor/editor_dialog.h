// The proposition editor: a modal dialog whose field edits PropositionText in place.
#pragma once

#include "model/limits.h"
#include "model/syntax_tree.h"

// The proposition as the editor's field shows it. The library's edit field is bound to a buffer
// of its own for the dialog's lifetime, and the file commands load into and save from it, so
// it is one buffer for the whole program.
extern char PropositionText[PROPOSITION_SIZE];

// Runs the dialog until "OK" closes it on a valid proposition, whose laid-out tree is then in
// tree; each refusal is shown in a message box and leaves the dialog open. Returns 0.
int edit_proposition(SyntaxTree &tree);
