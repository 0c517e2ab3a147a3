// The page's way into the core: C functions that the page's script calls through cwrap, which
// validate the field's bytes and give back the refusal's words, or the formula, the picture's
// window as SVG elements, its nodes and its documents as vorn-render writes them; the rules that
// the page keeps no copy of: the longest proposition, the formats, a file's first line; and the
// page's valuation of the picture's atoms, with every node's value under it.
#include <emscripten.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "files/file_line.h"
#include "model/formula.h"
#include "model/limits.h"
#include "model/parser.h"
#include "model/valuation.h"
#include "picture/picture.h"
#include "model/valuation_text.h"
#include "words/words.h"
#include "writers/picture_document.h"
#include "writers/picture_formats.h"
#include "writers/svg_writer.h"

namespace {

// The numbers the script reads of each node, in this order (see vorn_nodes).
enum NodeField {
    FIELD_KIND,           // NodeKind
    FIELD_LEFT,           // the left child's index, -1 for none
    FIELD_RIGHT,          // the right child's (a negation's one operand), -1 for none
    FIELD_BOX_LEFT,       // its box, inclusive corners in picture pixels
    FIELD_BOX_TOP,
    FIELD_BOX_RIGHT,
    FIELD_BOX_BOTTOM,
    FIELD_TEXT_FIRST,     // the characters of the proposition it was parsed from, 0-based
    FIELD_TEXT_LAST,
    FIELD_FORMULA_FIRST,  // its sub-formula in vorn_formula's text
    FIELD_FORMULA_LAST,
    NODE_FIELDS,
};

// What the last vorn_set_proposition found; the strings handed to the script point into it.
// The picture, its title and its nodes are those of the last valid text: the page shows them,
// dimmed, while the text is refused.
struct WebState {
    SyntaxTree tree = {};
    DocumentOptions document = DEFAULT_DOCUMENT; // the page and the header pictures are drawn on
    TreePicture picture;    // empty until a text is valid
    std::string title;      // the proposition of the picture as typed, which the documents carry
    bool valid = false;     // the text last set is the picture's
    Refusal refusal = {REFUSAL_NONE, 0};
    RefusalLines lines = {"", ""};
    int position = 0;       // 1-based, 0 when the refusal names no character
    std::vector<int> nodes; // NODE_FIELDS numbers a node of the picture, in index order
    std::string bytes;      // the window, the document or the words asked for last
    std::vector<unsigned char> file_start; // the start of a file, written there by the page
    FileLine file_line = {}; // what the rule took of it last
};

WebState state;

// The picture drawn again with the page's valuation (below).
void draw_valued_picture(bool plain_shown);

void refuse(const Refusal &refusal)
{
    state.valid = false;
    state.refusal = refusal;
    state.lines = refusal_lines(refusal);
    state.position = refusal.kind == REFUSAL_AT_POSITION ? refusal.position + 1 : 0;
}

// The picture's nodes as the script reads them, from the spans that the parse and the
// formula's walk gave.
void keep_nodes(const TextSpan *text_spans, const TextSpan *formula)
{
    state.nodes.clear();
    for (const PictureNode &node : state.picture.nodes) {
        const PictureRect &box = state.picture.boxes[static_cast<size_t>(node.box)];
        const TextSpan &text = text_spans[node.index];
        const TextSpan &part = formula[node.index];
        state.nodes.insert(state.nodes.end(),
                           {node.kind, node.left, node.right, box.left, box.top, box.right,
                            box.bottom, text.first, text.last, part.first, part.last});
    }
}

// The document of the current picture in format, as vorn-render writes it for `-o -` on
// background, with the page and header chosen, into out. False when this build writes no such
// document or there was no memory for it.
bool write_document(PictureFormat format, PictureBackground background, std::string &out)
{
    PictureDocument document;
    const PictureOptions options = {state.title.c_str(), background, 16, 1, nullptr, nullptr};
    if (picture_document(format, state.picture, options, document).failed() || !document.whole)
        return false;
    out.swap(document.bytes);
    return true;
}

const PictureFormatInfo *format_at(int index)
{
    return index >= 0 && index < PICTURE_FORMAT_COUNT
               ? &picture_format_info(static_cast<PictureFormat>(index))
               : nullptr;
}

} // namespace

extern "C" {

// 0 when text is a valid proposition, 1 when it is refused; the other functions then tell why,
// or give its formula and its picture. A refused text leaves the last valid one's picture.
// text is never changed.
EMSCRIPTEN_KEEPALIVE int vorn_set_proposition(const char *text)
{
    static TextSpan text_spans[PROPOSITION_SIZE];
    static TextSpan formula[PROPOSITION_SIZE];
    const Refusal no_memory = {REFUSAL_NO_MEMORY, 0};
    try {
        Refusal refusal;
        if (validate_proposition(text, state.tree, &refusal, text_spans) != 0) {
            refuse(refusal);
            return 1;
        }
        if (make_document_picture(state.tree, state.document, state.picture).failed()) {
            refuse(no_memory);
            return 1;
        }
        formula_spans(state.tree, formula);
        keep_nodes(text_spans, formula);
        state.title = text;
        state.valid = true;
        state.refusal = refusal;
        state.lines = refusal_lines(refusal);
        state.position = 0;
        return 0;
    } catch (const std::bad_alloc &) {
        state.picture = TreePicture{};
        state.nodes.clear();
        refuse(no_memory);
        return 1;
    }
}

// The page and the header of the pictures from now on, vorn-render's --page screen (screen_page
// 1) and --no-header (header 0); the picture's text is then validated again. 0, or 1 when there
// was no memory for its picture.
EMSCRIPTEN_KEEPALIVE int vorn_set_document(int screen_page, int header)
{
    state.document = {screen_page != 0 ? PAGE_SCREEN : PAGE_FITTED, header != 0};
    const std::string text = state.title;
    const int refused = vorn_set_proposition(text.c_str());
    if (refused == 0)
        draw_valued_picture(true);
    return refused;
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

// What stands at the refusal's position, character being the Unicode code point of the
// character there in the field (0 past its end): vorn-render's line under its caret. Empty
// for a refusal at no position.
EMSCRIPTEN_KEEPALIVE const char *vorn_refusal_cause(unsigned int character)
{
    state.bytes = refusal_cause_line(state.refusal, character).text;
    return state.bytes.c_str();
}

// The fully parenthesised formula as vorn-render prints it, and as the picture shows it, with
// its symbols (UTF-8): the picture's, which is the last valid text's.
EMSCRIPTEN_KEEPALIVE const char *vorn_formula()
{
    return state.picture.plain_formula.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *vorn_shown_formula()
{
    return state.picture.shown_formula.c_str();
}

// The header's text as the picture sets it: "Vyrok: " and the shown formula.
EMSCRIPTEN_KEEPALIVE const char *vorn_header_text()
{
    return state.picture.header_run.c_str();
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

// The picture's nodes in index order, NODE_FIELDS numbers each (NodeField), and their count.
EMSCRIPTEN_KEEPALIVE const int *vorn_nodes()
{
    return state.nodes.data();
}

EMSCRIPTEN_KEEPALIVE int vorn_node_count()
{
    return static_cast<int>(state.nodes.size() / NODE_FIELDS);
}

EMSCRIPTEN_KEEPALIVE int vorn_node_fields()
{
    return NODE_FIELDS;
}

// The document of the valid text's picture in format ("svg", "dot", "tex", "json") on
// background ("white" or "none", for those with paper), byte for byte as vorn-render writes it
// to standard output with --background; null when the text is refused, a name is none of
// these or there was no memory for it.
EMSCRIPTEN_KEEPALIVE const char *vorn_document(const char *format, const char *background)
{
    PictureBackground paper;
    if (!state.valid || !picture_background_named(background, paper) ||
        !write_document(picture_format_named(format), paper, state.bytes))
        return nullptr;
    return state.bytes.c_str();
}

// The longest proposition: what a proposition file's line holds, and the field with it.
EMSCRIPTEN_KEEPALIVE int vorn_max_length()
{
    return MAX_LOADED_LENGTH;
}

// The picture formats, index 0 to vorn_format_count() - 1: the name that vorn_document takes,
// the extension with its dot, the media type of a download, and 1 when this build writes it.
EMSCRIPTEN_KEEPALIVE int vorn_format_count()
{
    return PICTURE_FORMAT_COUNT;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_format_name(int index)
{
    return format_at(index) != nullptr ? format_at(index)->name : "";
}

EMSCRIPTEN_KEEPALIVE const char *vorn_format_extension(int index)
{
    return format_at(index) != nullptr ? format_at(index)->extension : "";
}

EMSCRIPTEN_KEEPALIVE const char *vorn_format_media_type(int index)
{
    return format_at(index) != nullptr ? format_at(index)->media_type : "";
}

EMSCRIPTEN_KEEPALIVE int vorn_format_written(int index)
{
    return format_at(index) != nullptr && format_at(index)->written ? 1 : 0;
}

// Room for the first count bytes of a file, which the page writes there before vorn_file_line;
// null when there is no memory for them.
EMSCRIPTEN_KEEPALIVE unsigned char *vorn_file_start(int count)
{
    try {
        state.file_start.resize(static_cast<size_t>(count > 0 ? count : 1));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    return state.file_start.data();
}

// The first line of the file whose first count bytes vorn_file_start holds (all of it when
// whole is 1) by the program's load rules: its text, one byte a character up to its NUL, or null
// when the file holds nothing (or the byte-order mark alone) and the proposition stays.
EMSCRIPTEN_KEEPALIVE const char *vorn_file_line(int count, int whole)
{
    const size_t size =
        std::min(state.file_start.size(), static_cast<size_t>(count > 0 ? count : 0));
    state.file_line = file_line(state.file_start.data(), size, whole != 0);
    return state.file_line.empty ? nullptr : state.file_line.text;
}

// 1 when the rule left part of the first line out: what follows a NUL byte, or what goes past
// the longest proposition.
EMSCRIPTEN_KEEPALIVE int vorn_file_line_cut()
{
    return state.file_line.cut.kind != LINE_WHOLE ? 1 : 0;
}

// 1 when something besides line ends follows the first line.
EMSCRIPTEN_KEEPALIVE int vorn_file_line_other_lines()
{
    return state.file_line.other_lines ? 1 : 0;
}

} // extern "C"


// ---- The page's valuation of the picture's atoms ------------------------------------------------

namespace {

// The valuation of the picture's atoms and every node's value under it. The tree is parsed
// again from the picture's text whenever that text changes (the parse of a refused text leaves
// the picture's own tree partial), which forgets the valuation: the page hands it back for the
// atoms that the new text keeps. The picture and its downloads are drawn with it
// (draw_valued_picture).
struct ValuationState {
    std::string text; // the text tree was parsed from
    SyntaxTree tree = {};
    Valuation valuation = {};
    TruthValue values[PROPOSITION_SIZE] = {};
    std::string marks; // the marks asked for last
};

ValuationState valued;

// The tree of the picture shown, the last valid text's; nullptr while there is none, or when
// there was no memory to parse it again.
const SyntaxTree *picture_tree()
{
    if (state.picture.width == 0)
        return nullptr;
    if (valued.text == state.title && valued.tree.node_count > 0)
        return &valued.tree;
    valued.text.clear();
    if (parse_proposition(state.title.c_str(), valued.tree) != 0)
        return nullptr;
    try {
        valued.text = state.title;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    valued.valuation = Valuation{};
    evaluate_nodes(valued.tree, valued.valuation, valued.values);
    return &valued.tree;
}

// The picture of the shown text drawn again with every node's known value beside its box, or
// as it is drawn without a valuation when no atom has a value, so that its downloads are then
// vorn-render's without --values. The marks may widen the page and so move the boxes: the
// nodes that the script reads follow them. plain_shown: the picture shown is already the one
// without values, which then needs no drawing again when no atom has a value.
void draw_valued_picture(bool plain_shown)
{
    const SyntaxTree *tree = picture_tree();
    if (tree == nullptr)
        return;
    bool known = false;
    for (int atom = 0; atom < tree->atom_count; atom++)
        known = known || valued.valuation.atoms[atom] != VALUE_UNKNOWN;
    if (!known && plain_shown)
        return;
    TreePicture picture;
    if (make_document_picture(*tree, state.document, picture, known ? valued.values : nullptr)
            .failed())
        return;
    state.picture = std::move(picture);
    size_t at = 0;
    for (const PictureNode &node : state.picture.nodes) {
        const PictureRect &box = state.picture.boxes[static_cast<size_t>(node.box)];
        int *fields = &state.nodes[at];
        fields[FIELD_BOX_LEFT] = box.left;
        fields[FIELD_BOX_TOP] = box.top;
        fields[FIELD_BOX_RIGHT] = box.right;
        fields[FIELD_BOX_BOTTOM] = box.bottom;
        at += NODE_FIELDS;
    }
}

} // namespace

extern "C" {

// The picture's atoms: how many, and the name of atom n (from 1) as first written.
EMSCRIPTEN_KEEPALIVE int vorn_atom_count()
{
    const SyntaxTree *tree = picture_tree();
    return tree != nullptr ? tree->atom_count : 0;
}

EMSCRIPTEN_KEEPALIVE const char *vorn_atom_name(int n)
{
    const SyntaxTree *tree = picture_tree();
    return tree != nullptr && n >= 1 && n <= tree->atom_count ? tree->atoms[n - 1] : "";
}

// The atom (its number from 1) that node index of the picture is; 0 for a connective.
EMSCRIPTEN_KEEPALIVE int vorn_node_atom(int index)
{
    const SyntaxTree *tree = picture_tree();
    if (tree == nullptr || index < 0 || index >= tree->node_count)
        return 0;
    const int code = tree->nodes[index].code;
    return code <= MAX_ATOMS ? code : 0;
}

// The page's valuation of the picture's atoms from marks, a character an atom in their order
// (read_marks). Every node's value follows at once; returns the proposition's (TruthValue), or
// -1 when there is no picture.
EMSCRIPTEN_KEEPALIVE int vorn_set_valuation(const char *marks)
{
    const SyntaxTree *tree = picture_tree();
    if (tree == nullptr)
        return -1;
    read_marks(marks, tree->atom_count, valued.valuation);
    evaluate_nodes(*tree, valued.valuation, valued.values);
    draw_valued_picture(false);
    return valued.values[0];
}

// The valuation's marks, as vorn_set_valuation takes them.
EMSCRIPTEN_KEEPALIVE const char *vorn_valuation_marks()
{
    const SyntaxTree *tree = picture_tree();
    write_marks(valued.valuation, tree != nullptr ? tree->atom_count : 0, valued.marks);
    return valued.marks.c_str();
}

// Every node's value under the valuation (TruthValue), by the nodes' indices, as many as the
// picture has nodes.
EMSCRIPTEN_KEEPALIVE const TruthValue *vorn_node_values()
{
    picture_tree();
    return valued.values;
}

} // extern "C"
