// The main screen loop: the side panel, the two pages, clicks, panning and the way out.
#pragma once

#include "app/view_state.h"

enum {
    PAN_CENTRE_X = 337,
    PAN_CENTRE_Y = 300,
};

// Sets view up afresh and draws the panel frame and the buttons into back_buffer; the first
// pass then shows the intro page.
void start_main_loop(ViewState &view);
// Shows the page id (PAGE_INTRO or PAGE_TREE); the tree page with a new picture of the current
// tree, its window at the top-left, or the intro page again after a message when the picture
// cannot be made.
void select_page(ViewState &view, int id);
// One pass of the loop, which rests until the next input (10 ms at most) when it finds nothing
// new; 0 when the loop must end, 1 otherwise.
int run_pass(ViewState &view);
void run_main_loop();
