// The input record as the library's input thread fills it and the dialogs poll it: a left press
// that began and ended between two of a dialog's polls is still held for the two polls in which
// a dialog takes a click; a press seen held, or taken by the main loop, is not seen again.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/input_record.h"

namespace {

// What the dialogs' poll of the buttons gives, count times in a row.
std::vector<int> dialog_polls(int count)
{
    std::vector<int> polls;
    for (int i = 0; i < count; ++i)
        polls.push_back(gui_mouse_b());
    return polls;
}

// The library's input thread reporting a left press, the button already up again when polled.
void short_click()
{
    mouse_b = 1;
    mouse_callback(MOUSE_FLAG_LEFT_DOWN);
    mouse_b = 0;
    mouse_callback(MOUSE_FLAG_LEFT_UP);
}

class InputRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        mouse_b = 0;
        start_recording_input();
    }
};

TEST_F(InputRecord, AClickBetweenTwoDialogPollsIsHeldForTheTwoPollsOfAClick)
{
    EXPECT_EQ(dialog_polls(2), (std::vector<int>{0, 0}));
    short_click();
    EXPECT_EQ(dialog_polls(4), (std::vector<int>{1, 1, 0, 0}));
    // Another short click is another click.
    short_click();
    EXPECT_EQ(dialog_polls(3), (std::vector<int>{1, 1, 0}));
}

TEST_F(InputRecord, APressThatADialogSawHeldIsNotSeenAgainAfterItsRelease)
{
    mouse_b = 1;
    mouse_callback(MOUSE_FLAG_LEFT_DOWN);
    EXPECT_EQ(dialog_polls(2), (std::vector<int>{1, 1}));
    mouse_b = 0;
    mouse_callback(MOUSE_FLAG_LEFT_UP);
    EXPECT_EQ(dialog_polls(2), (std::vector<int>{0, 0}));
}

TEST_F(InputRecord, APressThatTheMainLoopTookOrThatADialogEndedIsNotADialogsClick)
{
    short_click();
    int x = 0, y = 0;
    EXPECT_EQ(take_left_press(x, y), 1);
    EXPECT_EQ(dialog_polls(2), (std::vector<int>{0, 0}));
    short_click();
    forget_recorded_input();
    EXPECT_EQ(dialog_polls(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(take_left_press(x, y), 0);
}

} // namespace
