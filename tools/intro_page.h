// The intro page (words/intro_page.txt) read once, for the two things vorn_intro makes of it: the
// archive's intro picture and the page's intro fragment.
//
// Its layout language, a line each: "# " a title; "## " a heading; "@rule", a rule across the
// page under which the two columns begin; "@right", the right column from here on; "@example
// PROPOSITION", the tree of the proposition; an empty line, half a line's gap; else a line of
// text, where a TAB (or several) ends a name set in bold before the rest. In any text, {and}
// {or} {not} {alfa} {beta} {gama} {delta} stand for the symbols the tree picture shows.
#pragma once

#include <string>
#include <vector>

enum IntroLineKind {
    INTRO_TITLE,
    INTRO_HEADING,
    INTRO_RULE,
    INTRO_RIGHT_COLUMN,
    INTRO_EXAMPLE,
    INTRO_GAP,
    INTRO_TEXT,
};

struct IntroLine {
    IntroLineKind kind;
    int number;       // from 1, for messages
    std::string text; // a title's or heading's text, an example's proposition, a text line whole
    bool named;       // a text line with a name, which ends at its first TAB
    std::string name; // a named line's name and what follows the TABs after it
    std::string rest;
};

struct IntroPage {
    std::string path;
    std::vector<IntroLine> lines;
};

// A piece of a text: plain characters, or one symbol.
struct IntroRun {
    std::string plain;
    unsigned char glyph; // a symbol's code in the symbol font; 0 for plain characters
    const char *unicode; // a symbol's character in UTF-8; nullptr for plain characters
};

// The pieces of text, as the page's reading has checked it: false for a "{" without its "}" or
// one that names no symbol.
bool intro_runs(const std::string &text, std::vector<IntroRun> &runs);

// Reads the page at path, checking every line against the language: a line it does not allow
// ends the tool with a message.
void read_intro_page(const char *path, IntroPage &page);

// Reports what is wrong with the line (0: the page as a whole) and ends the tool with status 1.
[[noreturn]] void intro_fail(const IntroPage &page, int line, const char *what);
