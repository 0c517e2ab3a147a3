// SVG of the tree picture: one SVG px a pixel, the viewBox the picture's size, text as text.
#include "writers/svg_writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

enum { ELEMENT_SIZE = 160 }; // the longest element written with its numbers

struct Svg {
    std::string &out;

    __attribute__((format(printf, 2, 3))) void put(const char *format, ...)
    {
        char buffer[ELEMENT_SIZE];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        out += buffer;
    }

    // Text escaped for XML. Bytes from 0x80 up are passed on as the UTF-8 they are part of,
    // unless ascii_only; control characters, which XML does not allow, become '?'.
    void text(const char *text, bool ascii_only)
    {
        for (const char *p = text; *p != '\0'; ++p) {
            const unsigned char byte = static_cast<unsigned char>(*p);
            switch (*p) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                out += byte < 0x20 || byte == 0x7F || (ascii_only && byte >= 0x80) ? '?' : *p;
            }
        }
    }
};

// The raster's one-pixel lines cover whole pixels, so every stroke runs through pixel centres,
// where it is crisp and lands on the raster's pixels.
double centre(int pixel)
{
    return pixel + 0.5;
}

// The token as an element named tag (<tspan> in the header, <text> for a label): x="..." at the
// token, y at its baseline, and for more than one glyph the raster's width for the token, which
// the viewer reaches by spacing the glyphs: a long name then ends where the raster's does,
// whatever the outline font's own advances.
void put_token(Svg &svg, const char *tag, const PictureText &t)
{
    svg.put("<%s x=\"%d\"", tag, t.x);
    if (strlen(t.text) > 1)
        svg.put(" textLength=\"%d\" lengthAdjust=\"spacing\"", t.w);
    svg.put(" y=\"%d\">", t.y + TEXT_BASELINE_ROWS);
    svg.text(t.unicode, false);
    svg.put("</%s>", tag);
}

// The document's parts in the order the walk reaches them: the strokes, the header, the labels.
enum Part { STROKES, HEADER, LABELS, END };

struct SvgItems {
    Svg &svg;
    Part part;

    // Closes the parts before next and opens those up to it.
    void enter(Part next)
    {
        for (; part < next; part = static_cast<Part>(part + 1)) {
            if (part == STROKES)
                svg.put("</g>\n<g font-family=\"'DejaVu Sans', sans-serif\" font-size=\"%dpx\" "
                        "fill=\"black\">\n<text xml:space=\"preserve\">",
                        TEXT_EM_PIXELS);
            else if (part == HEADER)
                svg.put("</text>\n");
        }
    }
    void line(const PictureLine &l, const PictureRect &)
    {
        svg.put("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", centre(l.x1),
                centre(l.y1), centre(l.x2), centre(l.y2));
    }
    void box(const PictureRect &b, const PictureNode &)
    {
        svg.put("<rect x=\"%.1f\" y=\"%.1f\" width=\"%d\" height=\"%d\"/>\n", centre(b.left),
                centre(b.top), b.right - b.left, b.bottom - b.top);
    }
    // The header is one <text> to select and search, with no white space between its tokens
    // but the header's own, which is kept.
    void text(const PictureText &t, PictureTextPlace place, const PictureRect &)
    {
        enter(place == IN_HEADER ? HEADER : LABELS);
        put_token(svg, place == IN_HEADER ? "tspan" : "text", t);
        if (place == IN_LABEL)
            svg.put("\n");
    }
};

} // namespace

Outcome picture_svg(const TreePicture &picture, const char *title, std::string &out)
{
    try {
        out.clear();
        Svg svg{out};
        const int w = picture.width, h = picture.height;
        // The viewBox also cuts off a header wider than the picture, as the raster cuts it.
        svg.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\">\n<title>",
                w, h, w, h);
        svg.text(title, true);
        svg.put("</title>\n<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", w, h);
        svg.put("<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" "
                "stroke-linecap=\"square\">\n");
        SvgItems items{svg, STROKES};
        visit_picture(picture, EVERYWHERE, items);
        items.enter(END);
        svg.put("</g>\n</svg>\n");
    } catch (const std::bad_alloc &) {
        out.clear();
        return failure(OUTCOME_NO_MEMORY);
    }
    return done();
}
