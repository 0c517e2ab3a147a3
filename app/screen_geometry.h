// Where everything stands on the 800x600 screen: the page area, the side panel and its buttons,
// the pan's centre, the pointers' focus points and the loading box, each derived from what it
// follows.
#pragma once

#include "picture/picture.h"

enum {
    SCREEN_WIDTH = 800,
    SCREEN_HEIGHT = 600,

    // The page area at the left shows the intro picture or a window onto the tree picture, as
    // large as the smallest tree picture; the side panel fills the rest of the screen.
    PAGE_AREA_WIDTH = SCREEN_PAPER_WIDTH,
    PAGE_AREA_HEIGHT = SCREEN_PAPER_HEIGHT,
    PANEL_X = PAGE_AREA_WIDTH,
    PANEL_WIDTH = SCREEN_WIDTH - PANEL_X,

    // The panel's buttons stand BUTTON_MARGIN in from its sides, the tabs in a group stacked
    // down from the top, the commands in one stacked up from the bottom.
    BUTTON_MARGIN = 10,
    BUTTON_X = PANEL_X + BUTTON_MARGIN,
    BUTTON_WIDTH = PANEL_WIDTH - 2 * BUTTON_MARGIN,
    BUTTON_HEIGHT = 20,
    BUTTON_STEP = BUTTON_HEIGHT + 5, // from one button's top to the next one's
    TOP_GROUP_Y = BUTTON_MARGIN,
    BOTTOM_GROUP_Y = SCREEN_HEIGHT - BUTTON_MARGIN - BUTTON_HEIGHT,

    // While the right button pans the tree, the pointer is put back to the page area's middle.
    PAN_CENTRE_X = PAGE_AREA_WIDTH / 2,
    PAN_CENTRE_Y = PAGE_AREA_HEIGHT / 2,
    // The point of each pointer's sprite that stands where the pointer is.
    PAN_CURSOR_FOCUS = 12,
    ARROW_CURSOR_FOCUS = 2,

    // The box shown while the archive loads, in the middle of the screen.
    LOADING_BOX_WIDTH = 200,
    LOADING_BOX_HEIGHT = 20,
    LOADING_BOX_X = (SCREEN_WIDTH - LOADING_BOX_WIDTH) / 2,
    LOADING_BOX_Y = (SCREEN_HEIGHT - LOADING_BOX_HEIGHT) / 2,
};

static_assert(PAGE_AREA_HEIGHT == SCREEN_HEIGHT, "the page area is as high as the screen");
