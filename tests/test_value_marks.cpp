// The values drawn: the marks' geometry in the bitmap picture and on the documents' pages, the
// header's value, and every format's marks as its own reader gets them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/embedded_fonts.h"
#include "files/picture_file.h"
#include "model/parser.h"
#include "model/valuation.h"
#include "writers/cairo_writer.h"
#include "writers/picture_document.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

class ValuesInFormats : public FolderTest {};

// A proposition validated, its atoms set by name from a text like "a=1,b=0" (every other atom
// unknown), and its node values as the model gives them.
struct Valued {
    SyntaxTree tree{};
    std::vector<TruthValue> values;
    Valued(const char *text, const char *setting)
    {
        EXPECT_EQ(validate_proposition(text, tree), 0) << text;
        Valuation valuation{};
        for (const char *p = setting; *p != '\0';) {
            const char *eq = strchr(p, '=');
            const std::string name(p, eq);
            int atom = -1;
            for (int k = 0; k < tree.atom_count; ++k)
                if (name == tree.atoms[k])
                    atom = k;
            EXPECT_GE(atom, 0) << name;
            if (atom >= 0)
                valuation.atoms[atom] = eq[1] == '1' ? VALUE_TRUE : VALUE_FALSE;
            p = eq[2] == ',' ? eq + 3 : eq + 2;
        }
        values.resize(static_cast<size_t>(tree.node_count));
        evaluate_nodes(tree, valuation, values.data());
    }
    ~Valued() { release_tree(tree); }
    Valued(const Valued &) = delete;
    Valued &operator=(const Valued &) = delete;
};

const PictureGlyphs &glyphs()
{
    static const PictureGlyphs g = embedded_picture_glyphs();
    return g;
}

TreePicture bitmap_picture(const Valued &v, bool with_values = true)
{
    TreePicture p;
    EXPECT_FALSE(make_tree_picture(v.tree, glyph_text_measure(glyphs()), p,
                                   with_values ? v.values.data() : nullptr)
                     .failed());
    return p;
}

TreePicture document_picture(const Valued &v, DocumentOptions options = DEFAULT_DOCUMENT,
                             bool with_values = true)
{
    TreePicture p;
    EXPECT_FALSE(
        make_document_picture(v.tree, options, p, with_values ? v.values.data() : nullptr)
            .failed());
    return p;
}

int count_of(const std::string &text, const char *what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool known(TruthValue v)
{
    return v == VALUE_TRUE || v == VALUE_FALSE;
}

// The one mark of node k, or nullptr.
const PictureMark *mark_of(const TreePicture &p, size_t k)
{
    const PictureMark *found = nullptr;
    for (const PictureMark &m : p.marks)
        if (m.node == static_cast<int>(k)) {
            EXPECT_EQ(found, nullptr) << "node " << k << " has two marks";
            found = &m;
        }
    return found;
}

// Every known value has its mark, of the right digit, MARK_GAP blank pixels right of its box
// and centred on the box's rows; nothing else has one; no mark meets a box or a line; a fitted
// page holds every mark with its margin; a bitmap digit stands inside its frame.
void check_marks(const TreePicture &p, const std::vector<TruthValue> &values, bool fitted,
                 bool bitmap)
{
    size_t expected = 0;
    for (size_t k = 0; k < p.nodes.size(); ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        const TruthValue value = values[static_cast<size_t>(p.nodes[k].index)];
        const PictureMark *m = mark_of(p, k);
        if (!known(value)) {
            EXPECT_EQ(m, nullptr) << "an unknown value shows nothing";
            continue;
        }
        ++expected;
        ASSERT_NE(m, nullptr);
        const PictureRect &box = p.boxes[static_cast<size_t>(p.nodes[k].box)];
        EXPECT_EQ(m->value, value);
        EXPECT_STREQ(m->digit.unicode, value == VALUE_TRUE ? "1" : "0");
        EXPECT_EQ(m->frame.left, box.right + 4) << "three blank pixels after the box";
        EXPECT_EQ(m->frame.right - m->frame.left + 1, 14);
        EXPECT_EQ(m->frame.bottom - m->frame.top + 1, 16);
        EXPECT_EQ(m->frame.top - box.top, box.bottom - m->frame.bottom) << "centred on the rows";
        EXPECT_EQ(2 * m->centre_x, m->frame.left + m->frame.right + 1);
        EXPECT_EQ(2 * m->centre_y, m->frame.top + m->frame.bottom + 1);
        for (const PictureRect &b : p.boxes)
            EXPECT_FALSE(rects_meet(m->frame, b));
        for (const PictureLine &l : p.lines)
            EXPECT_FALSE(rects_meet(m->frame, line_extent(l)));
        if (fitted) {
            EXPECT_LE(m->frame.right + 1 + DOCUMENT_MARGIN, p.width);
            EXPECT_LE(m->frame.bottom + 1 + DOCUMENT_MARGIN, p.height);
        } else {
            EXPECT_LT(m->frame.right, p.width);
        }
        if (bitmap) {
            EXPECT_STREQ(m->digit.text, m->digit.unicode);
            EXPECT_GT(m->digit.w, 0);
            EXPECT_GT(m->digit.x, m->frame.left);
            EXPECT_LT(m->digit.x + m->digit.w - 1, m->frame.right);
            EXPECT_GE(m->digit.y, m->frame.top);
            EXPECT_LE(m->digit.y + m->digit.h - 1, m->frame.bottom);
        }
    }
    EXPECT_EQ(p.marks.size(), expected);
}

struct Setting {
    const char *text;
    const char *valuation;
};

// Whole, partial and empty valuations; a name wider than a box; a deep negation; two leaves of
// one atom.
const Setting SETTINGS[] = {
    {"a & (b | !c)", "a=1,b=0,c=0"},
    {"a & (b | !c)", "a=0"},
    {"a & (b | !c)", "b=1"},
    {"a & (b | !c)", ""},
    {"long_atom_name1 | alfa & !!!beta", "long_atom_name1=0,beta=0"},
    {"a & a | !a", "a=1"},
    {"p", "p=0"},
};

TEST(ValueMarks, StandBesideEveryKnownValueOnEveryPage)
{
    for (const Setting &s : SETTINGS) {
        SCOPED_TRACE(std::string(s.text) + " with " + s.valuation);
        const Valued v(s.text, s.valuation);
        {
            SCOPED_TRACE("the bitmap picture");
            check_marks(bitmap_picture(v), v.values, false, true);
        }
        for (DocumentOptions o : {DocumentOptions{PAGE_FITTED, true},
                                  DocumentOptions{PAGE_FITTED, false},
                                  DocumentOptions{PAGE_SCREEN, true}}) {
            SCOPED_TRACE(std::string(o.page == PAGE_FITTED ? "fitted" : "screen") +
                         (o.header ? "" : ", no header"));
            check_marks(document_picture(v, o), v.values, o.page == PAGE_FITTED, false);
        }
    }
}

// The marks add ink and nothing else: the boxes, lines and labels stay where they were, and only
// a fitted page grows, by as much as a mark reaches past the rightmost box.
TEST(ValueMarks, MoveNothingElse)
{
    const Valued v("long_atom_name1 | alfa & !!!beta", "long_atom_name1=0,beta=0,alfa=1");
    for (bool bitmap : {true, false}) {
        SCOPED_TRACE(bitmap ? "bitmap" : "fitted");
        const TreePicture with = bitmap ? bitmap_picture(v) : document_picture(v);
        const TreePicture without =
            bitmap ? bitmap_picture(v, false) : document_picture(v, DEFAULT_DOCUMENT, false);
        ASSERT_EQ(with.boxes.size(), without.boxes.size());
        for (size_t k = 0; k < with.boxes.size(); ++k) {
            EXPECT_EQ(with.boxes[k].left, without.boxes[k].left);
            EXPECT_EQ(with.boxes[k].top, without.boxes[k].top);
        }
        EXPECT_EQ(with.height, without.height);
        int reach = 0, widest = 0;
        for (const PictureMark &m : with.marks)
            reach = std::max(reach, m.frame.right);
        for (const PictureRect &b : with.boxes)
            widest = std::max(widest, b.right);
        if (bitmap)
            EXPECT_EQ(with.width, without.width) << "the screen's picture keeps its size";
        else
            EXPECT_EQ(with.width, without.width + std::max(0, reach - widest));
        EXPECT_TRUE(without.marks.empty());
    }
}

// The header ends with the formula's value where it is known, in the raster's tokens (one run
// of them) and in the documents' text; a wrapped header keeps the value on the formula's last
// line.
TEST(ValueMarks, TheHeaderEndsWithTheFormulasValue)
{
    struct Case {
        const char *text;
        const char *valuation;
        const char *ending; // "" for none
    };
    const Case cases[] = {
        {"a & (b | !c)", "a=0", " = 0"},
        {"a & (b | !c)", "a=1,b=0,c=0", " = 1"},
        {"a & (b | !c)", "b=1", ""},
        {"p", "p=1", " = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.valuation);
        const Valued v(c.text, c.valuation);
        const TreePicture bitmap = bitmap_picture(v), plain = bitmap_picture(v, false);
        EXPECT_EQ(bitmap.header_run, plain.header_run + c.ending);
        ASSERT_EQ(bitmap.header.size(), plain.header.size() + (c.ending[0] ? 2 : 0));
        if (c.ending[0] != '\0') {
            const PictureText &sep = bitmap.header[plain.header.size()];
            const PictureText &digit = bitmap.header[plain.header.size() + 1];
            const PictureText &last = plain.header.back();
            EXPECT_STREQ(sep.text, " = ");
            EXPECT_STREQ(digit.text, c.ending + 3);
            EXPECT_EQ(sep.x, last.x + last.w) << "the run goes on";
            EXPECT_EQ(digit.x, sep.x + sep.w);
            EXPECT_EQ(digit.y, last.y);
        }
        const TreePicture document = document_picture(v);
        ASSERT_FALSE(document.header_lines.empty());
        EXPECT_EQ(document.header_lines.back().text.substr(
                      document.header_lines.back().text.size() - strlen(c.ending)),
                  c.ending);
    }
    // Forty negations of one atom, one column wide, wrap the header at 300 pixels; the value ends
    // its last line, after the last parenthesis.
    const std::string text = std::string(40, '!') + "a0";
    const Valued v(text.c_str(), "a0=0");
    const TreePicture document = document_picture(v);
    ASSERT_GT(document.header_lines.size(), 1u);
    const std::string &last = document.header_lines.back().text;
    EXPECT_EQ(last.substr(last.size() - 4), " = 0");
    EXPECT_GT(last.size(), 4u) << "the value is not a line of its own";
}

// Unknown values show nothing: with every value unknown, each format but JSON is byte for byte
// the picture made without values; JSON then gives every node a null value, and without values
// none.
TEST(ValueMarks, UnknownValuesShowNothing)
{
    const Valued v("a & (b | !c) & alfa", "");
    const CairoWriters cairo = {picture_pdf, write_picture_png};
    const PictureOptions o = {"p", BACKGROUND_WHITE, 24, 1, &glyphs(), &cairo};
    const TreePicture documents[2] = {document_picture(v), document_picture(v, DEFAULT_DOCUMENT, false)};
    for (PictureFormat f : {FORMAT_SVG, FORMAT_PDF, FORMAT_TEX, FORMAT_DOT, FORMAT_JSON}) {
        SCOPED_TRACE(picture_format_info(f).name);
        PictureDocument unknown, none;
        ASSERT_FALSE(picture_document(f, documents[0], o, unknown).failed());
        ASSERT_FALSE(picture_document(f, documents[1], o, none).failed());
        if (f == FORMAT_JSON) {
            EXPECT_EQ(count_of(unknown.bytes, "\"value\": null"), 8);
            EXPECT_EQ(count_of(none.bytes, "\"value\""), 0);
        } else {
            EXPECT_EQ(unknown.bytes, none.bytes);
        }
    }
    const TreePicture bitmaps[2] = {bitmap_picture(v), bitmap_picture(v, false)};
    EXPECT_TRUE(bitmaps[0].marks.empty());
    EXPECT_EQ(bitmaps[0].header_run, bitmaps[1].header_run);
}

// Where each format's reader draws a mark, the picture's geometry has it: a dark frame round
// its middle, dark ink (its digit) inside, paper between the two; and right of a box whose value
// is unknown, paper.
void check_drawn_marks(const GreyPicture &g, const TreePicture &p, int zoom = 1)
{
    ASSERT_GT(g.width, 0);
    auto dark = [&](int x, int y) { return g.at(x * zoom + zoom / 2, y * zoom + zoom / 2) < 128; };
    for (size_t k = 0; k < p.nodes.size(); ++k) {
        SCOPED_TRACE("node " + std::to_string(k));
        const PictureRect &box = p.boxes[static_cast<size_t>(p.nodes[k].box)];
        const PictureMark *m = mark_of(p, k);
        if (m == nullptr) {
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.right + 2; x <= box.right + 4 + 14; ++x)
                    ASSERT_FALSE(dark(x, y)) << "ink where no mark is, at " << x << ", " << y;
            continue;
        }
        const PictureRect &f = m->frame;
        EXPECT_TRUE(dark(m->centre_x, f.top) && dark(m->centre_x, f.bottom) &&
                    dark(f.left, m->centre_y) && dark(f.right, m->centre_y))
            << "the frame";
        EXPECT_FALSE(dark(f.left + 1, f.top + 1) || dark(f.right - 1, f.bottom - 1))
            << "paper inside the frame's corners";
        int digit = 0;
        for (int y = f.top + 2; y <= f.bottom - 2; ++y)
            for (int x = f.left + 2; x <= f.right - 2; ++x)
                digit += dark(x, y);
        EXPECT_GT(digit, 4) << "the digit's ink";
        EXPECT_FALSE(dark(f.left - 2, m->centre_y)) << "paper between the box and its mark";
    }
}

// Each format as its own reader gets it back: the marks drawn where the geometry puts them in
// BMP, PNG, SVG, PDF and TikZ's PDF, the values in JSON and DOT.
TEST_F(ValuesInFormats, EveryFormatGivesTheValuesBack)
{
    const Valued v("a & (b | !c) & beta", "a=1,b=0,c=0");
    const TreePicture document = document_picture(v), bitmap = bitmap_picture(v);
    const CairoWriters cairo = {picture_pdf, write_picture_png};
    const PictureOptions o = {"p", BACKGROUND_WHITE, 24, 2, &glyphs(), &cairo};
    for (PictureFormat f : {FORMAT_BMP, FORMAT_SVG, FORMAT_PNG, FORMAT_PDF, FORMAT_TEX,
                            FORMAT_JSON, FORMAT_DOT}) {
        SCOPED_TRACE(picture_format_info(f).name);
        PictureDocument d;
        ASSERT_FALSE(picture_document(f, f == FORMAT_BMP ? bitmap : document, o, d).failed());
        const std::string name = std::string("tree") + picture_format_info(f).extension;
        ASSERT_FALSE(
            write_picture_stream(path(name).c_str(), d.size, write_picture_document, &d).failed());
    }
    check_drawn_marks(read_bmp_grey(path("tree.bmp")), bitmap);
    check_drawn_marks(read_png_grey(path("tree.png")), document, 2);
    CliRun r = run_tool(TOOL_RSVG_CONVERT, {"-z", "2", "-o", "svg.png", "tree.svg"}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    check_drawn_marks(read_png_grey(path("svg.png")), document, 2);
    r = run_tool(TOOL_PDFTOPPM, {"-r", "144", "-png", "-singlefile", "tree.pdf", "pdf"}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    check_drawn_marks(read_png_grey(path("pdf.png")), document, 2);
    // TeX's picture: big points at 0.75 a pixel, so 192 dots an inch give two pixels a pixel.
    const CliRun latex = compile_tex("tree.tex", dir_);
    ASSERT_EQ(latex.status, 0) << latex.out;
    r = run_tool(TOOL_PDFTOPPM, {"-r", "192", "-png", "-singlefile", "tree.pdf", "tex"}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    check_drawn_marks(read_png_grey(path("tex.png")), document, 2);
    // The SVG's digits as text, which a reader gives back: 1 for a, the negation, the
    // disjunction; 0 for b and c.
    EXPECT_EQ(svg_xpath("tree.svg", "count(//*[local-name()='text'][.='1'])", dir_), "3");
    EXPECT_EQ(svg_xpath("tree.svg", "count(//*[local-name()='text'][.='0'])", dir_), "2");
    // The values by label, as the formula gives them.
    const std::map<std::string, std::string> by_label = {
        {"a", "1"}, {"b", "0"}, {"c", "0"}, {"\u00ac", "1"}, {"\u2228", "1"}, {"\u03b2", "null"}};
    const JsonTree json = read_json_tree("tree.json", dir_);
    ASSERT_EQ(json.error, "");
    std::map<std::string, std::string> label_of_index;
    int values = 0;
    for (const std::string &line : json.lines) {
        if (line.rfind("node ", 0) == 0) {
            const size_t index_end = line.find(' ', 5);
            label_of_index[line.substr(5, index_end - 5)] = line.substr(line.rfind(' ') + 1);
        } else if (line.rfind("value ", 0) == 0) {
            const size_t index_end = line.find(' ', 6);
            const std::string label = label_of_index[line.substr(6, index_end - 6)];
            const std::string value = line.substr(index_end + 1);
            ++values;
            if (label == "\u2227")
                EXPECT_EQ(value, "null") << "both conjunctions wait for beta";
            else
                EXPECT_EQ(value, by_label.at(label)) << label;
        }
    }
    EXPECT_EQ(values, 8);
    const PlainGraph graph = read_dot_graph("tree.dot", dir_);
    ASSERT_EQ(graph.error, "");
    EXPECT_EQ(graph.labels,
              (std::vector<std::string>{"\u2227", "a = 1", "\u2227", "\u2228 = 1", "b = 0",
                                        "\u00ac = 1", "c = 0", "\u03b2"}));
}

} // namespace
