// The one id space of the side panel: command ids and page ids; a click yields one of them or -1.
#pragma once

enum {
    CMD_QUIT = 0,
    CMD_INFO = 1,
    CMD_EXPORT = 2,
    CMD_SAVE = 3,
    CMD_LOAD = 4,
    CMD_EDIT = 5,
    PAGE_INTRO = 100,
    PAGE_TREE = 101,
};
