// vorn-render's document formats read back by readers of their own, where the BMP has everything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/parser.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

// A pixel darker than DARK is a line's; one darker than INK is a glyph's, whose anti-aliased
// edges are lighter; lighter than LIGHT is paper.
enum { DARK = 96, INK = 160, LIGHT = 200, RULE_ROW = 30 };

const char TYPICAL[] = "alfa & (b | !gama)";

// The tree's boxes as the picture puts them: 60 x 30, inclusive corners, from each node's
// position.
struct Box {
    int left, top, right, bottom;
};

std::vector<Box> boxes_of(const std::string &text)
{
    SyntaxTree tree{};
    EXPECT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
    std::vector<Box> boxes;
    for (int i = 0; i < tree.node_count; ++i) {
        const TreeNode &n = tree.nodes[i];
        boxes.push_back({n.x + 20, n.y + 50, n.x + 79, n.y + 79});
    }
    release_tree(tree);
    return boxes;
}

std::string whitespace_removed(const std::string &text)
{
    std::string out;
    for (char ch : text)
        if (ch != ' ' && ch != '\n' && ch != '\f' && ch != '\t')
            out += ch;
    return out;
}

// Every box of boxes outlined at scale (its corners dark, a pixel inside and outside them
// light) and the rule under the header across the picture, where the BMP has them.
void expect_like_bmp(const GreyPicture &doc, const GreyPicture &bmp,
                     const std::vector<Box> &boxes, int scale)
{
    ASSERT_EQ(doc.width, bmp.width * scale);
    ASSERT_EQ(doc.height, bmp.height * scale);
    // The darkest and the lightest of the scale x scale pixels of picture pixel (x, y).
    auto darkest = [&](int x, int y) {
        int v = 255;
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                v = std::min(v, doc.at(x * scale + dx, y * scale + dy));
        return v;
    };
    auto lightest = [&](int x, int y) {
        int v = 0;
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                v = std::max(v, doc.at(x * scale + dx, y * scale + dy));
        return v;
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE("box at (" + std::to_string(b.left) + ", " + std::to_string(b.top) + ")");
        for (int x : {b.left, b.right})
            for (int y : {b.top, b.bottom})
                EXPECT_LT(lightest(x, y), DARK) << "corner (" << x << ", " << y << ")";
        EXPECT_GT(darkest(b.left - 1, b.top - 1), LIGHT) << "outside the corner";
        EXPECT_GT(darkest(b.left + 1, b.top + 1), LIGHT) << "inside the corner";
        EXPECT_GT(darkest(b.right + 1, b.bottom + 1), LIGHT) << "outside the corner";
    }
    for (int x : {0, bmp.width / 2, bmp.width - 1}) {
        EXPECT_LT(lightest(x, RULE_ROW), DARK) << "the rule at x " << x;
        EXPECT_GT(darkest(x, RULE_ROW + 1), LIGHT) << "below the rule at x " << x;
    }
}

// atoms atoms named a, in a tree as balanced as it can be: "(a|a)", "(a|(a|a))", ...
std::string balanced(int atoms)
{
    if (atoms == 1)
        return "a";
    return "(" + balanced(atoms / 2) + "|" + balanced(atoms - atoms / 2) + ")";
}

class Formats : public FolderTest {
protected:
    CliRun tool(const char *program, const std::vector<std::string> &args) const
    {
        return run_tool(program, args, dir_);
    }
};

// The header is one <text> that its reader lays out, with one x and no <tspan>; each label a
// <text> centred on its box's middle; the picture is an image named by its title and described
// by its formula. Its page fits the drawing: the boxes reach from x 20 to 279 and from y 50 to
// 319 on the screen's paper, the header's ink from x 10 and from 9.1 pixels above its baseline
// at 15 (the ascent of its k and its parentheses), so the whole moves 4 pixels down (to the
// nearest pixel) and the page ends 10 pixels past the last box.
TEST_F(Formats, SvgIsWellFormedAndKeepsItsTextAsText)
{
    render("tree.svg", TYPICAL);
    const CliRun lint = tool(TOOL_XMLLINT, {"--noout", "tree.svg"});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
    EXPECT_EQ(svg_header_text("tree.svg", dir_), "Vyrok: (\u03b1\u2227(b\u2228(\u00ac\u03b3)))");
    const struct {
        const char *xpath;
        const char *value;
    } facts[] = {
        {"string(//*[local-name()='title'])", TYPICAL},
        {"string(//*[local-name()='desc'])", "(\u03b1\u2227(b\u2228(\u00ac\u03b3)))"},
        {"string(/*/@role)", "img"},
        {"string(/*/@aria-labelledby) = string(//*[local-name()='title']/@id)", "true"},
        {"string(/*/@aria-describedby) = string(//*[local-name()='desc']/@id)", "true"},
        {"string(/*/@width)", "290"},
        {"string(/*/@height)", "334"},
        {"string(/*/@viewBox)", "0 0 290 334"},
        {"count(//*[local-name()='rect'])", "7"}, // the paper and six boxes
        {"count(//*[local-name()='line'])", "6"}, // the rule and five child lines
        {"count(//*[local-name()='text'])", "7"}, // the header and six labels
        {"count(//*[local-name()='tspan'])", "0"},
        {"string((//*[local-name()='text'])[1]/@x)", "10"},
        {"string((//*[local-name()='text'])[1]/@y)", "19"},
        {"count(//*[local-name()='text'][@text-anchor='middle'])", "6"},
        // The root's box spans 95 to 154 and 54 to 83: its label is centred on (125, 69), the
        // symmetric ∧ by its advance.
        {"string((//*[local-name()='text'])[2]/@x)", "125"},
        {"string((//*[local-name()='text'])[2]/@y)", "73.374"},
    };
    for (const auto &f : facts) {
        EXPECT_EQ(svg_xpath("tree.svg", f.xpath, dir_), f.value) << f.xpath;
    }
    const std::string svg = read_file(path("tree.svg"));
    EXPECT_NE(svg.find("font-family=\"'DejaVu Sans', sans-serif\" font-size=\"12px\""),
              std::string::npos);
    for (const char *label : {"\u2227", "\u03b1", "\u2228", "b", "\u00ac", "\u03b3"})
        EXPECT_NE(svg.find(std::string(">") + label + "</text>"), std::string::npos) << label;
}

// --page and --no-header choose the page and the header: the fitted page round the drawing
// (the boxes from x 20 to 279 and from y 50 to 319 on the screen's paper, the header's ink 9.1
// pixels above its baseline at 15), the screen's paper as the screen has it, the tree alone.
TEST_F(Formats, ThePageAndTheHeaderAreThoseChosen)
{
    const struct {
        std::vector<std::string> options;
        const char *width, *height, *texts, *lines, *root_top;
    } cases[] = {
        {{}, "290", "334", "7", "6", "54.5"},
        {{"--page", "fitted"}, "290", "334", "7", "6", "54.5"},
        {{"--page", "screen"}, "675", "600", "7", "6", "50.5"},
        {{"--no-header"}, "280", "290", "6", "5", "10.5"},
        {{"--no-header", "--page", "Screen"}, "675", "600", "6", "5", "50.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        render("tree.svg", TYPICAL, c.options);
        EXPECT_EQ(svg_xpath("tree.svg", "string(/*/@width)", dir_), c.width);
        EXPECT_EQ(svg_xpath("tree.svg", "string(/*/@height)", dir_), c.height);
        EXPECT_EQ(svg_xpath("tree.svg", "count(//*[local-name()='text'])", dir_), c.texts);
        EXPECT_EQ(svg_xpath("tree.svg", "count(//*[local-name()='line'])", dir_), c.lines);
        EXPECT_EQ(svg_xpath("tree.svg", "string((//*[local-name()='rect'])[2]/@y)", dir_),
                  c.root_top);
        render("tree.json", TYPICAL, c.options);
        const JsonTree json = read_json_tree("tree.json", dir_);
        ASSERT_GE(json.lines.size(), 4u) << json.error;
        EXPECT_EQ(json.lines[3], std::string("size ") + c.width + " " + c.height);
    }
}

// On the screen's paper, where every label fits its box, the SVG as rsvg-convert draws it, the
// PDF as pdftocairo draws it at 72 dpi and the PNG hold the BMP's boxes and rule, whatever their
// texts, as wide as a box lets them be.
TEST_F(Formats, EveryDrawnFormatOnTheScreensPaperPutsTheBoxesAndRuleWhereTheBmpHasThem)
{
    for (const char *text : {"a & (b | !c)", "alfa|Beta & !gama | delta",
                             "(a|b)&(c|d)&(e|f)&long_q", "mmmm & (www | aeosae)"}) {
        SCOPED_TRACE(text);
        const std::vector<Box> boxes = boxes_of(text);
        render("tree.bmp", text);
        for (const char *name : {"tree.svg", "tree.pdf", "tree.png"})
            render(name, text, {"--page", "screen"});
        const GreyPicture bmp = read_bmp_grey(path("tree.bmp"));
        ASSERT_GT(bmp.width, 0);
        ASSERT_EQ(tool(TOOL_RSVG_CONVERT, {"-o", "svg.png", "tree.svg"}).status, 0);
        ASSERT_EQ(tool(TOOL_PDFTOCAIRO, {"-r", "72", "-png", "-singlefile", "tree.pdf", "pdf"})
                      .status,
                  0);
        for (const char *drawn : {"svg.png", "pdf.png", "tree.png"}) {
            SCOPED_TRACE(drawn);
            std::string error;
            const GreyPicture doc = read_png_grey(path(drawn), &error);
            ASSERT_GT(doc.width, 0) << error;
            expect_like_bmp(doc, bmp, boxes, 1);
        }
    }
}

TEST_F(Formats, PngHasItsSizeAndPrintsAtTheSameSizeAtEveryScale)
{
    const std::vector<Box> boxes = boxes_of(TYPICAL);
    render("tree.bmp", TYPICAL);
    const GreyPicture bmp = read_bmp_grey(path("tree.bmp"));
    const struct {
        int scale;
        unsigned per_metre; // round(72 * scale / 0.0254)
    } cases[] = {{1, 2835}, {3, 8504}, {8, 22677}};
    for (const auto &c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        render("tree.png", TYPICAL, {"--page", "screen", "--scale", std::to_string(c.scale)});
        const PngChunks chunks = read_png_chunks(path("tree.png"));
        ASSERT_TRUE(chunks.read);
        EXPECT_EQ(chunks.width, 675u * c.scale);
        EXPECT_EQ(chunks.height, 600u * c.scale);
        EXPECT_EQ(chunks.bit_depth, 8);
        EXPECT_EQ(chunks.colour_type, 0); // grey
        EXPECT_TRUE(chunks.has_phys);
        EXPECT_EQ(chunks.phys_x, c.per_metre);
        EXPECT_EQ(chunks.phys_y, c.per_metre);
        EXPECT_EQ(chunks.phys_unit, 1); // the metre
        EXPECT_EQ(chunks.title, TYPICAL);
        expect_like_bmp(read_png_grey(path("tree.png")), bmp, boxes, c.scale);
    }
}

// 100 atoms in a balanced tree: 10,000 x 660, so that at scale 2 the PNG is drawn in two tiles
// side by side; no box and no part of the rule may go missing at their seam.
TEST_F(Formats, PngWiderThanOneTileIsWholeAcrossTheSeam)
{
    const std::string text = balanced(100);
    const std::vector<Box> boxes = boxes_of(text);
    render("wide.png", text, {"--page", "screen", "--scale", "2"});
    const GreyPicture png = read_png_grey(path("wide.png"));
    ASSERT_GT(png.width, 16384) << "no seam";
    for (int x = 0; x < png.width; ++x)
        ASSERT_LT(std::max(png.at(x, 2 * RULE_ROW), png.at(x, 2 * RULE_ROW + 1)), DARK)
            << "the rule at x " << x;
    for (const Box &b : boxes)
        for (int x = 2 * b.left; x < 2 * b.right + 2; ++x)
            ASSERT_LT(png.at(x, 2 * b.top), DARK) << "the top of the box at " << b.left;
}

TEST_F(Formats, PdfIsOnePageWithItsHeaderInAnEmbeddedSubsetOfDejaVuSans)
{
    render("tree.pdf", TYPICAL);
    const CliRun info = tool(TOOL_PDFINFO, {"tree.pdf"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       290 x 334 pts\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(std::string("Title:           ") + TYPICAL + "\n"),
              std::string::npos)
        << info.out;
    const CliRun fonts = tool(TOOL_PDFFONTS, {"tree.pdf"});
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    std::istringstream lines(fonts.out);
    int embedded_subsets = 0, fonts_listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("+DejaVuSans") == std::string::npos)
            continue;
        ++fonts_listed;
        embedded_subsets += line.find("yes yes") != std::string::npos;
    }
    EXPECT_GT(fonts_listed, 0) << fonts.out;
    EXPECT_EQ(embedded_subsets, fonts_listed) << fonts.out;
    // The header, then the labels from the top down and from left to right.
    const CliRun text = tool(TOOL_PDFTOTEXT, {"tree.pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(whitespace_removed(text.out),
              "Vyrok:(\u03b1\u2227(b\u2228(\u00ac\u03b3)))\u2227\u03b1\u2228b\u00ac\u03b3");
}

TEST_F(Formats, PdfLargerThanThePageLimitIsScaledDownToFit)
{
    std::string chain = "a";
    for (int i = 1; i < 255; ++i)
        chain += "&a";
    for (const std::string &text : {chain, std::string(508, '!') + "a"}) {
        SCOPED_TRACE(text.substr(0, 10));
        render("big.pdf", text);
        render("big.json", text);
        const JsonTree json = read_json_tree("big.json", dir_);
        ASSERT_GE(json.lines.size(), 4u) << json.error;
        double width = 0, height = 0; // the page's, in pixels
        ASSERT_EQ(sscanf(json.lines[3].c_str(), "size %lf %lf", &width, &height), 2);
        EXPECT_GT(std::max(width, height), 14400);
        const CliRun info = tool(TOOL_PDFINFO, {"big.pdf"});
        ASSERT_EQ(info.status, 0) << info.err;
        const size_t at = info.out.find("Page size:");
        ASSERT_NE(at, std::string::npos);
        double w = 0, h = 0;
        ASSERT_EQ(sscanf(info.out.c_str() + at, "Page size: %lf x %lf pts", &w, &h), 2);
        EXPECT_NEAR(std::max(w, h), 14400, 0.5);
        EXPECT_NEAR(w / h, width / height, 0.001);
    }
}

TEST_F(Formats, DotIsTheTreeAsGraphvizReadsIt)
{
    // Two atoms of one name stay two nodes.
    render("tree.dot", "alfa & (alfa | !b)");
    const PlainGraph graph = read_dot_graph("tree.dot", dir_);
    ASSERT_EQ(graph.error, "");
    EXPECT_EQ(graph.nodes, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(graph.labels, (std::vector<std::string>{"\u2227", "\u03b1", "\u2228", "\u03b1",
                                                      "\u00ac", "b"}));
    EXPECT_EQ(graph.edges, (std::vector<std::pair<std::string, std::string>>{
                               {"n0", "n1"}, {"n0", "n2"}, {"n2", "n3"}, {"n2", "n4"},
                               {"n4", "n5"}}));
    const std::string dot = read_file(path("tree.dot"));
    EXPECT_EQ(dot.rfind("digraph", 0), 0u);
    EXPECT_NE(dot.find("ordering=out;"), std::string::npos);
    EXPECT_NE(dot.find("node [shape=box];"), std::string::npos);
}

TEST_F(Formats, TextFormatsGoToStandardOutputAndNothingElseDoes)
{
    for (const char *format : {"svg", "dot", "tex", "json"}) {
        SCOPED_TRACE(format);
        const std::string file = std::string("tree.") + format;
        render(file, TYPICAL);
        const CliRun r = run_cli({"--format", format, "-o", "-", TYPICAL}, dir_);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == read_file(path(file))) << "not the picture that -o FILE writes";
        const CliRun refused = run_cli({"--format", format, "-o", "-", "a&"}, dir_);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(folder_entries(dir_),
              (std::vector<std::string>{"tree.dot", "tree.json", "tree.svg", "tree.tex"}));
}

TEST_F(Formats, TheExtensionInAnyCaseOrFormatOverItNamesTheFormat)
{
    const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
    const struct {
        std::vector<std::string> options;
        const char *file;
        std::string starts;
    } cases[] = {
        {{}, "T.SVG", "<?xml"},
        {{}, "t.Pdf", "%PDF-"},
        {{}, "t.pNg", PNG_SIGNATURE},
        {{}, "t.DOT", "digraph"},
        {{}, "t.svg.bmp", "BM"},
        {{}, "t.TeX", "% The tree of"},
        {{}, "t.JSON", "{\n  \"proposition\""},
        {{"--format", "tex"}, "t.json", "% The tree of"},
        {{"--format", "Json"}, "t", "{\n  \"proposition\""},
        {{"--format", "svg"}, "t.png", "<?xml"},
        {{"--format", "PNG"}, "t.svg", PNG_SIGNATURE},
        {{"--format", "dot"}, "t.bmp", "digraph"},
        {{"--format", "pdf"}, "t", "%PDF-"},
        {{"--format", "bmp"}, "t.dot", "BM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        render(c.file, TYPICAL, c.options);
        EXPECT_EQ(read_file(path(c.file)).substr(0, c.starts.size()), c.starts);
        unlink(path(c.file).c_str());
    }
    EXPECT_TRUE(folder_entries(dir_).empty()) << "a temporary file was left behind";
}

// The failures of a write, the same for every format: nothing half-written, an old file whole.
TEST_F(Formats, EveryFormatThatCannotBeWrittenLeavesNothingBehind)
{
    for (const char *format : {"svg", "pdf", "png", "dot", "tex", "json"}) {
        SCOPED_TRACE(format);
        const std::string missing = std::string("missing/tree.") + format;
        CliRun r = run_cli({"-o", missing, TYPICAL}, dir_);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "vorn-render: cannot write '" + missing + "': No such file or directory\n");

        r = run_cli({"--format", format, "-o", "/dev/full", TYPICAL}, dir_);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vorn-render: cannot write '/dev/full': No space left on device\n");

        const std::string old = std::string("old.") + format;
        write_file(path(old), "old picture");
        CliSetup small_disk;
        small_disk.file_size = 100; // less than any of the pictures
        r = run_cli({"-o", old, TYPICAL}, dir_, small_disk);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vorn-render: cannot write '" + old + "': File too large\n");
        EXPECT_EQ(read_file(path(old)), "old picture");
        EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{old});
        unlink(path(old).c_str());
    }
}

} // namespace
