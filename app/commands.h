// The handlers of the side panel's five command buttons.
#pragma once

#include "app/view_state.h"
#include "outcome/outcome.h"

void command_info(ViewState &view);
void command_edit(ViewState &view);
void command_export(ViewState &view);
void command_save(ViewState &view);
void command_load(ViewState &view);

// What Export writes: the tree page's picture as a BMP file at path, at the screen's depth.
Outcome export_picture(const ViewState &view, const char *path);

// The first step of every command: the frame without the pointer back on the screen.
void restore_screen(const ViewState &view);
// The box that says the tree picture could not be made.
void report_tree_failure();
