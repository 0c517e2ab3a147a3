// The document tests' readers: libpng, a plain BMP reader, and the tools run as subprocesses.
#include "tests/document_readers.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tests/bmp_header.h"

const char TOOL_XMLLINT[] = VORN_XMLLINT;
const char TOOL_RSVG_CONVERT[] = VORN_RSVG_CONVERT;
const char TOOL_PDFINFO[] = VORN_PDFINFO;
const char TOOL_PDFTOTEXT[] = VORN_PDFTOTEXT;
const char TOOL_PDFFONTS[] = VORN_PDFFONTS;
const char TOOL_PDFTOCAIRO[] = VORN_PDFTOCAIRO;
const char TOOL_DOT[] = VORN_DOT;
const char TOOL_PDFTOPPM[] = VORN_PDFTOPPM;
const char TOOL_PDFLATEX[] = VORN_PDFLATEX;
const char TOOL_PYTHON3[] = VORN_PYTHON3;

// The PNG's pixels in format, grey on white or grey and alpha; empty when libpng cannot read it.
static GreyPicture read_png_as(const std::string &path, png_uint_32 format, std::string *error)
{
    GreyPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        if (error != nullptr)
            *error = image.message;
        return picture;
    }
    image.format = format;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr)
            *error = image.message;
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.grey = std::move(pixels);
    return picture;
}

GreyPicture read_png_grey(const std::string &path, std::string *error)
{
    return read_png_as(path, PNG_FORMAT_GRAY, error);
}

GreyPicture read_png_alpha(const std::string &path)
{
    GreyPicture picture = read_png_as(path, PNG_FORMAT_GA, nullptr);
    for (size_t i = 0; 2 * i + 1 < picture.grey.size(); ++i)
        picture.grey[i] = picture.grey[2 * i + 1];
    picture.grey.resize(picture.grey.size() / 2);
    return picture;
}

GreyPicture read_bmp_grey(const std::string &path)
{
    GreyPicture picture;
    const std::string bmp = read_file(path);
    int32_t width = 0, height = 0;
    bmp_size(bmp, width, height);
    uint32_t offset = 0;
    uint16_t bits = 0;
    if (width <= 0 || height <= 0 || bmp.size() < 30)
        return picture;
    std::memcpy(&offset, bmp.data() + 10, 4);
    std::memcpy(&bits, bmp.data() + 28, 2);
    const size_t row_size = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (bits != 24 || bmp.size() < offset + row_size * static_cast<size_t>(height))
        return picture;
    picture.width = width;
    picture.height = height;
    picture.grey.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const unsigned char *row = reinterpret_cast<const unsigned char *>(bmp.data()) + offset +
                                   row_size * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x)
            picture.grey[static_cast<size_t>(y) * width + x] =
                std::min({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    return picture;
}

// Reads the chunks up to the image data; only libpng's calls jump back to the setjmp.
static bool read_chunks(FILE *file, PngChunks &chunks)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    chunks.width = png_get_image_width(png, info);
    chunks.height = png_get_image_height(png, info);
    chunks.bit_depth = png_get_bit_depth(png, info);
    chunks.colour_type = png_get_color_type(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = -1;
    chunks.has_phys = png_get_pHYs(png, info, &x, &y, &unit) != 0;
    chunks.phys_x = x;
    chunks.phys_y = y;
    chunks.phys_unit = unit;
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        if (std::string(texts[i].key) == "Title")
            chunks.title = texts[i].text;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

PngChunks read_png_chunks(const std::string &path)
{
    PngChunks chunks;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return chunks;
    chunks.read = read_chunks(file, chunks);
    fclose(file);
    return chunks;
}

CliRun run_tool(const char *tool, const std::vector<std::string> &args, const std::string &dir)
{
    if (tool[0] == '\0')
        return {-1, "", "the tool is missing: make test-deps installs it"};
    CliSetup setup;
    setup.program = tool;
    return run_cli(args, dir, setup);
}

std::string svg_xpath(const std::string &svg_path, const std::string &expression,
                      const std::string &dir)
{
    const CliRun r = run_tool(TOOL_XMLLINT, {"--xpath", expression, svg_path}, dir);
    if (r.status != 0)
        return "xmllint: " + r.err;
    // xmllint ends what it prints with a line end of its own.
    return !r.out.empty() && r.out.back() == '\n' ? r.out.substr(0, r.out.size() - 1) : r.out;
}

std::string svg_header_text(const std::string &svg_path, const std::string &dir)
{
    return svg_xpath(svg_path, "string((//*[local-name()='text'])[1])", dir);
}

// One word of a -Tplain line: plain, or quoted with \" and \\ inside.
static std::string plain_word(std::istringstream &in)
{
    in >> std::ws;
    if (in.peek() != '"') {
        std::string word;
        in >> word;
        return word;
    }
    in.get();
    std::string word;
    for (int ch = in.get(); ch != EOF && ch != '"'; ch = in.get()) {
        if (ch == '\\')
            ch = in.get();
        word += static_cast<char>(ch);
    }
    return word;
}

PlainGraph read_dot_graph(const std::string &dot_path, const std::string &dir)
{
    PlainGraph graph;
    const CliRun r = run_tool(TOOL_DOT, {"-Tplain", dot_path}, dir);
    if (r.status != 0) {
        graph.error = r.err.empty() ? "dot failed" : r.err;
        return graph;
    }
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        const std::string kind = plain_word(in);
        if (kind == "node") {
            graph.nodes.push_back(plain_word(in));
            for (int skip = 0; skip < 4; ++skip) // x y width height
                plain_word(in);
            graph.labels.push_back(plain_word(in));
        } else if (kind == "edge") {
            const std::string tail = plain_word(in);
            graph.edges.emplace_back(tail, plain_word(in));
        }
    }
    return graph;
}

CliRun compile_tex(const std::string &tex_name, const std::string &dir)
{
    return run_tool(TOOL_PDFLATEX,
                    {"-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", tex_name},
                    dir);
}

JsonTree read_json_tree(const std::string &json_path, const std::string &dir)
{
    JsonTree tree;
    const CliRun r = run_tool(TOOL_PYTHON3, {VORN_JSON_TREE_SCRIPT, VORN_TREE_SCHEMA, json_path}, dir);
    if (r.status != 0) {
        tree.error = r.err.empty() ? "the JSON was not read" : r.err;
        return tree;
    }
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        tree.lines.push_back(line);
    return tree;
}
