// The page's way into the model: C functions that the page's script calls through cwrap, which
// validate the field's bytes and give back the refusal's words or the formula.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "cli/tree_text.h"
#include "editor/refusal_text.h"
#include "model/parser.h"
#include "model/tree_store.h"

namespace {

// What the last vorn_set_proposition found; the strings handed to the script point into it.
struct WebState {
    RefusalLines lines;
    int position;        // 1-based, 0 when the refusal names no character
    std::string formula; // empty unless the text is valid
};

WebState state = {{"", ""}, 0, std::string()};

// The formula of the tree just validated, exactly as vorn-render prints it, without the line
// end; false when there was no memory for it.
bool take_formula()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    if (out == nullptr)
        return false;
    print_plain_formula(out);
    const bool closed = fclose(out) == 0;
    const std::unique_ptr<char, void (*)(void *)> owned(text, free);
    if (!closed || text == nullptr || size == 0)
        return false;
    state.formula.assign(text, size - 1);
    return true;
}

void refuse(RefusalKind kind, int position)
{
    state.lines = refusal_lines(Refusal{kind, position});
    state.position = kind == REFUSAL_AT_POSITION ? position + 1 : 0;
    state.formula.clear();
}

} // namespace

extern "C" {

// 0 when text is a valid proposition, 1 when it is refused; the other functions then tell why,
// or give its formula. text is never changed.
EMSCRIPTEN_KEEPALIVE int vorn_set_proposition(const char *text)
{
    try {
        // Validation blanks the parentheses of atom operands in the text it is given.
        std::string copy(text);
        Refusal refusal;
        if (validate_proposition(&copy[0], &refusal) != 0) {
            refuse(refusal.kind, refusal.position);
            return 1;
        }
        if (!take_formula()) {
            refuse(REFUSAL_NO_MEMORY, 0);
            return 1;
        }
        state.lines = refusal_lines(refusal);
        state.position = 0;
        return 0;
    } catch (const std::bad_alloc &) {
        refuse(REFUSAL_NO_MEMORY, 0);
        return 1;
    }
}

EMSCRIPTEN_KEEPALIVE const char *vorn_refusal_title()
{
    return state.lines.title;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_refusal_reason()
{
    return state.lines.reason;
}

EMSCRIPTEN_KEEPALIVE int vorn_refusal_position()
{
    return state.position;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_formula()
{
    return state.formula.c_str();
}

// The picture's size in pixels; 0 while this build draws no picture.
EMSCRIPTEN_KEEPALIVE int vorn_picture_width()
{
    return 0;
}

EMSCRIPTEN_KEEPALIVE int vorn_picture_height()
{
    return 0;
}

// The SVG elements of the picture's items that meet the rectangle; empty while this build draws
// no picture.
EMSCRIPTEN_KEEPALIVE const char *vorn_window_svg([[maybe_unused]] int left,
                                                [[maybe_unused]] int top,
                                                [[maybe_unused]] int width,
                                                [[maybe_unused]] int height)
{
    return "";
}

// The document of the current picture in format ("svg", "dot", "tex", "json"), byte for byte as
// vorn-render writes it; empty while this build writes none.
EMSCRIPTEN_KEEPALIVE const char *vorn_document([[maybe_unused]] const char *format)
{
    return "";
}

} // extern "C"
