// The BMP file written in bands: save_bmp's bytes at both depths; a failure leaves nothing.
#include "writers/bmp_writer.h"
#include "writers/picture_document.h"
#include "files/picture_file.h"

#include <dirent.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "tests/draw_fixture.h"
#include "tests/failing_allocation.h"
#include "tests/outcome_text.h"
#include "tests/scratch_folder.h"

namespace {

std::string read_all(FILE *file)
{
    std::string data;
    rewind(file);
    char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0)
        data.append(block, n);
    return data;
}

class PictureFileTest : public InScratchFolder<DrawTest> {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        // Files are written plain, never with the archive's password.
        packfile_password(nullptr);
    }
    void TearDown() override
    {
        stop_failing_allocations();
        InScratchFolder::TearDown();
    }

    // What writing picture to file through bands made for it at depth gives.
    static Outcome write_bmp(FILE *file, const TreePicture &picture, int depth)
    {
        BmpBands bands;
        const Outcome made = make_bmp_bands(bands, picture, depth);
        return made.failed() ? made : write_bmp_bands(file, bands, picture, test_glyphs());
    }

    // The whole BMP of picture at path, as the program's Export and vorn-render write it: the
    // bands first, then the file through the safe replacement.
    static Outcome export_bmp(const std::string &path, const TreePicture &picture, int depth)
    {
        PictureDocument document;
        Outcome result = picture_document(
            FORMAT_BMP, picture, {"", BACKGROUND_WHITE, depth, 1, &test_glyphs(), nullptr},
            document);
        if (!result.failed())
            result = write_picture_stream(path.c_str(), document.size, write_picture_document,
                                          &document);
        return result;
    }

    // The bytes the BMP writer gives for the tree's picture.
    std::string banded()
    {
        FILE *file = tmpfile();
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(outcome_text(write_bmp(file, picture_of_tree(), GetParam())), "done");
        std::string data = read_all(file);
        fclose(file);
        return data;
    }

    // The bytes save_bmp writes for the whole picture drawn by hand.
    std::string saved_whole()
    {
        Bitmap whole = picture_by_hand(tree);
        const std::string path = dir_ + "/whole.bmp";
        EXPECT_EQ(save_bmp(path.c_str(), whole.get(), nullptr), 0);
        return read_file(path);
    }
};

TEST_P(PictureFileTest, BandsGiveTheBytesOfSaveBmpOfTheWholePicture)
{
    std::vector<std::string> propositions = {
        "a",
        "a & (b | !c)",
        "alfa|Beta & !gama | delta",
        std::string(20, '!') + "a", // 1,780 rows: more than one band
        "a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&r&s&t&u&v&w&x&y&z",
    };
    std::mt19937 random(7u);
    for (int k = 0; k < 3; ++k) {
        std::string text = "x0";
        for (int i = 1; i < 30 + 10 * k; ++i)
            text += (random() % 2 ? "|x" : "&!x") + std::to_string(random() % 40);
        propositions.push_back(text);
    }
    for (const std::string &text : propositions) {
        SCOPED_TRACE("proposition '" + text + "'");
        ASSERT_TRUE(validate(text.c_str()));
        const std::string written = banded();
        ASSERT_GT(written.size(), 54u);
        EXPECT_TRUE(written == saved_whole());
    }
}

// Widths 675 to 678 pad their rows with 3, 0, 1 and 2 bytes.
TEST_P(PictureFileTest, EveryRowPaddingIsWrittenAsSaveBmpWritesIt)
{
    for (int max_x : {575, 576, 577, 578}) {
        SCOPED_TRACE("max_x " + std::to_string(max_x));
        load_tree({{OP_AND, -1, 1, 2, static_cast<uint16_t>(max_x / 2), 0},
                   {1, 0, 0, 0, 0, 80},
                   {2, 0, 0, 0, static_cast<uint16_t>(max_x), 80}},
                  {"a", "beta"}, max_x, 80);
        EXPECT_TRUE(banded() == saved_whole());
    }
}

// Each allocation of the bands is made to fail in turn, until the export succeeds.
TEST_P(PictureFileTest, ABandThatCannotBeMadeLeavesTheTargetAsItWas)
{
    ASSERT_TRUE(validate("a & b"));
    const std::string path = dir_ + "/tree.bmp";
    const TreePicture picture = picture_of_tree();
    ASSERT_EQ(outcome_text(export_bmp(path, picture, GetParam())), "done");
    const std::string before = read_file(path);

    ASSERT_TRUE(validate("a & (b | c)"));
    const TreePicture other = picture_of_tree();
    const std::string new_path = dir_ + "/new.bmp";
    int failed = 0;
    for (;; ++failed) {
        SCOPED_TRACE("allocation " + std::to_string(failed) + " failing");
        fail_allocation_after(failed);
        BmpBands bands;
        const Outcome made = make_bmp_bands(bands, other, GetParam());
        if (!stop_failing_allocations()) {
            ASSERT_EQ(outcome_text(made), "done");
            break;
        }
        EXPECT_EQ(outcome_text(made), "no memory");
        fail_allocation_after(failed);
        EXPECT_EQ(outcome_text(export_bmp(path, other, GetParam())), "no memory");
        fail_allocation_after(failed);
        EXPECT_EQ(outcome_text(export_bmp(new_path, picture, GetParam())), "no memory");
        stop_failing_allocations();
        EXPECT_TRUE(read_file(path) == before);
        EXPECT_EQ(folder_entries(dir_), std::vector<std::string>{"tree.bmp"})
            << "nothing half-written";
    }
    EXPECT_GT(failed, 0) << "the bands took no memory";
    ASSERT_EQ(outcome_text(export_bmp(path, other, GetParam())), "done");
    EXPECT_FALSE(read_file(path) == before);
}

TEST_P(PictureFileTest, AWriteThatFailsIsReported)
{
    ASSERT_TRUE(validate("a & (b | !c)"));
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // The write fails once the stream's buffer is flushed into the device: the system's reason.
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(outcome_text(write_bmp(full, picture_of_tree(), GetParam())),
              "cannot write: No space left on device");
    fclose(full);
    FILE *file = tmpfile();
    EXPECT_EQ(outcome_text(write_bmp(file, picture_of_tree(), 32)), "unsupported");
    fclose(file);
}

INSTANTIATE_AT_BOTH_DEPTHS(PictureFileTest);

} // namespace
