// The intro page's layout language: its lines read and checked, and its texts in pieces.
#include "tools/intro_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture/symbols.h"

// Turns the page's file into typed lines. read_intro_page loads the bytes, cuts them at newlines
// and passes each line to parse_line, which picks the kind by prefix and tests the braces through
// intro_runs. The first fault goes to intro_fail, which exits, so a caller gets control back only
// when every line has passed.
void intro_fail(const IntroPage &page, int line, const char *what)
{
    if (line > 0)
        fprintf(stderr, "vorn_intro: %s:%d: %s\n", page.path.c_str(), line, what);
    else
        fprintf(stderr, "vorn_intro: %s: %s\n", page.path.c_str(), what);
    exit(1);
}

bool intro_runs(const std::string &text, std::vector<IntroRun> &runs)
{
    runs.clear();
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string::npos) {
            runs.push_back({text.substr(at), 0, nullptr});
            break;
        }
        if (open > at)
            runs.push_back({text.substr(at, open - at), 0, nullptr});
        const size_t close = text.find('}', open);
        // The missing "}" is tested first, as the length would otherwise be computed from npos. In
        // "a {and} b" open is 2 and close 6, so the word has 3 characters and the scan resumes at
        // 7.
        const Symbol *symbol =
            close == std::string::npos ? nullptr : symbol_named(text.c_str() + open + 1, close - open - 1);
        if (symbol == nullptr)
            return false;
        runs.push_back({std::string(), symbol->glyph, symbol->unicode});
        at = close + 1;
    }
    return true;
}

static bool starts_with(const std::string &text, const char *prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

static IntroLine parse_line(const IntroPage &page, const std::string &text, int number)
{
    IntroLine line{INTRO_TEXT, number, text, false, std::string(), std::string()};
    if (starts_with(text, "## ")) {
        line.kind = INTRO_HEADING;
        line.text = text.substr(3);
    } else if (starts_with(text, "# ")) {
        line.kind = INTRO_TITLE;
        line.text = text.substr(2);
    } else if (text == "@rule") {
        line.kind = INTRO_RULE;
    } else if (text == "@right") {
        line.kind = INTRO_RIGHT_COLUMN;
    } else if (starts_with(text, "@example ")) {
        line.kind = INTRO_EXAMPLE;
        line.text = text.substr(9);
    } else if (starts_with(text, "@")) {
        // Must stay after the known directives, since it catches everything else that starts with
        // "@", even "@rule" with a trailing space.
        intro_fail(page, number, "unknown directive");
    } else if (text.empty()) {
        line.kind = INTRO_GAP;
    } else {
        const size_t tab = text.find('\t');
        if (tab != std::string::npos) {
            line.named = true;
            line.name = text.substr(0, tab);
            // Skips a run of TABs: "a\t\tb" gives the name "a" and the rest "b". With nothing
            // after the TABs the rest is empty.
            const size_t rest = text.find_first_not_of('\t', tab);
            line.rest = rest == std::string::npos ? std::string() : text.substr(rest);
        }
    }
    std::vector<IntroRun> runs;
    // An example's proposition is exempt from the brace check. For an unnamed line the rest is
    // empty, which passes.
    if (line.kind != INTRO_EXAMPLE &&
        (!intro_runs(line.named ? line.name : line.text, runs) || !intro_runs(line.rest, runs)))
        intro_fail(page, number, "a { without its } or an unknown {symbol}");
    return line;
}

// Every byte printable ASCII, a TAB or a line's end: the texts are the program's single-byte
// Slovak without diacritics, and the fonts hold no other characters.
void read_intro_page(const char *path, IntroPage &page)
{
    page.path = path;
    FILE *file = fopen(path, "rb");
    if (file == nullptr)
        intro_fail(page, 0, "cannot be read");
    std::string text;
    int ch;
    while ((ch = getc(file)) != EOF)
        text += static_cast<char>(ch);
    const bool read = !ferror(file);
    fclose(file);
    if (!read)
        intro_fail(page, 0, "cannot be read");
    int number = 1;
    for (size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the text's size. "a\n\nb" gives "a", an empty line
        // and "b", while a final newline adds no further line.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        // Bytes above 127 fail whether char is signed or not, and so does the carriage return of a
        // CRLF ending.
        for (char c : line)
            if (c != '\t' && (c < ' ' || c > '~'))
                intro_fail(page, number, "a character other than printable ASCII and TAB");
        page.lines.push_back(parse_line(page, line, number));
        number++;
        at = end + 1;
    }
}
