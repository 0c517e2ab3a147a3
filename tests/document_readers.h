// Reading the picture documents back with readers of their own, as a user's tools would.
#pragma once

#include <string>
#include <vector>

#include "tests/test_cli_process.h"

// A picture's pixels as grey levels, 0 black to 255 white.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;
    int at(int x, int y) const { return grey[static_cast<size_t>(y) * width + x]; }
};

// A PNG's, transparency on white, by libpng's own conversion. Empty (width 0) when the file is
// no PNG that libpng reads; error says why.
GreyPicture read_png_grey(const std::string &path, std::string *error = nullptr);

// A PNG's alpha, 0 transparent to 255 opaque, in place of its grey levels.
GreyPicture read_png_alpha(const std::string &path);

// A 24-bit BMP's pixels as grey levels (the darkest channel), top row first like the others;
// empty when the file is no such BMP.
GreyPicture read_bmp_grey(const std::string &path);

// What a PNG's chunks say, read chunk by chunk with libpng.
struct PngChunks {
    bool read = false;
    unsigned width = 0, height = 0;
    int bit_depth = 0, colour_type = -1;
    bool has_phys = false;
    unsigned phys_x = 0, phys_y = 0;
    int phys_unit = -1;
    std::string title; // the text chunk "Title"
};
PngChunks read_png_chunks(const std::string &path);

// Runs one of the tools that CMake found (TOOL_XMLLINT and so on: their paths, "" when
// missing) with args in dir.
CliRun run_tool(const char *tool, const std::vector<std::string> &args, const std::string &dir);

// The paths of the tools, as CMake found them.
extern const char TOOL_XMLLINT[];
extern const char TOOL_RSVG_CONVERT[];
extern const char TOOL_PDFINFO[];
extern const char TOOL_PDFTOTEXT[];
extern const char TOOL_PDFFONTS[];
extern const char TOOL_PDFTOCAIRO[];
extern const char TOOL_DOT[];
extern const char TOOL_PDFTOPPM[];
extern const char TOOL_PDFLATEX[];
extern const char TOOL_PYTHON3[]; // Debian's, which has python3-jsonschema

// pdflatex run on the document tex_name in dir, stopping at its first error.
CliRun compile_tex(const std::string &tex_name, const std::string &dir);

// A tree picture's JSON checked against docs/tree.schema.json and read back by Python's json:
// the lines "proposition P", "formula F", "shown_formula S", "size W H", then for each node
// "node INDEX KIND NAME CHILDREN LEFT TOP RIGHT BOTTOM WIDTH HEIGHT CENTRE_X CENTRE_Y LABEL",
// NAME "-" for none and CHILDREN joined by commas, "-" for none, each followed by "value INDEX V"
// (V 1, 0 or null) when the node has a value (tests/json_tree.py). error holds the schema's
// complaints, empty when the JSON is valid.
struct JsonTree {
    std::vector<std::string> lines;
    std::string error;
};
JsonTree read_json_tree(const std::string &json_path, const std::string &dir);

// What xmllint gives for the XPath expression on the SVG file (its names are in the SVG
// namespace: local-name() matches them), without xmllint's own line end.
std::string svg_xpath(const std::string &svg_path, const std::string &expression,
                      const std::string &dir);
// The SVG's header, its first <text>, read back with xmllint.
std::string svg_header_text(const std::string &svg_path, const std::string &dir);

// A graph as Graphviz reads it (dot -Tplain): its nodes with their labels in the order
// declared, and its edges in order.
struct PlainGraph {
    std::vector<std::string> nodes;
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> edges;
    std::string error; // dot's complaint, empty when it read the graph
};
PlainGraph read_dot_graph(const std::string &dot_path, const std::string &dir);
