// TikZ of the tree picture: coordinates in big points, y downwards as in the picture, text as TeX.
#include "writers/tikz_writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "writers/text_append.h"

namespace {

const double POINTS_PER_PIXEL = 0.75;

// What a character of the shown text is in TeX: the symbols in math, TeX's specials escaped.
struct TexSymbol {
    char utf8[4];
    char tex[20];
};

const TexSymbol TEX_SYMBOLS[] = {
    {"\xE2\x88\xA7", "$\\land$"},  {"\xE2\x88\xA8", "$\\lor$"},  {"\xC2\xAC", "$\\lnot$"},
    {"\xCE\xB1", "$\\alpha$"},     {"\xCE\xB2", "$\\beta$"},     {"\xCE\xB3", "$\\gamma$"},
    {"\xCE\xB4", "$\\delta$"},     {"_", "\\_"},                 {"&", "\\&"},
    {"%", "\\%"},                  {"$", "\\$"},                 {"#", "\\#"},
    {"{", "\\{"},                  {"}", "\\}"},                 {"~", "\\textasciitilde{}"},
    {"^", "\\textasciicircum{}"},  {"\\", "\\textbackslash{}"},
};

struct Tex {
    std::string &out;
    double unit; // big points a pixel

    __attribute__((format(printf, 2, 3))) void put(const char *format, ...)
    {
        va_list args;
        va_start(args, format);
        append_vformat(out, format, args);
        va_end(args);
    }

    // The picture's coordinate v in big points; a pixel's centre is at pixel + 0.5.
    double at(double v) const { return v * unit; }

    // Text as TeX sets it: the symbols and specials of TEX_SYMBOLS, a blank as one word space
    // (TeX would widen it after the header's colon), printable ASCII as it is, anything else as
    // '?'.
    void text(const char *text)
    {
        for (const char *p = text; *p != '\0';) {
            const TexSymbol *symbol = nullptr;
            for (const TexSymbol &s : TEX_SYMBOLS) {
                if (strncmp(p, s.utf8, strlen(s.utf8)) == 0) {
                    symbol = &s;
                    break;
                }
            }
            if (symbol != nullptr) {
                out += symbol->tex;
                p += strlen(symbol->utf8);
                continue;
            }
            const unsigned char byte = static_cast<unsigned char>(*p);
            if (byte == ' ')
                out += "\\ ";
            else
                out += byte < 0x20 || byte >= 0x7F ? '?' : *p;
            // A character of several bytes is one '?'.
            for (++p; byte >= 0x80 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80; ++p) {
            }
        }
    }
};

// One-pixel strokes through the centres of their pixels, square-capped as the raster's.
struct TikzStrokes {
    Tex &tex;
    void line(const PictureLine &l, const PictureRect &)
    {
        tex.put("\\draw (%.3f,%.3f) -- (%.3f,%.3f);\n", tex.at(l.x1 + 0.5), tex.at(l.y1 + 0.5),
                tex.at(l.x2 + 0.5), tex.at(l.y2 + 0.5));
    }
    void box(const PictureRect &b, const PictureNode &)
    {
        tex.put("\\draw (%.3f,%.3f) rectangle (%.3f,%.3f);\n", tex.at(b.left + 0.5),
                tex.at(b.top + 0.5), tex.at(b.right + 0.5), tex.at(b.bottom + 0.5));
    }
    void text(const PictureText &, PictureTextPlace, const PictureRect &) {}
};

// A header line from its start on its baseline, cut at the picture's edge on the screen's paper;
// each label centred on its box's middle by its width, its baseline half the font's cap height
// below that middle. The document's font is not the one the geometry measured: a text wider
// than the room it has is narrowed to it.
struct TikzTexts {
    Tex &tex;
    int width;
    int height;
    void text(const DocumentText &t, const PictureRect &)
    {
        const double room = POINTS_PER_PIXEL * t.room; // in the node's own, unscaled units
        if (t.place == IN_HEADER && t.room <= 0) {
            tex.put("\\begin{scope}\n\\clip (0,0) rectangle (%.3f,%.3f);\n"
                    "\\node[anchor=base west] at (%.3f,%.3f) {",
                    tex.at(width), tex.at(height), tex.at(t.x), tex.at(t.y));
            tex.text(t.text);
            tex.put("};\n\\end{scope}\n");
            return;
        }
        if (t.place == IN_HEADER)
            tex.put("\\node[anchor=base west] at (%.3f,%.3f) {\\vornfit{%.3f}{", tex.at(t.x),
                    tex.at(t.y), room);
        else
            tex.put("\\node[anchor=base] at (%.3f,%.3f) {\\vornlabel{%.3f}{", tex.at(t.x),
                    tex.at(t.y), room);
        tex.text(t.text);
        tex.put("}};\n");
    }
};

// The proposition as a comment takes it: printable ASCII, '?' for anything else.
void put_comment_text(std::string &out, const char *text)
{
    for (const char *p = text; *p != '\0'; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        out += byte < 0x20 || byte >= 0x7F ? '?' : *p;
    }
}

} // namespace

Outcome picture_tikz(const TreePicture &picture, const char *title, PictureBackground background,
                     std::string &out)
{
    try {
        out.clear();
        const double longest = POINTS_PER_PIXEL * std::max(picture.width, picture.height);
        const double scale = longest > TEX_PAGE_LIMIT ? TEX_PAGE_LIMIT / longest : 1;
        Tex tex{out, POINTS_PER_PIXEL * scale};
        out += "% The tree of ";
        put_comment_text(out, title);
        // T1 and Latin Modern: outline fonts whose underscore is a glyph, so that a PDF reader
        // gives the names back.
        out += "\n\\documentclass{standalone}\n\\usepackage[T1]{fontenc}\n"
               "\\usepackage{lmodern}\n\\usepackage{tikz}\n\\begin{document}\n"
               "% The picture, from here to its end: paste it into any document that loads tikz.\n";
        // The text is 12 pixels high, scaled as the strokes are.
        tex.put("\\begin{tikzpicture}[x=1bp, y=-1bp, line width=%.4fbp, line cap=rect,\n"
                "  every node/.style={inner sep=0pt, outer sep=0pt, scale=%.5f,\n"
                "    font=\\fontsize{9bp}{9bp}\\selectfont}]\n",
                tex.unit, scale);
        // \vornfit{ROOM}{TEXT}: TEXT, narrowed to ROOM big points when it is wider; \vornlabel
        // also lowers it by half the height of a capital of its font.
        out += "\\def\\vornfit#1#2{\\setbox0\\hbox{#2}\\ifdim\\wd0>#1bp"
               "\\resizebox{#1bp}{\\height}{\\box0}\\else\\box0\\fi}\n"
               "\\def\\vornlabel#1#2{\\raisebox{-.5\\fontcharht\\font`H}{\\vornfit{#1}{#2}}}\n";
        tex.put("\\useasboundingbox (0,0) rectangle (%.3f,%.3f);\n", tex.at(picture.width),
                tex.at(picture.height));
        if (background == BACKGROUND_WHITE)
            tex.put("\\fill[white] (0,0) rectangle (%.3f,%.3f);\n", tex.at(picture.width),
                    tex.at(picture.height));
        TikzStrokes strokes{tex};
        visit_picture(picture, EVERYWHERE, strokes);
        TikzTexts texts{tex, picture.width, picture.height};
        visit_document_texts(picture, EVERYWHERE, texts);
        out += "\\end{tikzpicture}\n% The end of the picture.\n\\end{document}\n";
    } catch (const std::bad_alloc &) {
        out.clear();
        return failure(OUTCOME_NO_MEMORY);
    }
    return done();
}
