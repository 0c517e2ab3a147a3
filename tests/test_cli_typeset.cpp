// vorn-render's documents as their readers draw them: one header run in every reader,
// backgrounds left out, TikZ through pdflatex and JSON against its schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "model/parser.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

enum {
    ZOOM = 4,   // the readers draw the pictures at 4 pixels a picture pixel
    DARK = 128, // a pixel darker than this is ink
    RULE_ROW = 30,
};

// The nodes of text's tree: each box by its inclusive corners, 60 x 30 from the node's place.
struct Box {
    int left, top, right, bottom;
    double centre_x() const { return (left + right + 1) / 2.0; }
    double centre_y() const { return (top + bottom + 1) / 2.0; }
};

std::vector<Box> boxes_of(const std::string &text)
{
    SyntaxTree tree{};
    EXPECT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
    std::vector<Box> boxes;
    for (int i = 0; i < tree.node_count; ++i)
        boxes.push_back({tree.nodes[i].x + 20, tree.nodes[i].y + 50, tree.nodes[i].x + 79,
                         tree.nodes[i].y + 79});
    release_tree(tree);
    return boxes;
}

// The ink's bounding box within picture pixels x1 .. x2, y1 .. y2 of a picture drawn at ZOOM,
// in the picture's coordinates (pixel x spans x to x + 1).
struct InkBox {
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    double centre_x() const { return (left + right) / 2; }
    double centre_y() const { return (top + bottom) / 2; }
};

// The ink within picture pixels x1 .. x2, y1 .. y2 of p, drawn at ZOOM, but in the columns
// that skip holds.
InkBox ink_within(const GreyPicture &p, double x1, double y1, double x2, double y2,
                  const std::vector<bool> &skip = {})
{
    InkBox ink;
    const int first_x = static_cast<int>(x1 * ZOOM), last_x = static_cast<int>(x2 * ZOOM);
    const int first_y = static_cast<int>(y1 * ZOOM), last_y = static_cast<int>(y2 * ZOOM);
    for (int y = std::max(first_y, 0); y <= std::min(last_y, p.height - 1); ++y)
        for (int x = std::max(first_x, 0); x <= std::min(last_x, p.width - 1); ++x)
            if (p.at(x, y) < DARK && (skip.empty() || !skip[static_cast<size_t>(x)])) {
                ink.left = std::min(ink.left, static_cast<double>(x) / ZOOM);
                ink.right = std::max(ink.right, static_cast<double>(x + 1) / ZOOM);
                ink.top = std::min(ink.top, static_cast<double>(y) / ZOOM);
                ink.bottom = std::max(ink.bottom, static_cast<double>(y + 1) / ZOOM);
            }
    return ink;
}

class Typeset : public FolderTest {
protected:
    // text's picture in format as its reader draws it at ZOOM: the SVG by rsvg-convert, the PDF
    // by pdftoppm, the PNG itself at --scale ZOOM. Empty when a step fails.
    GreyPicture drawn(const std::string &format, const std::string &text,
                      std::vector<std::string> options = {})
    {
        const std::string file = "tree." + format;
        if (format == "png")
            options.insert(options.end(), {"--scale", std::to_string(ZOOM)});
        render(file, text, options);
        CliRun r{0, "", ""};
        if (format == "svg")
            r = run_tool(TOOL_RSVG_CONVERT, {"-z", std::to_string(ZOOM), "-o", "drawn.png", file},
                         dir_);
        else if (format == "pdf")
            r = run_tool(TOOL_PDFTOPPM, {"-r", std::to_string(72 * ZOOM), "-png", "-singlefile",
                                         file, "drawn"},
                         dir_);
        EXPECT_EQ(r.status, 0) << r.err;
        return read_png_grey(path(format == "png" ? file : "drawn.png"));
    }
};

// The header is one run laid out by the font's advances and kerning: the PNG's and PDF's
// shaping and the SVG reader's layout start and end it within a pixel of each other, and it
// stands apart from the rule in all three.
TEST_F(Typeset, TheHeaderRunStartsAndEndsAlikeInEveryDrawnFormat)
{
    for (const char *text : {"alfa & (beta | !gama) | delta & !(x1|y2)",
                             "AVATAR & (Wave_To | !LTAV) & yy_fifi & 1234567890 | Tj & WW"}) {
        SCOPED_TRACE(text);
        InkBox svg;
        for (const char *format : {"svg", "pdf", "png"}) {
            SCOPED_TRACE(format);
            const GreyPicture p = drawn(format, text);
            ASSERT_GT(p.width, 0);
            const InkBox header = ink_within(p, 0, 0, p.width / ZOOM, RULE_ROW - 1);
            ASSERT_FALSE(header.empty());
            EXPECT_NEAR(header.left, 10.5, 1.5) << "the header starts at x 10";
            if (format == std::string("svg")) {
                svg = header;
                continue;
            }
            EXPECT_NEAR(header.left, svg.left, 1.0);
            EXPECT_NEAR(header.right, svg.right, 1.0);
            EXPECT_NEAR(header.bottom, svg.bottom, 1.0);
        }
    }
}

// The widest blank between two characters of a header, the one after "Vyrok:" in "Vyrok: a",
// in picture pixels: the columns of the header's rows that hold no ink, at ZOOM.
double widest_header_gap(const GreyPicture &p)
{
    double widest = 0;
    int last_ink = -1;
    for (int x = 0; x < p.width; ++x) {
        bool ink = false;
        for (int y = 0; y < ZOOM * RULE_ROW && !ink; ++y)
            ink = p.at(x, y) < DARK;
        if (!ink)
            continue;
        if (last_ink >= 0)
            widest = std::max(widest, static_cast<double>(x - last_ink - 1) / ZOOM);
        last_ink = x;
    }
    return widest;
}

// TeX sets the blank after "Vyrok:" as one word space of its font, as the SVG's reader does in
// DejaVu Sans, not the wider space TeX leaves after a colon: the two gaps are within a pixel.
TEST_F(Typeset, TikzSetsTheBlankAfterTheColonAsTheSvgDoes)
{
    const GreyPicture svg = drawn("svg", "a");
    ASSERT_GT(svg.width, 0);
    render("tree.tex", "a");
    ASSERT_EQ(compile_tex("tree.tex", dir_).status, 0);
    ASSERT_EQ(run_tool(TOOL_PDFTOPPM, {"-r", std::to_string(96 * ZOOM), "-png", "-singlefile",
                                       "tree.pdf", "tex"},
                       dir_)
                  .status,
              0);
    const GreyPicture tex = read_png_grey(path("tex.png"));
    ASSERT_GT(tex.width, 0);
    const double in_svg = widest_header_gap(svg), in_tex = widest_header_gap(tex);
    EXPECT_GT(in_svg, 4);
    EXPECT_NEAR(in_tex, in_svg, 1.0);
}

// pdftotext reads the PDF's header back as one line, with its symbols.
TEST_F(Typeset, PdfGivesTheHeaderBackAsOneLine)
{
    render("tree.pdf", "AVATAR & (beta | !gama) | x_1 & Wave");
    const CliRun text = run_tool(TOOL_PDFTOTEXT, {"tree.pdf", "-"}, dir_);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "Vyrok: (AVATAR\u2227(((\u03b2\u2228(\u00ac\u03b3))\u2228x_1)\u2227Wave))");
}

// With --background none, nothing lies under the ink: every pixel that the white picture has
// white is transparent, and the ink's alpha is its darkness on white. The PNG is read as it
// is; the SVG drawn by rsvg-convert, the PDF and the TikZ document's PDF by pdftocairo on a
// transparent page (the TikZ one at 96 dpi, a pixel a picture pixel).
TEST_F(Typeset, WithoutBackgroundOnlyTheInkIsOpaque)
{
    const char text[] = "alfa & (b | !gama)";
    for (const std::string format : {"png", "svg", "pdf", "tex"}) {
        SCOPED_TRACE(format);
        const std::string file = "tree." + format;
        GreyPicture on_white, alpha;
        for (const std::string background : {"white", "none"}) {
            render(file, text, {"--background", background});
            const std::string drawn = format == "png" ? file : background + ".png";
            CliRun r{0, "", ""};
            if (format == "svg")
                r = run_tool(TOOL_RSVG_CONVERT, {"-o", drawn, file}, dir_);
            if (format == "tex")
                r = compile_tex(file, dir_);
            if (r.status == 0 && (format == "pdf" || format == "tex"))
                r = run_tool(TOOL_PDFTOCAIRO,
                             {"-r", format == "tex" ? "96" : "72", "-png", "-transp",
                              "-singlefile", "tree.pdf", background},
                             dir_);
            ASSERT_EQ(r.status, 0) << r.err << r.out;
            if (background == "white")
                on_white = read_png_grey(path(drawn));
            else
                alpha = read_png_alpha(path(drawn));
        }
        ASSERT_GT(on_white.width, 0);
        ASSERT_EQ(alpha.width, on_white.width);
        ASSERT_EQ(alpha.height, on_white.height);
        long clear = 0, differing = 0;
        for (size_t i = 0; i < alpha.grey.size(); ++i) {
            clear += alpha.grey[i] == 0;
            differing += std::abs(alpha.grey[i] - (255 - on_white.grey[i])) > 2;
        }
        EXPECT_EQ(differing, 0) << "pixels whose alpha is not their darkness on white";
        EXPECT_GT(clear, static_cast<long>(alpha.grey.size()) * 9 / 10);
    }
    render("tree.svg", text, {"--background", "none"});
    EXPECT_EQ(svg_xpath("tree.svg", "count(//*[local-name()='rect'])", dir_), "6")
        << "the six boxes and no paper";
    render("tree.png", text, {"--background", "none"});
    const PngChunks chunks = read_png_chunks(path("tree.png"));
    EXPECT_EQ(chunks.colour_type, 4); // grey with alpha
}

// A PDF's first page's size in big points, as pdfinfo gives it; 0 x 0 when it cannot.
struct PageSize {
    double width = 0, height = 0;
};

PageSize page_size(const std::string &pdf, const std::string &dir)
{
    PageSize page;
    const CliRun info = run_tool(TOOL_PDFINFO, {pdf}, dir);
    const size_t at = info.out.find("Page size:");
    if (info.status != 0 || at == std::string::npos ||
        sscanf(info.out.c_str() + at, "Page size: %lf x %lf pts", &page.width, &page.height) != 2)
        ADD_FAILURE() << "pdfinfo: " << info.out << info.err;
    return page;
}

// Each tree compiles: a typical one, whose boxes stand on the screen's paper where the layout
// puts them (pdftoppm at 96 dpi draws a big point as 4/3 pixels, so a picture pixel as one),
// every label fitting its box, with every symbol and names
// with '_' given back by pdftotext; and the widest and the deepest, whose pages are scaled down
// to fit TeX's dimensions.
TEST_F(Typeset, TikzOfATypicalTreeCompilesWithEverySymbolAndName)
{
    const std::string text = "alfa & (beta | !gama) | Delta & (x_1 | Ln_2)";
    render("tree.tex", text, {"--page", "screen"});
    const CliRun latex = compile_tex("tree.tex", dir_);
    ASSERT_EQ(latex.status, 0) << latex.out;
    const PageSize page = page_size("tree.pdf", dir_);
    EXPECT_NEAR(page.width, 675 * 0.75, 0.05);
    EXPECT_NEAR(page.height, 600 * 0.75, 0.05);
    const CliRun words = run_tool(TOOL_PDFTOTEXT, {"tree.pdf", "-"}, dir_);
    ASSERT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(words.out.substr(0, words.out.find('\n')),
              "Vyrok: (\u03b1\u2227(((\u03b2\u2228(\u00ac\u03b3))\u2228\u03b4)\u2227(x_1\u2228"
              "Ln_2)))");
    for (const char *label : {"\u2227", "\u2228", "\u00ac", "\u03b1", "\u03b2", "\u03b3",
                              "\u03b4", "x_1", "Ln_2"})
        EXPECT_NE(words.out.find(std::string("\n") + label + "\n"), std::string::npos) << label;

    ASSERT_EQ(run_tool(TOOL_PDFTOPPM, {"-r", "96", "-png", "-singlefile", "tree.pdf", "drawn"},
                       dir_)
                  .status,
              0);
    const GreyPicture p = read_png_grey(path("drawn.png"));
    ASSERT_EQ(p.width, 675);
    ASSERT_EQ(p.height, 600);
    for (const Box &b : boxes_of(text)) {
        SCOPED_TRACE("box at (" + std::to_string(b.left) + ", " + std::to_string(b.top) + ")");
        for (int x : {b.left, b.right})
            for (int y : {b.top, b.bottom})
                EXPECT_LT(p.at(x, y), DARK) << "corner (" << x << ", " << y << ")";
        EXPECT_GT(p.at(b.left - 1, b.top - 1), 200) << "outside the corner";
        EXPECT_GT(p.at(b.left + 1, b.top + 1), 200) << "inside the corner";
    }
    for (int x : {0, 337, 674})
        EXPECT_LT(p.at(x, RULE_ROW), DARK) << "the rule at x " << x;
}

struct LargeTree {
    const char *name;
    std::string text;
};

void PrintTo(const LargeTree &t, std::ostream *os)
{
    *os << t.name << " (" << t.text.size() << " characters)";
}

class LargeTikz : public FolderTest, public ::testing::WithParamInterface<LargeTree> {};

TEST_P(LargeTikz, CompilesScaledDownToThePageLimit)
{
    const LargeTree &t = GetParam();
    const CliRun r = run_cli({"-o", "big.tex", t.text}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    const CliRun latex = compile_tex("big.tex", dir_);
    ASSERT_EQ(latex.status, 0) << latex.out;
    const PageSize page = page_size("big.pdf", dir_);
    ASSERT_GT(page.height, 0);
    // The picture's own size, in pixels, from its JSON.
    ASSERT_EQ(run_cli({"-o", "big.json", t.text}, dir_).status, 0);
    const JsonTree json = read_json_tree("big.json", dir_);
    double width = 0, height = 0;
    ASSERT_GE(json.lines.size(), 4u) << json.error;
    ASSERT_EQ(sscanf(json.lines[3].c_str(), "size %lf %lf", &width, &height), 2);
    EXPECT_GT(std::max(width, height) * 0.75, 14400) << "not larger than the page limit";
    EXPECT_NEAR(std::max(page.width, page.height), 14400, 0.5);
    EXPECT_NEAR(page.width / page.height, width / height, 0.001);
}

std::string chain_of_255()
{
    std::string chain = "a";
    for (int i = 1; i < 255; ++i)
        chain += "&a";
    return chain;
}

INSTANTIATE_TEST_SUITE_P(WidestAndDeepest, LargeTikz,
                         ::testing::Values(LargeTree{"widest", chain_of_255()},
                                           LargeTree{"deepest", std::string(508, '!') + "a"}),
                         [](const ::testing::TestParamInfo<LargeTree> &tree) {
                             return std::string(tree.param.name);
                         });

// The JSON is valid against its schema and holds the tree that --nodes prints: each node's
// index, kind, name and children, and on the screen's paper, where every label fits, its box
// from its place and its label's centre in the box.
TEST_F(Typeset, JsonHoldsTheTreeThatNodesPrints)
{
    for (const char *text : {"alfa & (alfa | !b_2)", "a", "!!(x|y) | Delta & z",
                             "(a|b)&(c|d)&(e|f)&name_4"}) {
        SCOPED_TRACE(text);
        render("tree.json", text, {"--page", "screen"});
        const JsonTree json = read_json_tree("tree.json", dir_);
        ASSERT_EQ(json.error, "");
        const CliRun listing = run_cli({"--nodes", text}, dir_);
        ASSERT_EQ(listing.status, 0);
        std::istringstream lines(listing.out);
        std::string formula;
        std::getline(lines, formula);
        ASSERT_GE(json.lines.size(), 4u);
        EXPECT_EQ(json.lines[0], std::string("proposition ") + text);
        EXPECT_EQ(json.lines[1], "formula " + formula);
        // The atoms' names by number, from the listing's atom lines.
        std::vector<std::string> node_lines, names(1);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("atom ", 0) == 0)
                names.push_back(line.substr(line.find(' ', 5) + 1));
            else if (line.rfind("extent ", 0) != 0)
                node_lines.push_back(line);
        }
        std::vector<std::string> expected;
        for (const std::string &line : node_lines) {
            int index, code, parent, left, right, x, y;
            ASSERT_EQ(sscanf(line.c_str(), "%d %d %d %d %d %d %d", &index, &code, &parent, &left,
                             &right, &x, &y),
                      7)
                << line;
            const bool atom = code <= MAX_ATOMS;
            const char *kind = atom ? "atom" : code == OP_AND ? "and" : code == OP_OR ? "or" : "not";
            std::string children;
            for (int child : {left, right})
                if (child != 0)
                    children += (children.empty() ? "" : ",") + std::to_string(child);
            std::ostringstream node;
            node << "node " << index << " " << kind << " " << (atom ? names[code] : "-") << " "
                 << (children.empty() ? "-" : children) << " " << x + 20 << " " << y + 50 << " "
                 << x + 79 << " " << y + 79 << " 60 30 " << x + 50 << " " << y + 65;
            expected.push_back(node.str());
        }
        std::vector<std::string> actual;
        for (size_t i = 4; i < json.lines.size(); ++i) // the label left off
            actual.push_back(json.lines[i].substr(0, json.lines[i].rfind(' ')));
        EXPECT_EQ(actual, expected);
    }
}

} // namespace
