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

// Reports what is wrong with the line (0: the page as a whole) and ends the tool with status 1.
[[noreturn]] void intro_fail(const IntroPage &page, int line, const char *what);

// The page's subtitle (its first heading), hint (the text of "Ako na to") and help (the
// sections "Spojky", "Atomy" and "Priklad") as an HTML fragment: each part after a line of its
// own that names it as the page's markers do ("<!-- subtitle -->").
std::string intro_fragment(const IntroPage &page);
// Lays the page out over the screen's paper in the four fonts (font scripts as vorn_fontgen
// writes them: text, symbol, title, heading) and writes it as a 24-bit BMP to out_path.
void write_intro_picture(const IntroPage &page, const char *const font_paths[4],
                         const char *out_path);
