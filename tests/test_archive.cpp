// The archives the build writes, loaded as start-up loads them at both screen depths.
#include "resources/archive.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_geometry.h"
#include "tests/archive_contents.h"
#include "tests/case_names.h"

namespace {

const char *const PASSWORD = VORN_ARCHIVE_PASSWORD;

enum { TEXT_HEIGHT = 13 }; // rows of the GUI and symbol fonts, centred in a 20-pixel button face

class Library : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        // Single-byte text, as start-up chooses it: with UTF-8 the bytes 0xD8-0xDA would not
        // address the logic symbols.
        set_uformat(U_ASCII);
    }
};
const auto *const library = ::testing::AddGlobalTestEnvironment(new Library);

DATAFILE *load(const char *path, const char *password, int depth)
{
    set_color_depth(depth);
    packfile_password(password);
    DATAFILE *archive = load_datafile(path);
    packfile_password(nullptr);
    return archive;
}

int object_count(const DATAFILE *archive)
{
    int n = 0;
    while (archive[n].type != DAT_END)
        n++;
    return n;
}

bool opaque(BITMAP *bmp, int x, int y)
{
    return getpixel(bmp, x, y) != bitmap_mask_color(bmp);
}

// The pixels that one byte of text leaves in black on white, as a string of '#' and '.'.
std::string glyph_pixels(FONT *f, unsigned char code)
{
    const char text[2] = {static_cast<char>(code), '\0'};
    int w = text_length(f, text);
    int h = text_height(f);
    BITMAP *bmp = create_bitmap(w > 0 ? w : 1, h);
    clear_to_color(bmp, makecol(255, 255, 255));
    textout_ex(bmp, f, text, 0, 0, makecol(0, 0, 0), -1);
    std::string pixels;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pixels += getpixel(bmp, x, y) == makecol(0, 0, 0) ? '#' : '.';
    destroy_bitmap(bmp);
    return pixels;
}

bool has_ink(const std::string &pixels)
{
    return pixels.find('#') != std::string::npos;
}

class ArchiveAtDepth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        archive = load(VORN_ARCHIVE_FILE, PASSWORD, GetParam());
        ASSERT_NE(archive, nullptr) << VORN_ARCHIVE_FILE << " does not load with the password";
    }
    void TearDown() override
    {
        if (archive)
            unload_datafile(archive);
    }
    FONT *font_at(int index) { return static_cast<FONT *>(archive[index].dat); }
    BITMAP *bitmap_at(int index) { return static_cast<BITMAP *>(archive[index].dat); }

    DATAFILE *archive = nullptr;
};

TEST_P(ArchiveAtDepth, HoldsTheFiveObjectsInIndexOrderWithTheirKinds)
{
    ASSERT_EQ(object_count(archive), RES_OBJECT_COUNT);
    const struct {
        int index;
        int type;
        const char *name;
    } expected[] = {
        {RES_FONT, DAT_FONT, "RES_FONT"},
        {RES_PAN_CURSOR, DAT_BITMAP, "RES_PAN_CURSOR"},
        {RES_ARROW_CURSOR, DAT_BITMAP, "RES_ARROW_CURSOR"},
        {RES_SYMBOL_FONT, DAT_FONT, "RES_SYMBOL_FONT"},
        {RES_INTRO_PICTURE, DAT_BITMAP, "RES_INTRO_PICTURE"},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(archive[e.index].type, e.type) << e.name;
        EXPECT_STREQ(get_datafile_property(&archive[e.index], DAT_NAME), e.name);
    }
}

TEST_P(ArchiveAtDepth, BitmapsArriveAtTheScreenDepth)
{
    for (int index : {RES_PAN_CURSOR, RES_ARROW_CURSOR, RES_INTRO_PICTURE})
        EXPECT_EQ(bitmap_color_depth(bitmap_at(index)), GetParam()) << "object " << index;
}

TEST_P(ArchiveAtDepth, IntroPictureCoversThePageArea)
{
    BITMAP *intro = bitmap_at(RES_INTRO_PICTURE);
    EXPECT_GE(intro->w, PAGE_AREA_WIDTH);
    EXPECT_GE(intro->h, PAGE_AREA_HEIGHT);
}

// Conversion to the screen depth must keep the mask: every cursor pixel is transparent, black
// or white, and nothing else.
TEST_P(ArchiveAtDepth, CursorsAreMaskedBlackOnWhite)
{
    for (int index : {RES_PAN_CURSOR, RES_ARROW_CURSOR}) {
        BITMAP *c = bitmap_at(index);
        int transparent = 0, black = 0, white = 0;
        for (int y = 0; y < c->h; y++)
            for (int x = 0; x < c->w; x++) {
                int p = getpixel(c, x, y);
                transparent += p == bitmap_mask_color(c);
                black += p == makecol(0, 0, 0);
                white += p == makecol(255, 255, 255);
            }
        EXPECT_EQ(transparent + black + white, c->w * c->h) << "object " << index;
        EXPECT_GT(transparent, 0) << "object " << index;
        EXPECT_GT(black, 0) << "object " << index;
        EXPECT_GT(white, 0) << "object " << index;
    }
}

TEST_P(ArchiveAtDepth, ArrowTipIsTheTopLeftInkAtTwoTwo)
{
    BITMAP *arrow = bitmap_at(RES_ARROW_CURSOR);
    ASSERT_TRUE(opaque(arrow, 2, 2));
    EXPECT_EQ(getpixel(arrow, 2, 2), makecol(0, 0, 0));
    for (int y = 0; y < arrow->h; y++)
        for (int x = 0; x < arrow->w; x++)
            if (x < 2 || y < 2) {
                EXPECT_FALSE(opaque(arrow, x, y)) << "ink above or left of the tip at " << x
                                                  << "," << y;
            }
}

TEST_P(ArchiveAtDepth, PanCursorIsSymmetricAboutTwelveTwelve)
{
    BITMAP *pan = bitmap_at(RES_PAN_CURSOR);
    ASSERT_GE(pan->w, 25);
    ASSERT_GE(pan->h, 25);
    EXPECT_TRUE(opaque(pan, 12, 12));
    for (int y = 0; y < pan->h; y++)
        for (int x = 0; x < pan->w; x++) {
            bool ink = opaque(pan, x, y);
            int mx = 24 - x, my = 24 - y; // mirrored about column 12 and row 12
            bool mirrored_x = mx >= 0 && mx < pan->w && opaque(pan, mx, y);
            bool mirrored_y = my >= 0 && my < pan->h && opaque(pan, x, my);
            EXPECT_EQ(ink, mirrored_x) << x << "," << y;
            EXPECT_EQ(ink, mirrored_y) << x << "," << y;
        }
}

TEST_P(ArchiveAtDepth, SymbolFontHoldsTheSevenGlyphsAtTheirCodes)
{
    const struct {
        unsigned char code;
        const char *what;
    } symbols[] = {
        {0x61, "alpha"}, {0x62, "beta"}, {0x64, "delta"}, {0x67, "gamma"},
        {0xD8, "not"},   {0xD9, "and"},  {0xDA, "or"},
    };
    FONT *f = font_at(RES_SYMBOL_FONT);
    std::vector<std::string> seen;
    for (const auto &s : symbols) {
        std::string pixels = glyph_pixels(f, s.code);
        EXPECT_TRUE(has_ink(pixels)) << s.what;
        for (size_t i = 0; i < seen.size(); i++)
            EXPECT_NE(pixels, seen[i]) << s.what << " looks like " << symbols[i].what;
        seen.push_back(pixels);
    }
}

// The symbol glyphs are drawn on the line of GUI text (the header, the node labels): both fonts
// have one height, so the two sit on one baseline, and it is the height the screens are laid
// out for.
TEST_P(ArchiveAtDepth, BothFontsShareOneTextHeight)
{
    EXPECT_EQ(text_height(font_at(RES_FONT)), TEXT_HEIGHT);
    EXPECT_EQ(text_height(font_at(RES_SYMBOL_FONT)), TEXT_HEIGHT);
}

// Which columns of a glyph's cell hold ink.
std::vector<bool> inked_columns(FONT *f, unsigned char code)
{
    const char text[2] = {static_cast<char>(code), '\0'};
    const int w = text_length(f, text);
    const std::string pixels = glyph_pixels(f, code);
    std::vector<bool> columns(w > 0 ? w : 0, false);
    for (size_t i = 0; i < pixels.size(); i++)
        if (pixels[i] == '#')
            columns[i % w] = true;
    return columns;
}

// The picture puts its own 2 pixels left of a symbol glyph, so the glyph's cell starts with
// ink and ends with at most one blank column; a glyph without ink keeps a space's width.
TEST_P(ArchiveAtDepth, SymbolGlyphCellsStartWithInkAndEndWithAtMostOneBlankColumn)
{
    FONT *f = font_at(RES_SYMBOL_FONT);
    for (unsigned char code : {0x61, 0x62, 0x64, 0x67, 0xD8, 0xD9, 0xDA}) {
        const std::vector<bool> columns = inked_columns(f, code);
        ASSERT_FALSE(columns.empty()) << "code " << int{code};
        EXPECT_TRUE(columns.front()) << "code " << int{code} << " starts with a blank column";
        size_t blank_right = 0;
        while (blank_right < columns.size() && !columns[columns.size() - 1 - blank_right])
            blank_right++;
        EXPECT_LE(blank_right, 1u) << "code " << int{code};
    }
    EXPECT_EQ(text_length(f, " "), text_length(font_at(RES_FONT), " "));
}

TEST_P(ArchiveAtDepth, GuiFontCoversPrintableAsciiWithDistinctGlyphs)
{
    FONT *f = font_at(RES_FONT);
    std::vector<std::string> seen;
    for (int c = 0x20; c <= 0x7E; c++) {
        const char text[2] = {static_cast<char>(c), '\0'};
        EXPECT_GT(text_length(f, text), 0) << "code " << c;
        std::string pixels = glyph_pixels(f, static_cast<unsigned char>(c));
        EXPECT_EQ(has_ink(pixels), c != ' ') << "code " << c;
        for (size_t i = 0; i < seen.size(); i++)
            EXPECT_NE(pixels, seen[i]) << "code " << c << " looks like code " << 0x20 + i;
        seen.push_back(pixels);
    }
}

// A button face is 20 pixels high and 105 wide, with a two-pixel bevel; the label is centred on
// it. The font must leave the bevel clear and the longest label must fit well inside.
TEST_P(ArchiveAtDepth, GuiFontSuitsAButtonFace)
{
    FONT *f = font_at(RES_FONT);
    int th = text_height(f);
    EXPECT_GE(th, 11);
    EXPECT_LE(th, 16);
    int top = (20 - th) / 2;
    EXPECT_GE(top, 2);
    EXPECT_LE(top + th, 20 - 1);
    for (const char *label : {"Vyrok", "Strom", "Uvod", "Nahrat", "Ulozit", "Export", "Info",
                              "Koniec"})
        EXPECT_LE(text_length(f, label), 105 - 2 * 8) << label;
}

INSTANTIATE_TEST_SUITE_P(ScreenDepths, ArchiveAtDepth, ::testing::Values(16, 24), depth_name);

TEST(ArchivePassword, IsNeededToReadTheArchive)
{
    const std::string right = PASSWORD;
    const struct {
        const char *password;
        const char *what;
    } refused[] = {
        {nullptr, "no password"},
        {(right + "x").c_str(), "a longer password"},
        {right.substr(0, right.size() - 1).c_str(), "a shorter password"},
    };
    for (const auto &r : refused) {
        DATAFILE *archive = load(VORN_ARCHIVE_FILE, r.password, 16);
        EXPECT_EQ(archive, nullptr) << r.what;
        if (archive)
            unload_datafile(archive);
    }
}

TEST(TestArchive, HasTheSameKindsAndAClearlyDifferentIntroPicture)
{
    DATAFILE *real = load(VORN_ARCHIVE_FILE, PASSWORD, 24);
    DATAFILE *other = load(VORN_TEST_ARCHIVE_FILE, PASSWORD, 24);
    ASSERT_NE(real, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(object_count(other), RES_OBJECT_COUNT);
    for (int i = 0; i < RES_OBJECT_COUNT; i++)
        EXPECT_EQ(other[i].type, real[i].type) << "object " << i;
    BITMAP *a = static_cast<BITMAP *>(real[RES_INTRO_PICTURE].dat);
    BITMAP *b = static_cast<BITMAP *>(other[RES_INTRO_PICTURE].dat);
    ASSERT_GE(b->w, PAGE_AREA_WIDTH);
    ASSERT_GE(b->h, PAGE_AREA_HEIGHT);
    int differing = 0;
    for (int y = 0; y < PAGE_AREA_HEIGHT; y++)
        for (int x = 0; x < PAGE_AREA_WIDTH; x++)
            differing += getpixel(a, x, y) != getpixel(b, x, y);
    EXPECT_GT(differing, PAGE_AREA_WIDTH * PAGE_AREA_HEIGHT / 2);
    unload_datafile(real);
    unload_datafile(other);
}

long file_size(const std::string &path)
{
    return static_cast<long>(file_size_ex(path.c_str()));
}

// The broken archives are fixtures of the start-up tests; each must be broken the way its name
// says. The library notices a wrong password but not every cut: the half archive loads with the
// intro picture partly unread, and an archive cut inside its first font crashes load_datafile,
// so that one is only measured here, never loaded.
TEST(BadArchives, AreBrokenTheWayTheirNamesSay)
{
    const std::string dir = VORN_BAD_ARCHIVE_DIR;
    long full = file_size(VORN_ARCHIVE_FILE);
    EXPECT_EQ(file_size(dir + "/truncated.dat"), full / 2);
    EXPECT_GT(file_size(dir + "/truncated-early.dat"), 0);
    EXPECT_LT(file_size(dir + "/truncated-early.dat"), file_size(dir + "/four-objects.dat") / 2);
    DATAFILE *half = load((dir + "/truncated.dat").c_str(), PASSWORD, 16);
    if (half)
        unload_datafile(half);

    EXPECT_EQ(load((dir + "/wrong-password.dat").c_str(), PASSWORD, 16), nullptr);

    DATAFILE *four = load((dir + "/four-objects.dat").c_str(), PASSWORD, 16);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(object_count(four), RES_OBJECT_COUNT - 1);
    unload_datafile(four);

    DATAFILE *bitmap_first = load((dir + "/bitmap-first.dat").c_str(), PASSWORD, 16);
    ASSERT_NE(bitmap_first, nullptr);
    ASSERT_EQ(object_count(bitmap_first), RES_OBJECT_COUNT);
    EXPECT_EQ(bitmap_first[RES_FONT].type, DAT_BITMAP);
    EXPECT_EQ(bitmap_first[RES_SYMBOL_FONT].type, DAT_FONT);
    unload_datafile(bitmap_first);
}

// The archives with one damaged header field are the real archive but for at most four adjacent
// bytes: every chunk is as long and as complete as the real one's, so that only a check of the
// fields can tell them from it. The library's loader crashes on some of them, so none is loaded.
TEST(BadArchives, WithADamagedFieldDifferFromTheRealOneInOneFieldOnly)
{
    const std::vector<unsigned char> real = archive_contents(VORN_ARCHIVE_FILE, PASSWORD);
    ASSERT_FALSE(real.empty());
    for (const char *name : {"font-without-ranges", "font-range-reversed", "intro-unknown-depth",
                             "font-glyphs-past-chunk", "intro-pixels-past-chunk"}) {
        const std::vector<unsigned char> damaged =
            archive_contents((std::string(VORN_BAD_ARCHIVE_DIR) + "/" + name + ".dat").c_str(),
                             PASSWORD);
        ASSERT_EQ(damaged.size(), real.size()) << name;
        size_t first = real.size(), last = 0;
        for (size_t i = 0; i < real.size(); i++)
            if (damaged[i] != real[i]) {
                first = std::min(first, i);
                last = i;
            }
        ASSERT_LT(first, real.size()) << name << " is the real archive";
        EXPECT_LT(last - first, 4u) << name;
    }
}

} // namespace
