// SVG of the tree picture: one SVG px a pixel, the viewBox the picture's size, text as text.
#include "writers/svg_writer.h"

#include <cstdio>

#include "writers/document_text.h"

namespace {

struct Svg : DocumentBuilder {
    // Text escaped for XML. Bytes from 0x80 up are passed on as the UTF-8 they are part of;
    // control characters, which XML does not allow, become '?'.
    void text(const char *text)
    {
        for (const char *p = text; *p != '\0'; ++p) {
            const unsigned char byte = static_cast<unsigned char>(*p);
            switch (*p) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += byte < 0x20 || byte == 0x7F ? '?' : *p;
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

// The strokes first, then the texts: each line of the header as one <text> from its start, which
// its reader lays out by the font's own advances and kerning, and each label's advance centred
// where its ink stands in the middle of its box, on its row's baseline.
struct SvgStrokes {
    Svg &svg;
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
    void text(const PictureText &, PictureTextPlace, const PictureRect &) {}
};

// A coordinate to a thousandth of a pixel, without the zeros that end it: 125, 125.5.
std::string coordinate(double v)
{
    char text[32];
    snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

struct SvgTexts {
    Svg &svg;
    void text(const DocumentText &t, const PictureRect &)
    {
        if (t.place == IN_HEADER)
            svg.put("<text x=\"%d\" y=\"%d\" xml:space=\"preserve\">", t.x, t.y);
        else
            svg.put("<text x=\"%s\" y=\"%.3f\" text-anchor=\"middle\">",
                    coordinate(t.anchor).c_str(), t.baseline);
        svg.text(t.text);
        svg.put("</text>\n");
    }
};

// The two groups of the items that meet rect: the strokes, then the texts.
void put_items(Svg &svg, const TreePicture &picture, const PictureRect &rect)
{
    svg.put("<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" "
            "stroke-linecap=\"square\">\n");
    SvgStrokes strokes{svg};
    visit_picture(picture, rect, strokes);
    svg.put("</g>\n<g font-family=\"'DejaVu Sans', sans-serif\" font-size=\"%dpx\" "
            "fill=\"black\">\n",
            TEXT_EM_PIXELS);
    SvgTexts texts{svg};
    visit_document_texts(picture, rect, texts);
    svg.put("</g>\n");
}

} // namespace

Outcome picture_svg(const TreePicture &picture, const char *title, PictureBackground background,
                    std::string &out)
{
    return build_document(out, [&](std::string &document) {
        Svg svg{{document}};
        const int w = picture.width, h = picture.height;
        // On the screen's paper the viewBox also cuts off a header wider than the picture, as
        // the raster cuts it.
        // Read aloud, the picture is its title, the proposition as typed, and its description,
        // the formula with its symbols.
        svg.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" role=\"img\" aria-labelledby=\"tree-title\" "
                "aria-describedby=\"tree-desc\">\n<title id=\"tree-title\">",
                w, h, w, h);
        // The title is the proposition as typed, kept to plain text.
        svg.text(printable_text(title).c_str());
        svg.put("</title>\n<desc id=\"tree-desc\">");
        svg.text(picture.shown_formula.c_str());
        svg.put("</desc>\n");
        if (background == BACKGROUND_WHITE)
            svg.put("<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", w, h);
        put_items(svg, picture, EVERYWHERE);
        svg.put("</svg>\n");
    });
}

Outcome picture_svg_items(const TreePicture &picture, const PictureRect &rect, std::string &out)
{
    return build_document(out, [&](std::string &document) {
        Svg svg{{document}};
        put_items(svg, picture, rect);
    });
}
