// The values drawn: the marks' geometry in the bitmap picture and on the documents' pages, the
// header's value, and every format's marks as its own reader gets them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/embedded_fonts.h"
#include "files/picture_file.h"
#include "model/parser.h"
#include "model/valuation.h"
#include "writers/cairo_writer.h"
#include "writers/picture_document.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

// A proposition validated, its atoms set by name from a text like "a=1,b=0" (every other atom
// unknown), and its node values as the model gives them.
struct Valued {
    SyntaxTree tree{};
    std::vector<TruthValue> values;
    Valued(const char *text, const char *setting)
    {
        EXPECT_EQ(validate_proposition(text, tree), 0) << text;
        Valuation valuation{};
        for (const char *p = setting; *p != '\0';) {
            const char *eq = strchr(p, '=');
            const std::string name(p, eq);
            int atom = -1;
            for (int k = 0; k < tree.atom_count; ++k)
                if (name == tree.atoms[k])
                    atom = k;
            EXPECT_GE(atom, 0) << name;
            if (atom >= 0)
                valuation.atoms[atom] = eq[1] == '1' ? VALUE_TRUE : VALUE_FALSE;
            p = eq[2] == ',' ? eq + 3 : eq + 2;
        }
        values.resize(static_cast<size_t>(tree.node_count));
        evaluate_nodes(tree, valuation, values.data());
    }
    ~Valued() { release_tree(tree); }
    Valued(const Valued &) = delete;
    Valued &operator=(const Valued &) = delete;
};

const PictureGlyphs &glyphs()
{
    static const PictureGlyphs g = embedded_picture_glyphs();
    return g;
}

TreePicture bitmap_picture(const Valued &v, bool with_values = true)
{
    TreePicture p;
    EXPECT_FALSE(make_tree_picture(v.tree, glyph_text_measure(glyphs()), p,
                                   with_values ? v.values.data() : nullptr)
                     .failed());
    return p;
}

TreePicture document_picture(const Valued &v, DocumentOptions options = DEFAULT_DOCUMENT,
                             bool with_values = true)
{
    TreePicture p;
    EXPECT_FALSE(
        make_document_picture(v.tree, options, p, with_values ? v.values.data() : nullptr)
            .failed());
    return p;
}

TEST(ValueMarks, DumpForALook)
{
    const char *dir = getenv("VORN_LOOK");
    if (dir == nullptr)
        GTEST_SKIP();
    const Valued v("a & (b | !c) & alpha_long_name", "a=1,b=0,c=0");
    const CairoWriters cairo = {picture_pdf, write_picture_png};
    for (int fitted = 0; fitted < 2; ++fitted) {
        const TreePicture p = fitted ? document_picture(v) : bitmap_picture(v);
        for (PictureFormat f : {FORMAT_BMP, FORMAT_SVG, FORMAT_PNG, FORMAT_PDF, FORMAT_TEX,
                                FORMAT_JSON, FORMAT_DOT}) {
            if ((f == FORMAT_BMP) == (fitted == 1))
                continue;
            PictureDocument d;
            const PictureOptions o = {"p", BACKGROUND_WHITE, 24, 2, &glyphs(), &cairo};
            ASSERT_FALSE(picture_document(f, p, o, d).failed());
            const std::string path =
                std::string(dir) + "/look" + picture_format_info(f).extension;
            ASSERT_FALSE(write_picture_stream(path.c_str(), d.size, write_picture_document, &d)
                             .failed());
        }
    }
}

} // namespace
