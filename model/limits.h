// The limits of a proposition's text, which every part of Vorn shares, each one constant here.
#pragma once

enum {
    PROPOSITION_SIZE = 512,                        // bytes of a proposition's text, NUL included
    MAX_PROPOSITION_LENGTH = PROPOSITION_SIZE - 1, // the longest text validation reads
    FILE_LINE_BOUND = 510,                         // a loaded line, its NUL included
    MAX_LOADED_LENGTH = FILE_LINE_BOUND - 1,       // the most a proposition file gives: 509
};
