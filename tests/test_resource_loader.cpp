// The archive loader in this process: the check, the objects made, each damaged archive refused.
#include "resources/resource_loader.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "tests/archive_contents.h"

namespace {

using Bytes = std::vector<unsigned char>;

class Library : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_uformat(U_ASCII);
        set_color_depth(16);
    }
};
const auto *const library = ::testing::AddGlobalTestEnvironment(new Library);

// The real archive's contents, as the packfile layer gives them with the password.
const Bytes &real_contents()
{
    static const Bytes bytes = archive_contents(VORN_ARCHIVE_FILE, VORN_ARCHIVE_PASSWORD);
    return bytes;
}

bool well_formed(const Bytes &bytes)
{
    return archive_is_well_formed(bytes.data(), bytes.size()) == 1;
}

uint32_t field(const Bytes &bytes, size_t at, int n)
{
    uint32_t value = 0;
    for (int i = 0; i < n; i++)
        value = value << 8 | bytes.at(at + i);
    return value;
}

void set_field(Bytes &bytes, size_t at, int n, uint32_t value)
{
    for (int i = n - 1; i >= 0; i--, value >>= 8)
        bytes.at(at + i) = static_cast<unsigned char>(value);
}

// Where the header (the kind) of the object at index begins in bytes; its data follows 12 bytes
// later. Properties are skipped.
size_t object_header(const Bytes &bytes, int index)
{
    size_t at = 8;
    for (int objects = 0;; at += 12 + field(bytes, at + 8, 4)) {
        if (field(bytes, at, 4) != static_cast<uint32_t>(DAT_PROPERTY) && objects++ == index)
            return at;
    }
}

size_t object_data(const Bytes &bytes, int index)
{
    return object_header(bytes, index) + 12;
}

// A case's description as a test name: letters and digits kept, everything else '_'.
std::string case_name(const char *what)
{
    std::string name;
    for (const char *c = what; *c; c++)
        name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// ---- The real archive -------------------------------------------------------------------------

TEST(RealArchive, IsWellFormedAndLoadsUsableAtBothScreenDepths)
{
    ASSERT_FALSE(real_contents().empty()) << "cannot read " VORN_ARCHIVE_FILE;
    EXPECT_TRUE(well_formed(real_contents()));
    packfile_password(VORN_ARCHIVE_PASSWORD);
    for (int depth : {16, 24}) {
        set_color_depth(depth);
        for (const char *path : {VORN_ARCHIVE_FILE, VORN_TEST_ARCHIVE_FILE}) {
            DATAFILE *archive = load_checked_archive(path);
            ASSERT_NE(archive, nullptr) << path << " at " << depth << " bits";
            EXPECT_TRUE(archive_is_usable(archive));
            EXPECT_EQ(bitmap_color_depth(static_cast<BITMAP *>(archive[RES_INTRO_PICTURE].dat)),
                      depth);
            unload_datafile(archive);
        }
    }
    packfile_password(nullptr);
    set_color_depth(16);
}

// A font of two glyphs grabbed from a grid with two colours of ink: a colour font.
FONT *colour_font()
{
    BITMAP *grid = create_bitmap_ex(8, 7, 6);
    clear_to_color(grid, 255);
    rectfill(grid, 1, 1, 2, 4, 1);
    rectfill(grid, 4, 1, 5, 4, 2);
    FONT *made = grab_font_from_bitmap(grid);
    destroy_bitmap(grid);
    return made;
}

// The tree picture is drawn from the fonts' glyph bits: an archive with a colour font at either
// font's place is passed over as a damaged one is.
TEST(RealArchive, IsNotUsableWithAFontThatIsNotMono)
{
    packfile_password(VORN_ARCHIVE_PASSWORD);
    DATAFILE *archive = load_checked_archive(VORN_ARCHIVE_FILE);
    packfile_password(nullptr);
    ASSERT_NE(archive, nullptr);
    FONT *colour = colour_font();
    ASSERT_NE(colour, nullptr);
    ASSERT_FALSE(is_mono_font(colour));
    for (int index : {RES_FONT, RES_SYMBOL_FONT}) {
        void *mono = archive[index].dat;
        archive[index].dat = colour;
        EXPECT_FALSE(archive_is_usable(archive)) << "a colour font at " << index;
        archive[index].dat = mono;
    }
    EXPECT_TRUE(archive_is_usable(archive));
    destroy_font(colour);
    unload_datafile(archive);
}

std::string text_pixels(FONT *f, int code)
{
    const char text[2] = {static_cast<char>(code), '\0'};
    int w = text_length(f, text);
    BITMAP *bmp = create_bitmap(w > 0 ? w : 1, text_height(f));
    clear_to_color(bmp, 0);
    textout_ex(bmp, f, text, 0, 0, 1, -1);
    std::string pixels = std::to_string(w) + ":";
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            pixels += getpixel(bmp, x, y) ? '#' : '.';
    destroy_bitmap(bmp);
    return pixels;
}

bool same_pixels(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b))
        return false;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

// The objects made from the checked bytes are those that the library's own loader makes from
// the file: kinds, sizes, names, every pixel of the bitmaps and every glyph of the fonts.
TEST(RealArchive, LoadsTheObjectsThatLoadDatafileMakesOfTheFile)
{
    packfile_password(VORN_ARCHIVE_PASSWORD);
    DATAFILE *expected = load_datafile(VORN_ARCHIVE_FILE);
    packfile_password(nullptr);
    ASSERT_NE(expected, nullptr);
    DATAFILE *loaded = load_archive_bytes(real_contents().data(), real_contents().size());
    ASSERT_NE(loaded, nullptr);
    int i = 0;
    for (; expected[i].type != DAT_END; i++) {
        ASSERT_EQ(loaded[i].type, expected[i].type) << "object " << i;
        EXPECT_EQ(loaded[i].size, expected[i].size) << "object " << i;
        EXPECT_STREQ(get_datafile_property(&loaded[i], DAT_NAME),
                     get_datafile_property(&expected[i], DAT_NAME));
        if (expected[i].type == DAT_BITMAP) {
            EXPECT_TRUE(same_pixels(static_cast<BITMAP *>(loaded[i].dat),
                                    static_cast<BITMAP *>(expected[i].dat)))
                << "object " << i;
        } else {
            FONT *a = static_cast<FONT *>(loaded[i].dat);
            FONT *b = static_cast<FONT *>(expected[i].dat);
            EXPECT_EQ(text_height(a), text_height(b));
            for (int code = 1; code < 256; code++)
                EXPECT_EQ(text_pixels(a, code), text_pixels(b, code))
                    << "object " << i << ", code " << code;
        }
    }
    EXPECT_EQ(loaded[i].type, DAT_END);
    unload_datafile(loaded);
    unload_datafile(expected);
}

// ---- Damaged archives -------------------------------------------------------------------------

// Every damaged archive that the build writes: cut, of another password, of the wrong objects,
// and with one header field damaged and every chunk complete, on which the library's loader
// crashes or reads past a chunk.
TEST(DamagedArchives, AreRefusedWithoutACrash)
{
    packfile_password(VORN_ARCHIVE_PASSWORD);
    for (const char *name :
         {"truncated", "truncated-early", "wrong-password", "four-objects", "bitmap-first",
          "font-without-ranges", "font-range-reversed", "intro-unknown-depth",
          "font-glyphs-past-chunk", "intro-pixels-past-chunk"}) {
        const std::string path = std::string(VORN_BAD_ARCHIVE_DIR) + "/" + name + ".dat";
        ASSERT_TRUE(exists(path.c_str())) << path;
        DATAFILE *archive = load_checked_archive(path.c_str());
        EXPECT_EQ(archive, nullptr) << name;
        if (archive != nullptr)
            unload_datafile(archive);
    }
    EXPECT_EQ(load_checked_archive(VORN_BAD_ARCHIVE_DIR "/no-such-archive.dat"), nullptr);
    packfile_password(nullptr);
}

// Whatever the length at which the contents end, the check refuses them: inside a header, a
// property, a glyph or the intro picture's pixels. Only the whole is well formed.
TEST(DamagedContents, EveryCutIsRefused)
{
    const Bytes &whole = real_contents();
    const size_t intro_pixels = object_data(whole, RES_INTRO_PICTURE) + 6;
    for (size_t keep = 0; keep < whole.size();
         keep += keep < intro_pixels ? 1 : (whole.size() - intro_pixels) / 97) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(keep));
        ASSERT_FALSE(well_formed(cut)) << "cut after " << keep << " bytes";
        ASSERT_EQ(load_archive_bytes(cut.data(), cut.size()), nullptr);
    }
    Bytes one_short(whole.begin(), whole.end() - 1);
    EXPECT_FALSE(well_formed(one_short));
}

struct FieldDamage {
    const char *what;
    int object;     // -1: the archive's own header
    size_t offset;  // from the object's header (its kind), or from the start of the contents
    int bytes;
    uint32_t value; // set, or added when add is true
    bool add;
};

void PrintTo(const FieldDamage &d, std::ostream *os)
{
    *os << d.what;
}

class DamagedField : public ::testing::TestWithParam<FieldDamage> {};

// Offsets: an object's kind at 0, its data size at 8, its data from 12; a font's range count at
// 12 + 2, its first range's depth at 12 + 4, first character at 12 + 5, last at 12 + 9; a
// bitmap's depth at 12, width at 12 + 2, height at 12 + 4.
TEST_P(DamagedField, IsRefused)
{
    const FieldDamage &d = GetParam();
    Bytes bytes = real_contents();
    size_t at = (d.object < 0 ? 0 : object_header(bytes, d.object)) + d.offset;
    set_field(bytes, at, d.bytes, d.add ? field(bytes, at, d.bytes) + d.value : d.value);
    EXPECT_FALSE(well_formed(bytes));
    EXPECT_EQ(load_archive_bytes(bytes.data(), bytes.size()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedField,
    ::testing::Values(
        FieldDamage{"another datafile magic", -1, 0, 4, DAT_ID('A', 'L', 'L', '!'), false},
        FieldDamage{"one object more than there are", -1, 4, 4, 1, true},
        FieldDamage{"an object count near 2^32", -1, 4, 4, 0xFFFFFFF0u, false},
        FieldDamage{"a name longer than the archive", -1, 16, 4, 0x00FFFFFFu, false},
        FieldDamage{"a name of negative size", -1, 16, 4, 0x80000000u, false},
        FieldDamage{"a property of the kind that ends a list", -1, 12, 4, 0xFFFFFFFFu, false},
        FieldDamage{"an object of another kind", RES_FONT, 0, 4, DAT_ID('S', 'A', 'M', 'P'), false},
        FieldDamage{"a chunk compressed on its own", RES_FONT, 8, 4, 0x80000000u, true},
        FieldDamage{"a chunk longer than the archive", RES_INTRO_PICTURE, 8, 4, 100, true},
        FieldDamage{"a font of the obsolete fixed format", RES_FONT, 12, 2, 8, false},
        FieldDamage{"a font of the obsolete proportional format", RES_FONT, 12, 2, 0xFFFF, false},
        FieldDamage{"a font without ranges", RES_FONT, 14, 2, 0, false},
        FieldDamage{"a second range that is not there", RES_SYMBOL_FONT, 14, 2, 1, true},
        FieldDamage{"a range of an unknown depth", RES_FONT, 16, 1, 7, false},
        FieldDamage{"a colour range over mono glyphs", RES_FONT, 16, 1, 8, false},
        FieldDamage{"a range that ends before it begins", RES_FONT, 21, 4, 0x1F, false},
        FieldDamage{"a range beyond the last character", RES_FONT, 21, 4, 0x110000, false},
        FieldDamage{"one glyph more than the chunk holds", RES_SYMBOL_FONT, 21, 4, 1, true},
        FieldDamage{"a glyph wider than the chunk", RES_FONT, 25, 2, 0xFFFF, false},
        FieldDamage{"a bitmap of an unknown depth", RES_ARROW_CURSOR, 12, 2, 7, false},
        FieldDamage{"a bitmap of the obsolete planar depth", RES_PAN_CURSOR, 12, 2, 4, false},
        FieldDamage{"a bitmap without columns", RES_ARROW_CURSOR, 14, 2, 0, false},
        FieldDamage{"a bitmap without rows", RES_PAN_CURSOR, 16, 2, 0, false},
        FieldDamage{"one row more than the chunk holds", RES_INTRO_PICTURE, 16, 2, 1, true},
        FieldDamage{"alpha bytes the chunk does not hold", RES_INTRO_PICTURE, 12, 2, 0xFFE0,
                    false}),
    [](const ::testing::TestParamInfo<FieldDamage> &param) { return case_name(param.param.what); });

// ---- Archives made here -----------------------------------------------------------------------

// Contents put together field by field, for what the real archive does not hold.
struct Builder {
    Bytes bytes;
    Builder &u8(uint32_t v) { return put(v, 1); }
    Builder &u16(uint32_t v) { return put(v, 2); }
    Builder &u32(uint32_t v) { return put(v, 4); }
    Builder &fill(size_t n, unsigned char v)
    {
        bytes.insert(bytes.end(), n, v);
        return *this;
    }
    Builder &put(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; i--)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Builder &property(uint32_t kind, const std::string &text)
    {
        u32(DAT_PROPERTY).u32(kind).u32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Builder &chunk(uint32_t kind, const Bytes &data)
    {
        u32(kind).u32(static_cast<uint32_t>(data.size())).u32(static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
};

Bytes header(uint32_t count)
{
    return Builder().u32(DAT_MAGIC).u32(count).bytes;
}

Bytes with(Bytes head, const Builder &tail)
{
    head.insert(head.end(), tail.bytes.begin(), tail.bytes.end());
    return head;
}

// A range of glyphs of one size: mono (depth 1 or 255) or colour bitmaps of depth 8 or 16.
Builder &range(Builder &b, uint32_t depth, uint32_t first, uint32_t last, int w, int h)
{
    b.u8(depth).u32(first).u32(last);
    size_t pixels = depth == 1 || depth == 255 ? static_cast<size_t>((w + 7) / 8 * h)
                               : static_cast<size_t>(w * h * (depth == 16 ? 2 : 1));
    for (uint32_t ch = first; ch <= last; ch++)
        b.u16(w).u16(h).fill(pixels, 0xA5);
    return b;
}

Bytes bitmap(int bits, int w, int h, int pixel_bytes)
{
    Builder b;
    b.u16(static_cast<uint16_t>(bits)).u16(w).u16(h);
    return b.fill(static_cast<size_t>(w * h * pixel_bytes), 0x5A).bytes;
}

struct Built {
    const char *what;
    Bytes bytes;
    bool well_formed;
};

void PrintTo(const Built &b, std::ostream *os)
{
    *os << b.what;
}

Bytes font_of(void (*ranges)(Builder &), int count)
{
    Builder font;
    font.u16(0).u16(count);
    ranges(font);
    return font.bytes;
}

// A font of one range of glyphs of one size.
Bytes font_of(uint32_t depth, uint32_t first, uint32_t last, int w, int h)
{
    Builder font;
    font.u16(0).u16(1);
    return range(font, depth, first, last, w, h).bytes;
}

Bytes archive_of(uint32_t kind, const Bytes &data)
{
    return with(header(1), Builder().chunk(kind, data));
}

std::vector<Built> built_archives()
{
    Bytes mono_two_ranges = font_of(
        [](Builder &b) {
            range(b, 1, 'a', 'c', 5, 9);
            range(b, 255, 0xD8, 0xDA, 12, 9);
        },
        2);
    Bytes mono_then_colour = font_of(
        [](Builder &b) {
            range(b, 1, 'a', 'c', 5, 9);
            range(b, 8, 'A', 'B', 5, 9);
        },
        2);
    Bytes colour_then_mono = font_of(
        [](Builder &b) {
            range(b, 8, 'A', 'B', 5, 9);
            range(b, 1, 'a', 'c', 5, 9);
        },
        2);
    Bytes one_pixel_short = bitmap(32, 4, 4, 3);
    one_pixel_short.resize(one_pixel_short.size() - 3);
    Bytes named = with(header(1), Builder()
                                      .property(DAT_NAME, "SYMB")
                                      .property(DAT_ID('N', 'O', 'T', 'E'), "")
                                      .chunk(DAT_FONT, mono_two_ranges));
    return {
        {"two mono ranges", archive_of(DAT_FONT, mono_two_ranges), true},
        {"an 8-bit colour font", archive_of(DAT_FONT, font_of(8, 'A', 'Z', 6, 7)), true},
        {"a 16-bit colour font", archive_of(DAT_FONT, font_of(16, 'A', 'B', 3, 3)), true},
        {"mono glyphs of no pixels", archive_of(DAT_FONT, font_of(1, ' ', ' ', 0, 0)), true},
        {"mono glyphs of columns without rows", archive_of(DAT_FONT, font_of(1, ' ', '!', 7, 0)),
         true},
        {"a mono glyph as tall as a short holds",
         archive_of(DAT_FONT, font_of(1, 'i', 'i', 1, 0x7FFF)), true},
        {"a mono glyph of rows without columns", archive_of(DAT_FONT, font_of(1, 'i', 'i', 0, 5)),
         false},
        {"a mono glyph taller than a short holds",
         archive_of(DAT_FONT, font_of(1, 'i', 'i', 1, 0x8000)), false},
        {"a mono glyph wider than a short holds",
         archive_of(DAT_FONT, font_of(1, 'i', 'i', 0x8000, 1)), false},
        {"a mono range after a colour one", archive_of(DAT_FONT, colour_then_mono), false},
        {"a colour range after a mono one", archive_of(DAT_FONT, mono_then_colour), false},
        {"a colour glyph of no columns", archive_of(DAT_FONT, font_of(8, 'A', 'A', 0, 4)), false},
        {"properties before a font", named, true},
        {"bytes after the last object",
         with(header(1), Builder().chunk(DAT_BITMAP, bitmap(8, 3, 2, 1)).fill(5, 0)), true},
        {"a property after the last object",
         with(header(1),
              Builder().chunk(DAT_BITMAP, bitmap(16, 3, 2, 2)).property(DAT_NAME, "x")),
         true},
        {"no objects", header(0), true},
        {"a 15-bit bitmap", archive_of(DAT_BITMAP, bitmap(15, 2, 9, 2)), true},
        {"a 32-bit bitmap of three bytes a pixel", archive_of(DAT_BITMAP, bitmap(32, 4, 4, 3)),
         true},
        {"a 32-bit bitmap with alpha, four bytes a pixel",
         archive_of(DAT_BITMAP, bitmap(-32, 4, 4, 4)), true},
        {"a 24-bit bitmap with alpha", archive_of(DAT_BITMAP, bitmap(-24, 4, 4, 4)), false},
        {"a 32-bit bitmap one pixel short", archive_of(DAT_BITMAP, one_pixel_short), false},
        {"a nested datafile", archive_of(DAT_FILE, header(0)), false},
    };
}

class BuiltArchive : public ::testing::TestWithParam<Built> {};

// What is well formed loads, at both screen depths, and its fonts draw every byte; what is not,
// does not load.
TEST_P(BuiltArchive, LoadsExactlyWhenWellFormed)
{
    const Built &b = GetParam();
    ASSERT_EQ(well_formed(b.bytes), b.well_formed);
    for (int depth : {16, 24}) {
        set_color_depth(depth);
        DATAFILE *archive = load_archive_bytes(b.bytes.data(), b.bytes.size());
        ASSERT_EQ(archive != nullptr, b.well_formed) << depth << " bits";
        if (archive == nullptr)
            continue;
        BITMAP *canvas = create_bitmap(64, 32);
        for (int i = 0; archive[i].type != DAT_END; i++) {
            if (archive[i].type == DAT_FONT)
                for (int code = 1; code < 256; code++)
                    text_pixels(static_cast<FONT *>(archive[i].dat), code);
            else
                blit(static_cast<BITMAP *>(archive[i].dat), canvas, 0, 0, 0, 0, 64, 32);
        }
        destroy_bitmap(canvas);
        unload_datafile(archive);
    }
    set_color_depth(16);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, BuiltArchive, ::testing::ValuesIn(built_archives()),
    [](const ::testing::TestParamInfo<Built> &param) { return case_name(param.param.what); });

// The properties before an object become its list, in their order, and the texts arrive whole.
TEST(BuiltArchive, GivesEachObjectThePropertiesBeforeIt)
{
    Bytes glyphs = font_of(1, 'a', 'a', 4, 4);
    Bytes bytes = with(header(2), Builder()
                                      .property(DAT_NAME, "FIRST")
                                      .chunk(DAT_FONT, glyphs)
                                      .property(DAT_ID('N', 'O', 'T', 'E'), "ok")
                                      .property(DAT_NAME, "SECOND")
                                      .chunk(DAT_BITMAP, bitmap(8, 1, 1, 1)));
    DATAFILE *archive = load_archive_bytes(bytes.data(), bytes.size());
    ASSERT_NE(archive, nullptr);
    EXPECT_STREQ(get_datafile_property(&archive[0], DAT_NAME), "FIRST");
    EXPECT_STREQ(get_datafile_property(&archive[0], DAT_ID('N', 'O', 'T', 'E')), "");
    EXPECT_STREQ(get_datafile_property(&archive[1], DAT_NAME), "SECOND");
    EXPECT_STREQ(get_datafile_property(&archive[1], DAT_ID('N', 'O', 'T', 'E')), "ok");
    EXPECT_EQ(archive[2].type, DAT_END);
    unload_datafile(archive);
}

// ---- The loader of start-up ------------------------------------------------------------------

// The bytes that a packfile opened for writing in folder leaves there for "abc": the text itself
// when no password is set, scrambled by one that is.
std::string packfile_written(const std::string &folder)
{
    const std::string path = folder + "/written";
    PACKFILE *f = pack_fopen(path.c_str(), F_WRITE);
    if (f == nullptr)
        return "not opened";
    pack_fputs("abc", f);
    pack_fclose(f);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's loader sets the password for the archive and clears it again, found or not, so
// that no file written later is scrambled with it.
TEST(StartUpLoader, FindsVornDatInTheWorkingFolderAndClearsThePassword)
{
    char folder[] = "/tmp/vorn-loader-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char *previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder), 0);

    EXPECT_EQ(load_resource_archive(VORN_ARCHIVE_PASSWORD), nullptr) << "no archive here";
    EXPECT_EQ(packfile_written(folder), "abc");

    std::ifstream source(VORN_ARCHIVE_FILE, std::ios::binary);
    std::ofstream(std::string(folder) + "/Vorn.dat", std::ios::binary) << source.rdbuf();
    DATAFILE *archive = load_resource_archive(VORN_ARCHIVE_PASSWORD);
    EXPECT_NE(archive, nullptr);
    EXPECT_EQ(packfile_written(folder), "abc");
    if (archive != nullptr)
        unload_datafile(archive);

    EXPECT_EQ(chdir(previous), 0);
    free(previous);
    remove((std::string(folder) + "/Vorn.dat").c_str());
    remove((std::string(folder) + "/written").c_str());
    rmdir(folder);
}

} // namespace
