// The handlers of the side panel's five command buttons.
#pragma once

#include "app/view_state.h"

void command_info(ViewState &view);
void command_edit(ViewState &view);
void command_export(ViewState &view);
void command_save(ViewState &view);
void command_load(ViewState &view);

// The first step of every command: the frame without the pointer back on the screen.
void restore_screen();
// The box that says the tree picture could not be made.
void report_tree_failure();
