// vorn-render's BMPs against the program's own pictures: pixels, save_bmp's bytes, digests.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/embedded_fonts.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "model/parser.h"
#include "resources/archive.h"
#include "resources/font_glyphs.h"
#include "resources/resource_loader.h"
#include "writers/bmp_writer.h"
#include "tests/case_names.h"
#include "tests/test_cli_process.h"

namespace {

struct BitmapDeleter {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

DATAFILE *resource_archive = nullptr;

void start_library_with_archive()
{
    static bool started = false;
    if (started)
        return;
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    packfile_password(VORN_ARCHIVE_PASSWORD);
    resource_archive = load_checked_archive(VORN_ARCHIVE_FILE);
    packfile_password(nullptr);
    ASSERT_NE(resource_archive, nullptr) << "cannot load " VORN_ARCHIVE_FILE;
    started = true;
}

// The archive's two fonts as the program converts them at start.
const PictureGlyphs &archive_glyphs()
{
    static GlyphFontData text, symbols;
    static PictureGlyphs glyphs = {};
    if (glyphs.text.glyphs == nullptr) {
        EXPECT_EQ(convert_font_glyphs(static_cast<FONT *>(resource_archive[RES_FONT].dat), text),
                  0);
        EXPECT_EQ(convert_font_glyphs(static_cast<FONT *>(resource_archive[RES_SYMBOL_FONT].dat),
                                      symbols),
                  0);
        glyphs = {glyph_font_of(text), glyph_font_of(symbols)};
    }
    return glyphs;
}

// Red, green and blue of every pixel equal, whatever the two bitmaps' depths.
::testing::AssertionResult same_colours(BITMAP *actual, BITMAP *expected)
{
    if (actual->w != expected->w || actual->h != expected->h)
        return ::testing::AssertionFailure() << "size " << actual->w << "x" << actual->h
                                             << ", expected " << expected->w << "x"
                                             << expected->h;
    const int da = bitmap_color_depth(actual), de = bitmap_color_depth(expected);
    long differing = 0;
    std::string first;
    for (int y = 0; y < actual->h; ++y) {
        for (int x = 0; x < actual->w; ++x) {
            const int a = getpixel(actual, x, y), e = getpixel(expected, x, y);
            if (getr_depth(da, a) == getr_depth(de, e) && getg_depth(da, a) == getg_depth(de, e) &&
                getb_depth(da, a) == getb_depth(de, e))
                continue;
            if (differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first;
}

struct PictureCase {
    const char *text;
    int depth;
    int width, height;
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << quoted_text(c.text) << " at " << c.depth << " bits";
}

class CliPicture : public InScratchFolder<::testing::TestWithParam<PictureCase>> {
protected:
    void SetUp() override
    {
        start_library_with_archive();
        InScratchFolder::SetUp();
    }

    // The program's whole picture of text at depth, drawn here in the archive's fonts.
    void render_here(const char *text, int depth)
    {
        SyntaxTree tree{};
        ASSERT_EQ(validate_proposition(text, tree), 0);
        TreePicture picture;
        const Outcome made =
            make_tree_picture(tree, glyph_text_measure(archive_glyphs()), picture);
        release_tree(tree);
        ASSERT_FALSE(made.failed());
        whole_.reset(create_bitmap_ex(depth, picture.width, picture.height));
        draw_picture_window(bitmap_pixel_rows(whole_.get()), picture, archive_glyphs(), 0, 0);
    }

    Bitmap whole_;
};

TEST_P(CliPicture, MatchesTheProgramsPictureAndItsExport)
{
    const PictureCase &c = GetParam();
    const std::string written = dir_ + "/cli.bmp";
    const CliRun r = run_cli({"--depth", std::to_string(c.depth), "-o", written, c.text}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;

    render_here(c.text, c.depth);
    BITMAP *tree_image = whole_.get();
    ASSERT_EQ(tree_image->w, c.width);
    ASSERT_EQ(tree_image->h, c.height);
    // Read back at 24 bits, so that every channel comes back as written.
    set_color_depth(24);
    Bitmap read_back(load_bmp(written.c_str(), nullptr));
    ASSERT_TRUE(read_back);
    EXPECT_TRUE(same_colours(read_back.get(), tree_image));

    const std::string exported = dir_ + "/export.bmp";
    ASSERT_EQ(save_bmp(exported.c_str(), tree_image, nullptr), 0);
    EXPECT_TRUE(read_file(written) == read_file(exported)) << "not the bytes that save_bmp writes";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CliPicture,
    ::testing::Values(PictureCase{"a & (b | !c)", 16, 675, 600},
                      PictureCase{"a & (b | !c)", 24, 675, 600},
                      PictureCase{"alfa|Beta & !gama | delta", 16, 675, 600},
                      PictureCase{"a&a&a&a&a&a&a&a", 24, 800, 660},
                      PictureCase{"(a|b)&(c|d)&(e|f)&(g|h)&long_name_here", 16, 900, 600}),
    [](const ::testing::TestParamInfo<PictureCase> &param) {
        return text_case_name(param.index, param.param.text) + "_Bits" +
               std::to_string(param.param.depth);
    });

// The CRC and the byte count of what the BMP writer writes, as the system's cksum gives them.
std::string digest_of_picture(const char *text, int depth)
{
    SyntaxTree tree{};
    const int refused = validate_proposition(text, tree);
    const PictureGlyphs glyphs = embedded_picture_glyphs();
    TreePicture picture;
    const bool made =
        refused == 0 && !make_tree_picture(tree, glyph_text_measure(glyphs), picture).failed();
    release_tree(tree);
    if (refused != 0)
        return "refused";
    if (!made)
        return "no picture";
    const std::string dir = make_folder();
    const std::string sum = dir + "/sum";
    FILE *pipe = popen(("cksum >'" + sum + "'").c_str(), "w");
    if (pipe == nullptr)
        return "no cksum";
    BmpBands bands;
    Outcome written = make_bmp_bands(bands, picture, depth);
    if (!written.failed())
        written = write_bmp_bands(pipe, bands, picture, glyphs);
    const int closed = pclose(pipe);
    std::string digest = read_file(sum);
    digest = digest.substr(0, digest.find_first_of(" \n", digest.find(' ') + 1));
    remove_folder(dir);
    return !written.failed() && closed == 0 ? digest : "not written";
}

struct DigestCase {
    const char *name;
    std::string text;
    const char *digest; // CRC, byte count
};

// The pictures too large to hold against a whole bitmap here. The digests follow the glyphs
// of the fonts: they change when the glyphs do, and only then.
TEST(LargestPictures, KeepTheirDigestsAtBothDepths)
{
    start_library_with_archive();
    std::string chain = "a";
    for (int i = 1; i < 255; ++i)
        chain += "&a";
    const DigestCase cases[] = {
        {"255 atoms joined by &, 25,500 x 20,420", chain,
         "3548209161 1562130054"},
        {"508 negations, 675 x 40,740", std::string(508, '!') + "a",
         "1353383205 82620774"},
    };
    for (const DigestCase &c : cases) {
        for (int depth : {16, 24}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth) + " bits");
            EXPECT_EQ(digest_of_picture(c.text.c_str(), depth), c.digest);
        }
    }
}

} // namespace
