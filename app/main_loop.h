// The main screen loop: the side panel, the two pages, clicks, panning and the way out.
#pragma once

#include "app/view_state.h"

// Draws the panel frame and the buttons into the frame of view, which start-up has made, and
// converts the archive's fonts; the first pass then shows the intro page.
void start_main_loop(ViewState &view);
// Shows the page id (PAGE_INTRO or PAGE_TREE); the tree page with a new picture of the current
// tree, its window at the top-left, or the intro page again after a message when the picture
// cannot be made.
void select_page(ViewState &view, int id);
// One pass of the loop, which rests until the next input (10 ms at most) when it finds nothing
// new; 0 when the loop must end, 1 otherwise.
int run_pass(ViewState &view);
// Starts the loop on view, runs its passes until one ends it, and releases the tree and the
// page area.
void run_main_loop(ViewState &view);
