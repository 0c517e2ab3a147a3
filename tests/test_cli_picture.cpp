// The pictures of vorn-render compared with those that the program's own drawing code makes in
// this process from the same archive: read back pixel for pixel, and byte for byte against the
// file that the library's save_bmp writes, as the program's Export does.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_loader.h"
#include "files/bmp_writer.h"
#include "resources/archive.h"
#include "draw/tree_image.h"
#include "model/message.h"
#include "model/parser.h"
#include "model/tree_store.h"
#include "tests/test_cli_process.h"

namespace {

struct BitmapDeleter {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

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
    font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
    started = true;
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
    *os << '"' << c.text << "\" at " << c.depth << " bits";
}

class CliPicture : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override
    {
        start_library_with_archive();
        dir_ = make_folder();
    }
    void TearDown() override { remove_folder(dir_); }

    // The program's picture of text at depth, drawn here into tree_image.
    void render_here(const char *text, int depth)
    {
        set_color_depth(depth);
        set_message_hook(nullptr);
        std::vector<char> copy(text, text + strlen(text) + 1);
        ASSERT_EQ(validate_proposition(copy.data()), 0);
        ASSERT_EQ(render_tree_image(), 0);
    }

    std::string dir_;
};

TEST_P(CliPicture, MatchesTheProgramsPictureAndItsExport)
{
    const PictureCase &c = GetParam();
    const std::string written = dir_ + "/cli.bmp";
    const CliRun r = run_cli({"--depth", std::to_string(c.depth), "-o", written, c.text}, dir_);
    ASSERT_EQ(r.status, 0) << r.err;

    render_here(c.text, c.depth);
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
                      PictureCase{"(a|b)&(c|d)&(e|f)&(g|h)&long_name_here", 16, 900, 600}));

// The row writer against save_bmp on bitmaps of every row padding (widths 675 to 678 need 3, 0,
// 1 and 2 bytes) and of tiny sizes, filled with noise so that every colour channel's unpacking
// shows.
TEST(BmpRows, WritesTheBytesOfSaveBmp)
{
    start_library_with_archive();
    const std::string dir = make_folder();
    const int sizes[][2] = {{675, 3}, {676, 2}, {677, 2}, {678, 1}, {1, 1}, {2, 5}, {3, 1}, {5, 2}};
    unsigned seed = 12345;
    for (int depth : {16, 24}) {
        set_color_depth(depth);
        for (const auto &size : sizes) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " at " +
                         std::to_string(depth) + " bits");
            Bitmap bmp(create_bitmap(size[0], size[1]));
            for (int y = 0; y < bmp->h; ++y)
                for (int x = 0; x < bmp->w; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    putpixel(bmp.get(), x, y, makecol(seed >> 24, (seed >> 16) & 0xFF, seed >> 8 & 0xFF));
                }
            FILE *rows = fopen((dir + "/rows.bmp").c_str(), "wb");
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(write_bmp_rows(rows, bmp.get()), 0);
            ASSERT_EQ(fclose(rows), 0);
            ASSERT_EQ(save_bmp((dir + "/library.bmp").c_str(), bmp.get(), nullptr), 0);
            EXPECT_TRUE(read_file(dir + "/rows.bmp") == read_file(dir + "/library.bmp"));
        }
    }
    remove_folder(dir);
}

} // namespace
