// The page's way into the core: C functions that the page's script calls through cwrap, which
// validate the field's bytes and give back the refusal's words, or the formula, the picture's
// window as SVG elements and its documents as vorn-render writes them.
#include <emscripten.h>

#include <new>
#include <string>

#include "model/parser.h"
#include "picture/picture.h"
#include "words/words.h"
#include "writers/dot_writer.h"
#include "writers/json_writer.h"
#include "writers/picture_formats.h"
#include "writers/svg_writer.h"
#include "writers/tikz_writer.h"

namespace {

// What the last vorn_set_proposition found; the strings handed to the script point into it.
struct WebState {
    SyntaxTree tree;
    DocumentOptions document; // the page and the header the picture is drawn with
    TreePicture picture; // empty unless the text is valid
    std::string title;   // the proposition as typed, which the documents carry
    RefusalLines lines;
    int position;        // 1-based, 0 when the refusal names no character
    std::string bytes;   // the window or the document asked for last
};

WebState state = {SyntaxTree{}, DEFAULT_DOCUMENT, TreePicture{}, std::string(), {"", ""}, 0,
                  std::string()};

void refuse(RefusalKind kind, int position)
{
    state.picture = TreePicture{};
    state.lines = refusal_lines(Refusal{kind, position});
    state.position = kind == REFUSAL_AT_POSITION ? position + 1 : 0;
}

// The document of the current picture in format, as vorn-render writes it for `-o -` with its
// default background and the page and header chosen: the one place that reads the writers'
// results. False when the format is
// none of these or there was no memory for it.
bool write_document(PictureFormat format, std::string &out)
{
    const TreePicture &picture = state.picture;
    const char *title = state.title.c_str();
    switch (format) {
    case FORMAT_SVG:
        return !picture_svg(picture, title, BACKGROUND_WHITE, out).failed();
    case FORMAT_DOT:
        return !picture_dot(picture, out).failed();
    case FORMAT_TEX:
        return !picture_tikz(picture, title, BACKGROUND_WHITE, out).failed();
    case FORMAT_JSON:
        return !picture_json(picture, title, out).failed();
    default:
        return false;
    }
}

} // namespace

extern "C" {

// 0 when text is a valid proposition, 1 when it is refused; the other functions then tell why,
// or give its formula and its picture. text is never changed.
EMSCRIPTEN_KEEPALIVE int vorn_set_proposition(const char *text)
{
    try {
        state.title = text;
        Refusal refusal;
        if (validate_proposition(text, state.tree, &refusal) != 0) {
            refuse(refusal.kind, refusal.position);
            return 1;
        }
        if (make_document_picture(state.tree, state.document, state.picture).failed()) {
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

// The page and the header of the pictures from now on, vorn-render's --page screen (screen_page
// 1) and --no-header (header 0); the current text is then validated again. 0, or 1 when there
// was no memory for its picture.
EMSCRIPTEN_KEEPALIVE int vorn_set_document(int screen_page, int header)
{
    state.document = {screen_page != 0 ? PAGE_SCREEN : PAGE_FITTED, header != 0};
    const std::string text = state.title;
    return vorn_set_proposition(text.c_str());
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

// The fully parenthesised formula as vorn-render prints it, and as the picture shows it, with
// its symbols (UTF-8); empty unless the text is valid.
EMSCRIPTEN_KEEPALIVE const char *vorn_formula()
{
    return state.picture.plain_formula.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *vorn_shown_formula()
{
    return state.picture.shown_formula.c_str();
}

// The picture's size in pixels; 0 while there is none.
EMSCRIPTEN_KEEPALIVE int vorn_picture_width()
{
    return state.picture.width;
}

EMSCRIPTEN_KEEPALIVE int vorn_picture_height()
{
    return state.picture.height;
}

// The SVG elements of the picture's items that meet the rectangle of width x height pixels from
// (left, top), as the SVG document draws them; null when there was no memory for them.
EMSCRIPTEN_KEEPALIVE const char *vorn_window_svg(int left, int top, int width, int height)
{
    const PictureRect rect = {left, top, left + width - 1, top + height - 1};
    return picture_svg_items(state.picture, rect, state.bytes).failed() ? nullptr
                                                                        : state.bytes.c_str();
}

// The document of the current picture in format ("svg", "dot", "tex", "json"), byte for byte as
// vorn-render writes it to standard output; null when there is none or no memory for it.
EMSCRIPTEN_KEEPALIVE const char *vorn_document(const char *format)
{
    if (state.picture.width == 0 || !write_document(picture_format_named(format), state.bytes))
        return nullptr;
    return state.bytes.c_str();
}

} // extern "C"
