// The document writers on hand-made pictures: escapes, an empty picture, a PNG not written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/embedded_fonts.h"
#include "files/picture_file.h"
#include "writers/cairo_writer.h"
#include "writers/dot_writer.h"
#include "writers/json_writer.h"
#include "writers/picture_document.h"
#include "writers/picture_formats.h"
#include "writers/svg_writer.h"
#include "writers/document_text.h"
#include "writers/tikz_writer.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

PictureNode node_at(int index, NodeKind kind, const char *name, const char *caption, int right)
{
    PictureNode n{};
    n.index = n.box = index;
    n.label = n.left = -1;
    n.right = right;
    n.kind = kind;
    n.centre_x = n.caption_anchor = 50;
    n.centre_y = 65 + 80 * index;
    n.caption_room = 48;
    snprintf(n.name, sizeof n.name, "%s", name);
    snprintf(n.caption, sizeof n.caption, "%s", caption);
    return n;
}

// A document picture (no bitmap tokens) whose texts hold what XML, DOT, TeX and JSON must
// escape.
TreePicture awkward_picture()
{
    TreePicture p;
    p.width = 700;
    p.height = 600;
    p.rule = {0, 30, 699, 30};
    p.plain_formula = "(!a_1)";
    p.shown_formula = "<a&b>\"q\"'s'c\\d\x01 #$%^_{}~";
    p.header_run = "Vyrok: " + p.shown_formula;
    p.header_lines = {{10, 15, p.header_run, {150, 0, 150, -9, 3}, {10, 0, 699, 29}}};
    p.boxes = {{20, 50, 79, 79}, {20, 130, 79, 159}};
    p.lines = {{50, 80, 50, 130}};
    p.nodes = {node_at(0, NODE_NOT, "", "x\"<&>'\\y", 1),
               node_at(1, NODE_ATOM, "a_1", "\xe2\x88\xa7", -1)};
    return p;
}

class Documents : public FolderTest {
protected:
    std::string xpath(const std::string &file, const char *expression) const
    {
        return svg_xpath(file, expression, dir_);
    }
};

TEST_F(Documents, SvgEscapesEveryTextAndTheReaderGetsItBack)
{
    std::string svg;
    ASSERT_FALSE(picture_svg(awkward_picture(), "p & \"q\" <r> 's'\x02 \xc3\xa1", BACKGROUND_WHITE,
                             svg)
                     .failed());
    write_file(path("a.svg"), svg);
    const CliRun lint = run_tool(TOOL_XMLLINT, {"--noout", "a.svg"}, dir_);
    ASSERT_EQ(lint.status, 0) << lint.err;
    // The title is the proposition's plain text: anything but printable ASCII is '?'.
    EXPECT_EQ(xpath("a.svg", "string(//*[local-name()='title'])"), "p & \"q\" <r> 's'? ??");
    EXPECT_EQ(xpath("a.svg", "string(//*[local-name()='desc'])"),
              "<a&b>\"q\"'s'c\\d? #$%^_{}~");
    EXPECT_EQ(svg_header_text("a.svg", dir_), "Vyrok: <a&b>\"q\"'s'c\\d? #$%^_{}~");
    EXPECT_EQ(xpath("a.svg", "string((//*[local-name()='text'])[2])"), "x\"<&>'\\y");
    EXPECT_EQ(xpath("a.svg", "string((//*[local-name()='text'])[3])"), "\u2227");
}

int count_of(const std::string &text, const char *what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A window's SVG items: those that meet its rectangle, each as the whole document writes it.
TEST(SvgItems, AreTheItemsMeetingTheWindowAsTheDocumentWritesThem)
{
    struct Window {
        PictureRect rect;
        int boxes, lines, texts; // the rule is a line, the header and each label a text
        bool header;
    };
    const Window windows[] = {
        {EVERYWHERE, 2, 2, 3, true},
        {{0, 0, 699, 29}, 0, 0, 1, true},     // above the rule: the header alone
        {{0, 30, 5, 30}, 0, 1, 0, false},     // the rule's first pixels
        {{60, 120, 70, 135}, 1, 0, 1, false}, // the second box's corner, which holds its label
        {{50, 100, 50, 100}, 0, 1, 0, false}, // one pixel of the line between the boxes
        {{700, 0, 900, 600}, 0, 0, 0, false}, // right of the picture
        {{10, 10, 5, 5}, 0, 0, 0, false},     // an empty rectangle
    };
    const TreePicture picture = awkward_picture();
    std::string document, items;
    ASSERT_FALSE(picture_svg(picture, "p", BACKGROUND_NONE, document).failed());
    for (const Window &w : windows) {
        SCOPED_TRACE(testing::Message() << w.rect.left << "," << w.rect.top << " " << w.rect.right
                                        << "," << w.rect.bottom);
        ASSERT_FALSE(picture_svg_items(picture, w.rect, items).failed());
        EXPECT_EQ(count_of(items, "<rect "), w.boxes);
        EXPECT_EQ(count_of(items, "<line "), w.lines);
        EXPECT_EQ(count_of(items, "<text "), w.texts);
        EXPECT_EQ(count_of(items, "Vyrok: &lt;a&amp;b&gt;"), w.header ? 1 : 0);
        EXPECT_EQ(count_of(items, "<g "), 2) << "the strokes' and the texts' groups";
        // Every line of the window is one of the document's.
        for (size_t start = 0, end; (end = items.find('\n', start)) != std::string::npos;
             start = end + 1)
            EXPECT_NE(document.find(items.substr(start, end - start + 1)), std::string::npos)
                << items.substr(start, end - start);
    }
    // The whole picture's items are the document's after its description.
    ASSERT_FALSE(picture_svg_items(picture, EVERYWHERE, items).failed());
    EXPECT_EQ(document.substr(document.find("</desc>\n") + 8), items + "</svg>\n");
    EXPECT_NE(items.find(">x&quot;&lt;&amp;&gt;&apos;\\y</text>"), std::string::npos) << items;
}

// Every TeX special of the texts is set as the character it is: pdflatex takes the document
// and pdftotext gives the texts back (TeX sets ' as a right quote).
TEST_F(Documents, TexEscapesEveryTextAndPdflatexSetsIt)
{
    std::string tex;
    ASSERT_FALSE(picture_tikz(awkward_picture(), "p % \\q\x02", BACKGROUND_WHITE, tex).failed());
    EXPECT_EQ(tex.rfind("% The tree of p % \\q?\n", 0), 0u);
    write_file(path("a.tex"), tex);
    const CliRun latex = compile_tex("a.tex", dir_);
    ASSERT_EQ(latex.status, 0) << latex.out;
    const CliRun text = run_tool(TOOL_PDFTOTEXT, {"a.pdf", "-"}, dir_);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "Vyrok: <a&b>\"q\"\u2019s\u2019c\\d? #$%^_{}~\n\n"
                        "x\"<&>\u2019\\y\n\n\u2227\n\n\f");
}

TEST_F(Documents, JsonEscapesEveryTextAndTheReaderGetsItBack)
{
    std::string json;
    ASSERT_FALSE(picture_json(awkward_picture(), "p & \"q\" \\r\x02 \xc3\xa1", json).failed());
    write_file(path("a.json"), json);
    const JsonTree tree = read_json_tree("a.json", dir_);
    ASSERT_EQ(tree.error, "");
    EXPECT_EQ(tree.lines, (std::vector<std::string>{
                              "proposition p & \"q\" \\r\x02 ??",
                              "formula (!a_1)",
                              "shown_formula <a&b>\"q\"'s'c\\d\x01 #$%^_{}~",
                              "size 700 600",
                              "node 0 not - 1 20 50 79 79 60 30 50 65 x\"<&>'\\y",
                              "node 1 atom a_1 - 20 130 79 159 60 30 50 145 \u2227",
                          }));
}

TEST_F(Documents, DotEscapesQuotesAndBackslashesAndTheReaderGetsThemBack)
{
    std::string dot;
    ASSERT_FALSE(picture_dot(awkward_picture(), dot).failed());
    write_file(path("a.dot"), dot);
    const PlainGraph graph = read_dot_graph("a.dot", dir_);
    ASSERT_EQ(graph.error, "");
    EXPECT_EQ(graph.labels, (std::vector<std::string>{"x\"<&>'\\y", "\u2227"}));
    EXPECT_EQ(graph.edges, (std::vector<std::pair<std::string, std::string>>{{"n0", "n1"}}));
}

// The picture of the empty tree: the paper, the rule and "Vyrok: ", no node.
// An element is appended whole, however long: an atom's name or a header may be longer than any
// buffer the writers would guess.
TEST(AppendFormat, AppendsTheWholeTextAfterWhatIsThere)
{
    for (size_t length : {0u, 1u, 126u, 127u, 128u, 129u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'x');
        std::string out = "<g>";
        append_format(out, "<text x=\"%d\">%s</text>", 42, name.c_str());
        EXPECT_EQ(out, "<g><text x=\"42\">" + name + "</text>");
    }
}

TEST_F(Documents, AnEmptyPictureIsStillADocument)
{
    TreePicture p;
    p.width = 675;
    p.height = 600;
    p.rule = {0, 30, 674, 30};
    p.header_run = "Vyrok: ";
    p.header_lines = {{10, 15, p.header_run, {40, 0, 40, -9, 3}, {10, 0, 674, 29}}};
    std::string svg, dot, pdf, tex, json;
    ASSERT_FALSE(picture_svg(p, "", BACKGROUND_WHITE, svg).failed());
    ASSERT_FALSE(picture_dot(p, dot).failed());
    ASSERT_FALSE(picture_pdf(p, "", BACKGROUND_WHITE, pdf).failed());
    ASSERT_FALSE(picture_tikz(p, "", BACKGROUND_WHITE, tex).failed());
    ASSERT_FALSE(picture_json(p, "", json).failed());
    write_file(path("e.svg"), svg);
    write_file(path("e.pdf"), pdf);
    write_file(path("e.dot"), dot);
    write_file(path("t.tex"), tex);
    write_file(path("e.json"), json);
    EXPECT_EQ(run_tool(TOOL_XMLLINT, {"--noout", "e.svg"}, dir_).status, 0);
    EXPECT_EQ(run_tool(TOOL_PDFINFO, {"e.pdf"}, dir_).status, 0);
    const PlainGraph graph = read_dot_graph("e.dot", dir_);
    EXPECT_EQ(graph.error, "");
    EXPECT_TRUE(graph.nodes.empty());
    const CliRun latex = compile_tex("t.tex", dir_);
    EXPECT_EQ(latex.status, 0) << latex.out;
    const JsonTree tree = read_json_tree("e.json", dir_);
    EXPECT_EQ(tree.error, "");
    EXPECT_EQ(tree.lines.size(), 4u) << "a node in the empty tree";
}

TEST_F(Documents, APngThatCannotBeWrittenIsReported)
{
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    const Outcome written = write_picture_png(full, awkward_picture(), 2, "p", BACKGROUND_WHITE);
    EXPECT_EQ(written.kind, OUTCOME_CANNOT_WRITE);
    EXPECT_EQ(written.error, ENOSPC) << "the system's reason is carried";
    fclose(full);
    FILE *file = fopen(path("a.png").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(write_picture_png(file, awkward_picture(), 1, "p", BACKGROUND_WHITE).failed());
    fclose(file);
    const GreyPicture png = read_png_grey(path("a.png"));
    ASSERT_EQ(png.width, 700);
    EXPECT_LT(png.at(50, 100), 96) << "the line between the boxes";
}

// Every format through the one call, its file written through the one stream writer: the
// documents made whole hold their bytes, the BMP and the PNG are drawn as they are written, and
// what cannot be drawn is refused before any file is touched.
TEST_F(Documents, EveryFormatGoesThroughTheOneCallAndItsFileStartsAsItsFormatDoes)
{
    const TreePicture picture = awkward_picture(); // 700 x 600 pixels
    const PictureGlyphs glyphs = embedded_picture_glyphs();
    const CairoWriters cairo = {picture_pdf, write_picture_png};
    // The BMP's 54-byte header and its rows, 3 bytes a pixel padded to a multiple of 4.
    const long long bmp_size = 54 + 2100LL * 600;
    struct Case {
        PictureFormat format;
        int depth;
        bool glyphs, cairo;
        OutcomeKind made;
        bool whole;
        long long size; // -1: the bytes' own
        std::string start;
    };
    const Case cases[] = {
        {FORMAT_SVG, 16, false, false, OUTCOME_DONE, true, -1, "<?xml"},
        {FORMAT_DOT, 16, false, false, OUTCOME_DONE, true, -1, "digraph tree {"},
        {FORMAT_TEX, 16, false, false, OUTCOME_DONE, true, -1, "% The tree of p\n"},
        {FORMAT_JSON, 16, false, false, OUTCOME_DONE, true, -1, "{\n  \"proposition\": \"p\""},
        {FORMAT_PDF, 16, false, true, OUTCOME_DONE, true, -1, "%PDF-"},
        {FORMAT_PNG, 16, false, true, OUTCOME_DONE, false, 0, "\x89PNG\r\n"},
        {FORMAT_BMP, 16, true, false, OUTCOME_DONE, false, bmp_size, "BM"},
        {FORMAT_BMP, 24, true, false, OUTCOME_DONE, false, bmp_size, "BM"},
        {FORMAT_BMP, 8, true, false, OUTCOME_UNSUPPORTED, false, 0, ""},
        {FORMAT_BMP, 16, false, false, OUTCOME_UNSUPPORTED, false, 0, ""},
        {FORMAT_PDF, 16, false, false, OUTCOME_UNSUPPORTED, false, 0, ""},
        {FORMAT_PNG, 16, false, false, OUTCOME_UNSUPPORTED, false, 0, ""},
        {FORMAT_NONE, 16, true, true, OUTCOME_UNSUPPORTED, false, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " at " << c.depth << " bits"
                                        << (c.glyphs ? ", glyphs" : "")
                                        << (c.cairo ? ", cairo" : ""));
        PictureDocument document;
        const PictureOptions options = {"p", BACKGROUND_WHITE, c.depth, 1,
                                        c.glyphs ? &glyphs : nullptr, c.cairo ? &cairo : nullptr};
        EXPECT_EQ(picture_document(c.format, picture, options, document).kind, c.made);
        if (c.made != OUTCOME_DONE)
            continue;
        EXPECT_EQ(document.whole, c.whole);
        EXPECT_EQ(document.size,
                  c.size >= 0 ? c.size : static_cast<long long>(document.bytes.size()));
        const std::string file = path("picture");
        ASSERT_FALSE(
            write_picture_stream(file.c_str(), document.size, write_picture_document, &document)
                .failed());
        const std::string written = read_file(file);
        EXPECT_EQ(written.compare(0, c.start.size(), c.start), 0) << written.substr(0, 40);
        if (c.whole) {
            EXPECT_EQ(written, document.bytes);
        }
        if (c.size > 0) {
            EXPECT_EQ(static_cast<long long>(written.size()), c.size);
        }
    }
}

} // namespace
