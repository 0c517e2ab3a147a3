// vorn_font_metrics: the document font's metrics as C++ that the picture's geometry compiles in,
// and the subset of the font that the page carries, both from the font file itself.
//
//   vorn_font_metrics FONT.ttf TEX_FONT.afm METRICS.cpp SUBSET.ttf
//
// The metrics are what HarfBuzz gives when it shapes with the font's own OpenType tables, as
// the cairo writers do: each character's advance and ink box in font units, and the kerning of
// every pair of them. A text's advance is then the sum of its characters' advances and of its
// pairs' kerning; the tool refuses a font for which shaping a pair gives anything else (a
// ligature, a mark, a glyph moved off its pen position). From the metrics of the font in which
// the TeX documents set their labels (Latin Modern Roman at 9 pt), the side bearings of a name's
// characters, with which TeX centres a label's ink rather than its advance.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Every character that a label or a header can hold: a name's letters, digits and '_', the
// header's "Vyrok: ", parentheses and the " = " before the formula's value, and the symbols the
// connectives and Greek names show as.
// In ascending order, so that picture/ finds a character in the table by halving.
static const uint32_t CHARACTERS[] = {
    ' ', '(', ')',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', '=',
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '_',
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',
    0xAC,   // ¬
    0x3B1,  // α
    0x3B2,  // β
    0x3B3,  // γ
    0x3B4,  // δ
    0x2227, // ∧
    0x2228, // ∨
};

enum { CHARACTER_COUNT = sizeof CHARACTERS / sizeof CHARACTERS[0] };

// A unit of text as shaping sets it: one character, or the characters of a ligature (ff, ffi),
// as one glyph.
struct Glyph {
    std::string text; // UTF-8
    hb_codepoint_t id;
    int advance;
    hb_glyph_extents_t ink;
};

struct Kern {
    size_t left;  // indices into the glyphs, in the order written
    size_t right;
    int value;    // font units added to the left glyph's advance
};

[[noreturn]] static void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "vorn_font_metrics: %s%s%s\n", what, detail.empty() ? "" : ": ",
            detail.c_str());
    exit(1);
}

static std::string utf8(uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

struct Shaper {
    hb_font_t *font;
    hb_buffer_t *buffer;
    unsigned count = 0;
    const hb_glyph_info_t *info = nullptr;
    const hb_glyph_position_t *pos = nullptr;

    // Shapes text as the writers do (its script and language guessed, left to right), or in
    // the Latin script that every header's "Vyrok" gives its run.
    void shape(const std::string &text, bool latin)
    {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        if (latin)
            hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(font, buffer, nullptr, 0);
        info = hb_buffer_get_glyph_infos(buffer, &count);
        pos = hb_buffer_get_glyph_positions(buffer, &count);
    }

    bool unmoved(unsigned i) const { return pos[i].x_offset == 0 && pos[i].y_offset == 0; }
};

// The glyph that text shapes to alone, which must be one glyph at its own advance.
static Glyph glyph_of(Shaper &s, const std::string &text)
{
    Glyph g{text, 0, 0, {}};
    s.shape(text, false);
    if (s.count != 1 || !s.unmoved(0))
        fail("a character does not shape as one glyph", text);
    g.id = s.info[0].codepoint;
    g.advance = hb_font_get_glyph_h_advance(s.font, g.id);
    if (g.id == 0 || s.pos[0].x_advance != g.advance ||
        !hb_font_get_glyph_extents(s.font, g.id, &g.ink))
        fail("a character has no glyph of its own", text);
    return g;
}

// The glyphs that text is set in, as picture/ reads the table: from the left, the longest
// ligature that starts there, else the character.
static std::vector<size_t> segments(const std::vector<Glyph> &glyphs,
                                    const std::string &text)
{
    std::vector<size_t> out;
    for (size_t at = 0; at < text.size();) {
        size_t best = glyphs.size();
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const std::string &t = glyphs[i].text;
            if (text.compare(at, t.size(), t) == 0 &&
                (best == glyphs.size() || t.size() > glyphs[best].text.size()))
                best = i;
        }
        if (best == glyphs.size())
            fail("a text holds a character without a glyph", text);
        out.push_back(best);
        at += glyphs[best].text.size();
    }
    return out;
}

// The ligatures: every pair that shapes as one glyph, and every such pair with a third
// character after it that shapes as one glyph again.
static void add_ligatures(Shaper &s, std::vector<Glyph> &glyphs)
{
    const size_t characters = glyphs.size();
    for (size_t a = 0; a < characters; ++a)
        for (size_t b = 0; b < characters; ++b) {
            const std::string pair = glyphs[a].text + glyphs[b].text;
            s.shape(pair, true);
            if (s.count == 1)
                glyphs.push_back(glyph_of(s, pair));
        }
    const size_t pairs = glyphs.size();
    for (size_t l = characters; l < pairs; ++l)
        for (size_t c = 0; c < characters; ++c) {
            const std::string triple = glyphs[l].text + glyphs[c].text;
            s.shape(triple, true);
            if (s.count == 1)
                glyphs.push_back(glyph_of(s, triple));
        }
}

// Whether text is of a name's characters: ASCII letters, digits and '_'.
static bool is_name(const std::string &text)
{
    for (unsigned char c : text)
        if (!isalnum(c) && c != '_')
            return false;
    return true;
}

// The kerning of every two glyphs that stand side by side in some text: what shaping them
// adds to the left one's advance in the header's Latin run.
// Fails where shaping moves a glyph off its pen position or substitutes another.
static std::vector<Kern> kerning(Shaper &s, const std::vector<Glyph> &glyphs)
{
    std::vector<Kern> kerns;
    for (size_t a = 0; a < glyphs.size(); ++a)
        for (size_t b = 0; b < glyphs.size(); ++b) {
            const std::string text = glyphs[a].text + glyphs[b].text;
            if (segments(glyphs, text) != std::vector<size_t>{a, b})
                continue; // the two never meet: a ligature takes their characters
            // A header is one Latin run; a label is one name, or one symbol alone, and a name
            // of digits and '_' alone has no script of its own: a pair of a name's characters
            // must kern the same without the header's Latin.
            const bool in_names = is_name(glyphs[a].text) && is_name(glyphs[b].text);
            int values[2];
            for (const bool latin : {true, false}) {
                if (!latin && !in_names) {
                    values[0] = values[1];
                    continue;
                }
                s.shape(text, latin);
                if (s.count != 2 || s.info[0].codepoint != glyphs[a].id ||
                    s.info[1].codepoint != glyphs[b].id || !s.unmoved(0) || !s.unmoved(1) ||
                    s.pos[1].x_advance != glyphs[b].advance)
                    fail("two glyphs do not shape side by side", text);
                values[latin] = s.pos[0].x_advance - glyphs[a].advance;
            }
            if (values[0] != values[1])
                fail("a pair kerns differently in its own script", text);
            if (values[1] != 0)
                kerns.push_back({a, b, values[1]});
        }
    return kerns;
}

// A C string literal of text's bytes, those outside ASCII as octal escapes (of three digits,
// which no character after them can lengthen).
static std::string literal(const std::string &text)
{
    std::string out = "\"";
    char escaped[8];
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    return out + "\"";
}

// A character of a name and its side bearings in thousandths of an em, as an AFM file gives
// them.
struct Bearings {
    char character;
    double left;
    double right;
};

// The AFM glyph name of a name's character.
static std::string afm_name(char c)
{
    static const char *const DIGITS[] = {"zero", "one", "two", "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    if (c >= '0' && c <= '9')
        return DIGITS[c - '0'];
    return c == '_' ? "underscore" : std::string(1, c);
}

// Each name character's bearings from the AFM file's character metrics (C ... ; WX w ; N name ;
// B llx lly urx ury ;), the first that names it.
static std::vector<Bearings> read_bearings(const char *path)
{
    FILE *in = fopen(path, "r");
    if (in == nullptr)
        fail("cannot read the TeX font's metrics", path);
    std::vector<Bearings> found;
    char line[512];
    while (fgets(line, sizeof line, in) != nullptr) {
        double wx, llx, lly, urx, ury;
        char name[64];
        // Each key after the separator, where a glyph's name (B, N) cannot pass for it.
        const char *w = strstr(line, "; WX "), *n = strstr(line, "; N "), *b = strstr(line, "; B ");
        if (strncmp(line, "C ", 2) != 0 || w == nullptr || n == nullptr || b == nullptr ||
            sscanf(w, "; WX %lf", &wx) != 1 || sscanf(n, "; N %63s", name) != 1 ||
            sscanf(b, "; B %lf %lf %lf %lf", &llx, &lly, &urx, &ury) != 4)
            continue;
        for (uint32_t c : CHARACTERS) {
            const char character = static_cast<char>(c);
            const bool known = std::any_of(found.begin(), found.end(), [&](const Bearings &f) {
                return f.character == character;
            });
            if (c < 0x80 && (isalnum(static_cast<int>(c)) || c == '_') && !known &&
                afm_name(character) == name)
                found.push_back({character, llx, wx - urx});
        }
    }
    fclose(in);
    std::sort(found.begin(), found.end(),
              [](const Bearings &a, const Bearings &b) { return a.character < b.character; });
    if (found.size() != 63)
        fail("the TeX font's metrics lack a name's character", path);
    return found;
}

static void write_metrics(const char *path, const char *font_path, int units_per_em,
                          const std::vector<Glyph> &glyphs, const std::vector<Kern> &kerns,
                          const char *tex_path, const std::vector<Bearings> &bearings)
{
    FILE *out = fopen(path, "w");
    if (out == nullptr)
        fail("cannot write the metrics", path);
    const char *name = strrchr(font_path, '/');
    fprintf(out,
            "// Written by vorn_font_metrics from %s: the document font's metrics, as HarfBuzz\n"
            "// shapes with it. Not to be edited; the build writes it again.\n"
            "#include \"picture/document_font.h\"\n\n"
            "const int DOCUMENT_FONT_UNITS_PER_EM = %d;\n\n"
            "// Each character in ascending order, then the ligatures: text, advance, ink left,\n"
            "// right, bottom and top.\n"
            "const DocumentGlyph DOCUMENT_GLYPHS[] = {\n",
            name != nullptr ? name + 1 : font_path, units_per_em);
    for (const Glyph &g : glyphs)
        fprintf(out, "    {%s, %d, %d, %d, %d, %d},\n", literal(g.text).c_str(), g.advance,
                g.ink.x_bearing, g.ink.x_bearing + g.ink.width, g.ink.y_bearing + g.ink.height,
                g.ink.y_bearing);
    fprintf(out, "};\nconst int DOCUMENT_GLYPH_COUNT = %zu;\n", glyphs.size());
    fprintf(out, "const int DOCUMENT_CHARACTER_COUNT = %d;\n\n", CHARACTER_COUNT);
    fprintf(out, "// left glyph, right glyph, kerning\nconst DocumentKern DOCUMENT_KERNS[] = {\n");
    for (const Kern &k : kerns)
        fprintf(out, "    {%zu, %zu, %d},\n", k.left, k.right, k.value);
    fprintf(out, "};\nconst int DOCUMENT_KERN_COUNT = %zu;\n\n", kerns.size());
    const char *tex_name = strrchr(tex_path, '/');
    fprintf(out, "// From %s: a name's character, its left and right side bearings.\n"
                 "const TexBearings TEX_LABEL_BEARINGS[] = {\n",
            tex_name != nullptr ? tex_name + 1 : tex_path);
    for (const Bearings &b : bearings)
        fprintf(out, "    {'%c', %.3f, %.3f},\n", b.character, b.left, b.right);
    fprintf(out, "};\nconst int TEX_LABEL_BEARING_COUNT = %zu;\n", bearings.size());
    if (fclose(out) != 0)
        fail("cannot write the metrics", path);
}

// The font with only CHARACTERS, its hinting left out (the instructions are most of the file,
// and the page's pictures are read at any zoom), its kerning, ligatures and names kept.
static void write_subset(hb_face_t *face, const char *path)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (input == nullptr)
        fail("no memory for the subset");
    hb_set_t *unicodes = hb_subset_input_unicode_set(input);
    for (uint32_t c : CHARACTERS)
        hb_set_add(unicodes, c);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    // Nor its mathematical layout, which a picture's text never uses.
    hb_set_add(hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG),
               HB_TAG('M', 'A', 'T', 'H'));
    hb_face_t *subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    if (subset == nullptr)
        fail("the font cannot be subset");
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    FILE *out = fopen(path, "wb");
    if (out == nullptr || length == 0 || fwrite(data, 1, length, out) != length ||
        fclose(out) != 0)
        fail("cannot write the subset", path);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
}

int main(int argc, char **argv)
{
    if (argc != 5)
        fail("usage: vorn_font_metrics FONT.ttf TEX_FONT.afm METRICS.cpp SUBSET.ttf");
    FT_Library library = nullptr;
    FT_Face ft_face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &ft_face) != 0)
        fail("cannot read the font", argv[1]);
    hb_face_t *face = hb_ft_face_create_referenced(ft_face);
    // The font's own OpenType tables, at one unit a font unit: as the cairo writers shape, whose
    // scale of 1024 parts of a pixel at 12 pixels an em divides these units exactly.
    hb_font_t *font = hb_font_create(face);
    const int units_per_em = static_cast<int>(hb_face_get_upem(face));
    hb_font_set_scale(font, units_per_em, units_per_em);
    Shaper shaper{font, hb_buffer_create()};

    std::vector<Glyph> glyphs;
    for (uint32_t c : CHARACTERS) {
        hb_codepoint_t id = 0;
        if (!hb_font_get_nominal_glyph(font, c, &id) || id == 0)
            fail("the font has no glyph for a character", utf8(c));
        glyphs.push_back(glyph_of(shaper, utf8(c)));
    }
    add_ligatures(shaper, glyphs);
    const std::vector<Kern> kerns = kerning(shaper, glyphs);
    write_metrics(argv[3], argv[1], units_per_em, glyphs, kerns, argv[2], read_bearings(argv[2]));
    write_subset(face, argv[4]);
    hb_buffer_destroy(shaper.buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    FT_Done_Face(ft_face);
    FT_Done_FreeType(library);
    return 0;
}
