// TikZ of the tree picture: coordinates in big points, y downwards as in the picture, text as TeX.
#include "writers/tikz_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "picture/document_font.h"
#include "picture/symbols.h"
#include "writers/document_text.h"

namespace {

const double POINTS_PER_PIXEL = 0.75;

// TeX's special characters of the ASCII that a text may hold, escaped.
struct TexSpecial {
    char character;
    char tex[20];
};

const TexSpecial TEX_SPECIALS[] = {
    {'_', "\\_"}, {'&', "\\&"}, {'%', "\\%"}, {'$', "\\$"}, {'#', "\\#"}, {'{', "\\{"},
    {'}', "\\}"}, {'~', "\\textasciitilde{}"}, {'^', "\\textasciicircum{}"},
    {'\\', "\\textbackslash{}"},
};

struct Tex : DocumentBuilder {
    double unit; // big points a pixel

    // The picture's coordinate v in big points; a pixel's centre is at pixel + 0.5.
    double at(double v) const { return v * unit; }

    // Text as TeX sets it: the symbols in math mode, TeX's specials escaped, a blank as one word
    // space (TeX would widen it after the header's colon), printable ASCII as it is, anything
    // else as '?'.
    void text(const char *text)
    {
        for (const char *p = text; *p != '\0';) {
            if (const Symbol *symbol = symbol_starting(p)) {
                out += '$';
                out += symbol->tex;
                out += '$';
                p += strlen(symbol->unicode);
                continue;
            }
            const TexSpecial *special = std::find_if(
                std::begin(TEX_SPECIALS), std::end(TEX_SPECIALS),
                [p](const TexSpecial &s) { return s.character == *p; });
            if (special != std::end(TEX_SPECIALS)) {
                out += special->tex;
                ++p;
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

// One-pixel strokes through the centres of their pixels, square-capped as the raster's; the rule
// of a page that TeX ends (page_end) from margin to margin.
struct TikzStrokes {
    Tex &tex;
    const TreePicture &picture;
    const char *page_end; // nullptr where the page's width is the picture's
    void line(const PictureLine &l, const PictureRect &)
    {
        if (page_end != nullptr && &l == &picture.rule) {
            tex.put("\\draw (%.3f,%.3f) -- ({%s-%.3f},%.3f);\n", tex.at(l.x1 + 0.5),
                    tex.at(l.y1 + 0.5), page_end, tex.at(DOCUMENT_MARGIN + 0.5),
                    tex.at(l.y2 + 0.5));
            return;
        }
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

// A name's character's bearings in Latin Modern, or nullptr for any other.
const TexBearings *bearings_of(char c)
{
    const TexBearings *first = TEX_LABEL_BEARINGS, *end = first + TEX_LABEL_BEARING_COUNT;
    const TexBearings *found = std::lower_bound(
        first, end, c, [](const TexBearings &b, char x) { return b.character < x; });
    return found != end && found->character == c ? found : nullptr;
}

// TeX centres a label by its advance: a name's kern, in ems, on the side where its first
// character's left bearing and its last one's right bearing differ, so that its ink is centred.
// Positive: on the left.
double centring_kern(const char *text)
{
    const size_t n = strlen(text);
    const TexBearings *first = n > 0 ? bearings_of(text[0]) : nullptr;
    const TexBearings *last = n > 0 ? bearings_of(text[n - 1]) : nullptr;
    return first != nullptr && last != nullptr ? (last->right - first->left) / 1000 : 0;
}

// A header line from its start on its baseline, cut at the picture's edge on the screen's paper;
// each label centred on its box's middle by its width, its ink by Latin Modern's bearings, its
// baseline half the font's cap height below that middle. The document's font is not the one the
// geometry measured: a text wider than the room it has is narrowed to it.
struct TikzTexts {
    Tex &tex;
    int width;
    int height;
    void text(const DocumentText &t, const PictureRect &)
    {
        // In the node's own, unscaled units; TeX's dimensions end at 16,383 pt, and no text is
        // as wide as the page limit.
        const double room = std::min<double>(POINTS_PER_PIXEL * t.room, TEX_PAGE_LIMIT);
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
        const double kern = t.place == IN_LABEL ? centring_kern(t.text) : 0;
        if (kern > 0)
            tex.put("\\kern%.3fem ", kern);
        tex.text(t.text);
        if (kern < 0)
            tex.put("\\kern%.3fem", -kern);
        tex.put("}};\n");
    }
};

} // namespace

Outcome picture_tikz(const TreePicture &picture, const char *title, PictureBackground background,
                     std::string &document)
{
    return build_document(document, [&](std::string &out) {
        const double longest = POINTS_PER_PIXEL * std::max(picture.width, picture.height);
        const double scale = longest > TEX_PAGE_LIMIT ? TEX_PAGE_LIMIT / longest : 1;
        Tex tex{{out}, POINTS_PER_PIXEL * scale};
        // The proposition as a comment takes it: plain text.
        out += "% The tree of ";
        out += printable_text(title);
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
        // A fitted page's header is set in this document's font, not in the one the picture was
        // measured in: the page ends the margin past the widest of its lines (each at most its
        // room wide) or past the tree, whichever is further right, and the rule with it.
        const bool measured = picture.header_room > 0 && picture.has_rule;
        char page_end[32];
        snprintf(page_end, sizeof page_end, "%.3f", tex.at(picture.width));
        if (measured) {
            // Measured outside the picture's own mode, in which TeX sets no text but nodes.
            out += "\\pgfinterruptpicture\\dimen0=0pt\n";
            for (const HeaderLine &line : picture.header_lines) {
                tex.put("\\setbox0\\hbox{\\fontsize{9bp}{9bp}\\selectfont\\vornfit{%.3f}{",
                        std::min<double>(POINTS_PER_PIXEL * picture.header_room, TEX_PAGE_LIMIT));
                tex.text(line.text.c_str());
                out += "}}\\ifdim\\wd0>\\dimen0 \\dimen0=\\wd0 \\fi\n";
            }
            // TeX's points are 72.27 an inch, the picture's big points 72.
            tex.put("\\xdef\\vornheader{\\the\\dimen0}\\endpgfinterruptpicture\n"
                    "\\pgfmathsetmacro\\vornpage{max(%.3f, %.3f+%.5f*\\vornheader)}\n",
                    tex.at(picture.width_without_header),
                    tex.at(picture.header_lines.empty()
                               ? 0
                               : picture.header_lines[0].x + DOCUMENT_MARGIN),
                    72 / 72.27 * scale);
            snprintf(page_end, sizeof page_end, "\\vornpage");
        }
        tex.put("\\useasboundingbox (0,0) rectangle (%s,%.3f);\n", page_end,
                tex.at(picture.height));
        if (background == BACKGROUND_WHITE)
            tex.put("\\fill[white] (0,0) rectangle (%s,%.3f);\n", page_end,
                    tex.at(picture.height));
        TikzStrokes strokes{tex, picture, measured ? page_end : nullptr};
        visit_picture(picture, EVERYWHERE, strokes);
        TikzTexts texts{tex, picture.width, picture.height};
        visit_document_texts(picture, EVERYWHERE, texts);
        out += "\\end{tikzpicture}\n% The end of the picture.\n\\end{document}\n";
    });
}
