// The limits that every part of Vorn shares, each one constant here.
#pragma once

enum {
    PROPOSITION_SIZE = 512,                          // bytes of PropositionText, NUL included
    MAX_PROPOSITION_LENGTH = PROPOSITION_SIZE - 1,   // the longest text validation reads
    FILE_LINE_BOUND = 510,                           // a loaded line, its NUL included
    MAX_LOADED_LENGTH = FILE_LINE_BOUND - 1,         // the most a proposition file gives: 509
    FIELD_LIMIT = 128,                               // characters the editor's field accepts
    PAGE_AREA_WIDTH = 675,                           // the page area left of the side panel,
    PAGE_AREA_HEIGHT = 600,                          // and the least size of every picture
    PATH_BUFFER_SIZE = 1024,                         // bytes of the program's path buffers
    FILE_PATH_SIZE = 4096,                           // bytes of a path that the file rules
                                                     // take, NUL included: Linux's PATH_MAX
    PATH_LIMIT = 512,                                // the size handed to the library's calls
                                                     // that write a path buffer
};
