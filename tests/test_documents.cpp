// The document writers on hand-made pictures: escapes, an empty picture, a PNG not written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "writers/cairo_writer.h"
#include "writers/dot_writer.h"
#include "writers/picture_formats.h"
#include "writers/svg_writer.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

PictureText text_at(int x, int y, const char *unicode)
{
    PictureText t{};
    t.x = x;
    t.y = y;
    t.w = 8;
    t.h = 13;
    snprintf(t.text, sizeof t.text, "%s", unicode);
    snprintf(t.unicode, sizeof t.unicode, "%s", unicode);
    return t;
}

// Two nodes whose labels hold what XML and DOT must escape.
TreePicture awkward_picture()
{
    TreePicture p;
    p.width = 700;
    p.height = 600;
    p.rule = {0, 30, 699, 30};
    for (const char *token : {"Vyrok: ", "<a&b>", "\"q\"", "'s'", "c\\d", "\x01"})
        p.header.push_back(text_at(10 + 40 * static_cast<int>(p.header.size()), 5, token));
    p.boxes = {{20, 50, 79, 79}, {20, 130, 79, 159}};
    p.lines = {{50, 80, 50, 130}};
    p.labels = {text_at(40, 56, "x\"<&>'\\y"), text_at(40, 136, "\xe2\x88\xa7")};
    p.nodes = {{0, 0, 0, -1, 1}, {1, 1, 1, -1, -1}};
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
    ASSERT_FALSE(picture_svg(awkward_picture(), "p & \"q\" <r> 's'\x02 \xc3\xa1", svg).failed());
    write_file(path("a.svg"), svg);
    const CliRun lint = run_tool(TOOL_XMLLINT, {"--noout", "a.svg"}, dir_);
    ASSERT_EQ(lint.status, 0) << lint.err;
    // The title is the proposition's plain text: anything but printable ASCII is '?'.
    EXPECT_EQ(xpath("a.svg", "string(//*[local-name()='title'])"), "p & \"q\" <r> 's'? ??");
    EXPECT_EQ(svg_header_text("a.svg", dir_), "Vyrok: <a&b>\"q\"'s'c\\d?");
    EXPECT_EQ(xpath("a.svg", "string((//*[local-name()='text' and not(*)])[1])"),
              "x\"<&>'\\y");
    EXPECT_EQ(xpath("a.svg", "string((//*[local-name()='text' and not(*)])[2])"), "\u2227");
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
TEST_F(Documents, AnEmptyPictureIsStillADocument)
{
    TreePicture p;
    p.width = 675;
    p.height = 600;
    p.rule = {0, 30, 674, 30};
    p.header = {text_at(10, 5, "Vyrok: ")};
    std::string svg, dot, pdf;
    ASSERT_FALSE(picture_svg(p, "", svg).failed());
    ASSERT_FALSE(picture_dot(p, dot).failed());
    ASSERT_FALSE(picture_pdf(p, "", pdf).failed());
    write_file(path("e.svg"), svg);
    write_file(path("e.pdf"), pdf);
    write_file(path("e.dot"), dot);
    EXPECT_EQ(run_tool(TOOL_XMLLINT, {"--noout", "e.svg"}, dir_).status, 0);
    EXPECT_EQ(run_tool(TOOL_PDFINFO, {"e.pdf"}, dir_).status, 0);
    const PlainGraph graph = read_dot_graph("e.dot", dir_);
    EXPECT_EQ(graph.error, "");
    EXPECT_TRUE(graph.nodes.empty());
}

TEST_F(Documents, APngThatCannotBeWrittenIsReported)
{
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    const Outcome written = write_picture_png(full, awkward_picture(), 2, "p");
    EXPECT_EQ(written.kind, OUTCOME_CANNOT_WRITE);
    EXPECT_EQ(written.error, ENOSPC) << "the system's reason is carried";
    fclose(full);
    FILE *file = fopen(path("a.png").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(write_picture_png(file, awkward_picture(), 1, "p").failed());
    fclose(file);
    const GreyPicture png = read_png_grey(path("a.png"));
    ASSERT_EQ(png.width, 700);
    EXPECT_LT(png.at(50, 100), 96) << "the line between the boxes";
}

} // namespace
