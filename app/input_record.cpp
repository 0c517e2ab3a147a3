// The record that the library's input callbacks fill and the main loop takes. The callbacks take
// no context, so this record is the one state they share with the loop, and the program's one
// writable global: the input thread writes it and the loop takes it, so every field is atomic.
#include "app/input_record.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>

#include "platform/system.h"

namespace {

struct InputRecord {
    // A left press not yet taken: PRESS_RECORDED with the pointer's x in the low and y in the
    // high 15 bits where it was pressed; 0 for none. One word, so that position and press are
    // taken together.
    std::atomic<uint32_t> left_press;
    // A fresh press of Escape not yet taken.
    std::atomic<uint8_t> escape_pressed;
    // Escape as the last key event left it: the library repeats a held key's press, and a
    // repeat is no fresh press. Only the input thread reads it.
    std::atomic<uint8_t> escape_down;
    // How many more times the dialogs are to see the left button held for a press that they
    // have not seen held (DIALOG_PRESS_POLLS), 0 once they have.
    std::atomic<uint8_t> dialog_press_polls;
};

} // namespace

static InputRecord input_record;

enum : uint32_t { PRESS_RECORDED = 1u << 31, PRESS_COORDINATE_BITS = 15 };

// A dialog takes a click in two polls of the button: the one that finds the press, and its
// button's that tracks it until the release.
enum { DIALOG_PRESS_POLLS = 2 };

// The library calls these from its input thread on every mouse and key event, after it has
// updated mouse_x, mouse_y, mouse_b and key[].
static void record_mouse(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_DOWN) {
        input_record.left_press.store(PRESS_RECORDED |
                                      static_cast<uint32_t>(mouse_y) << PRESS_COORDINATE_BITS |
                                      static_cast<uint32_t>(mouse_x));
        input_record.dialog_press_polls.store(DIALOG_PRESS_POLLS);
    }
    signal_input();
}

// The buttons as the library's dialogs, alerts and file selector poll them: as they are, and
// the left one held for a press that began and ended between two polls (a short click while the
// machine is busy), so that it is still a click. A press seen held is the dialogs' own.
static int dialog_mouse_buttons()
{
    const int buttons = mouse_b;
    if (buttons & 1) {
        input_record.dialog_press_polls.store(0);
        return buttons;
    }
    uint8_t polls = input_record.dialog_press_polls.load();
    while (polls > 0 &&
           !input_record.dialog_press_polls.compare_exchange_weak(polls, polls - 1)) {
    }
    return polls > 0 ? buttons | 1 : buttons;
}

static void record_key(int scancode)
{
    if (scancode == KEY_ESC) {
        if (input_record.escape_down.exchange(1) == 0)
            input_record.escape_pressed.store(1);
    } else if (scancode == (KEY_ESC | 0x80)) {
        input_record.escape_down.store(0);
    }
    signal_input();
}

void start_recording_input()
{
    forget_recorded_input();
    mouse_callback = record_mouse;
    keyboard_lowlevel_callback = record_key;
    gui_mouse_b = dialog_mouse_buttons;
}

void forget_recorded_input()
{
    input_record.left_press.store(0);
    input_record.escape_pressed.store(0);
    input_record.dialog_press_polls.store(0);
}

int take_left_press(int &x, int &y)
{
    const uint32_t press = input_record.left_press.exchange(0);
    if (press == 0)
        return 0;
    // The main loop's press: a dialog it opens does not take it again.
    input_record.dialog_press_polls.store(0);
    const uint32_t coordinate_mask = (1u << PRESS_COORDINATE_BITS) - 1;
    x = static_cast<int>(press & coordinate_mask);
    y = static_cast<int>(press >> PRESS_COORDINATE_BITS & coordinate_mask);
    return 1;
}

int take_escape_press()
{
    return input_record.escape_pressed.exchange(0);
}
