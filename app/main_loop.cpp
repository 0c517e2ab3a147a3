// The main screen loop: composes the frame, dispatches clicks (also one made and ended between
// two passes), pans, rests, and ends on request.
#include "app/main_loop.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "app/bevel_box.h"
#include "app/button_panel.h"
#include "app/commands.h"
#include "app/ids.h"
#include "app/screen.h"
#include "platform/system.h"
#include "raster/raster.h"
#include "resources/archive.h"
#include "resources/font_glyphs.h"
#include "words/words.h"

enum {
    PANEL_X = PAGE_AREA_WIDTH, // the panel stands right of the page area
    PANEL_WIDTH = 125,
    BUTTON_X = 685,
    BUTTON_WIDTH = 105,
    BUTTON_HEIGHT = 20,
    BUTTON_STEP = 25,
    BOTTOM_GROUP_Y = 570, // the bottom group stacks upward from here
    TOP_GROUP_Y = 10,     // the top group stacks downward from here
    PAN_CURSOR_FOCUS = 12,
    ARROW_CURSOR_FOCUS = 2,
    IDLE_WAIT_MS = 10, // the longest rest: the library looks for new input every 10 ms
    DIALOG_FLUSH_MS = 20, // how often the screen is flushed while a dialog is open
};

enum PanelGroup { BOTTOM_GROUP, TOP_GROUP };

struct PanelEntry {
    const char *label;
    int id;
    PanelGroup group;
};

// The side panel's buttons in the order they are added; each group is stacked in this order.
static const PanelEntry PANEL[] = {
    {BUTTON_QUIT, CMD_QUIT, BOTTOM_GROUP},     {BUTTON_INFO, CMD_INFO, BOTTOM_GROUP},
    {BUTTON_EXPORT, CMD_EXPORT, BOTTOM_GROUP}, {BUTTON_SAVE, CMD_SAVE, BOTTOM_GROUP},
    {BUTTON_LOAD, CMD_LOAD, BOTTOM_GROUP},     {BUTTON_EDIT, CMD_EDIT, BOTTOM_GROUP},
    {BUTTON_INTRO, PAGE_INTRO, TOP_GROUP},     {BUTTON_TREE, PAGE_TREE, TOP_GROUP},
};

static BITMAP *archive_bitmap(int index)
{
    return static_cast<BITMAP *>(resource_archive[index].dat);
}

static void init_view_state(ViewState &view)
{
    view = ViewState{};
    strcpy(view.document_path, "Vorn");
    view.dirty = 1;
    view.page = PAGE_INTRO;
    view.panning = 0;
}

static void build_panel(ButtonPanel &panel)
{
    clear_buttons(panel);
    int bottom_y = BOTTOM_GROUP_Y;
    int top_y = TOP_GROUP_Y;
    for (const PanelEntry &entry : PANEL) {
        int y;
        if (entry.group == BOTTOM_GROUP) {
            y = bottom_y;
            bottom_y -= BUTTON_STEP;
        } else {
            y = top_y;
            top_y += BUTTON_STEP;
        }
        add_button(panel, BUTTON_X, y, BUTTON_WIDTH, BUTTON_HEIGHT, entry.label, entry.id);
    }
    draw_buttons(panel, back_buffer);
    press_button(panel, back_buffer, PAGE_INTRO);
}

// What the library's input thread saw between two passes of the loop, so that a press that
// begins and ends within one rest (a short click or key tap on a loaded machine) is still
// handled. The library's input callbacks take no context: this record is the one state they
// share with the loop. The input thread writes it and the loop takes it, so every field is
// atomic; a dialog handles its own input and the record is cleared when one returns.
struct InputRecord {
    // A left press not yet handled: PRESS_RECORDED with the pointer's x in the low and y in the
    // high 15 bits where it was pressed; 0 for none. One word, so that position and press are
    // taken together.
    std::atomic<uint32_t> left_press;
    // A fresh press of Escape not yet handled.
    std::atomic<uint8_t> escape_pressed;
    // Escape as the last key event left it: the library repeats a held key's press, and a
    // repeat is no fresh press. Only the input thread reads it.
    std::atomic<uint8_t> escape_down;
};

static InputRecord input_record;

enum : uint32_t { PRESS_RECORDED = 1u << 31, PRESS_COORDINATE_BITS = 15 };

// The library calls these from its input thread on every mouse and key event, after it has
// updated mouse_x, mouse_y, mouse_b and key[]; each also ends the loop's rest at once.
static void record_mouse(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        input_record.left_press.store(PRESS_RECORDED |
                                      static_cast<uint32_t>(mouse_y) << PRESS_COORDINATE_BITS |
                                      static_cast<uint32_t>(mouse_x));
    signal_input();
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

// A dialog took the input made while it was open, the press that closed it included.
static void forget_recorded_input()
{
    input_record.left_press.store(0);
    input_record.escape_pressed.store(0);
}

void start_main_loop(ViewState &view)
{
    init_view_state(view);
    forget_recorded_input();
    mouse_callback = record_mouse;
    keyboard_lowlevel_callback = record_key;
    FONT *text_font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
    // The archive's fonts are mono (start-up took no other archive): only memory can fail.
    if (convert_font_glyphs(text_font, view.text_font) != 0 ||
        convert_font_glyphs(static_cast<FONT *>(resource_archive[RES_SYMBOL_FONT].dat),
                            view.symbol_font) != 0)
        shut_down(NO_SCREEN_MEMORY);
    view.glyphs = {glyph_font_of(view.text_font), glyph_font_of(view.symbol_font)};
    view.panel.label_font = text_font;
    // The pages are drawn straight into the frame; the first pass composes the intro page.
    view.page_area = create_sub_bitmap(back_buffer, 0, 0, PAGE_AREA_WIDTH, PAGE_AREA_HEIGHT);
    if (view.page_area == nullptr)
        shut_down(NO_SCREEN_MEMORY);
    draw_bevel_box(back_buffer, PANEL_X, 0, PANEL_WIDTH, SCREEN_HEIGHT, BOX_FILLED_RAISED);
    build_panel(view.panel);
}

// The page covers the panel frame's left outline, which lies in the page area.
static void compose(ViewState &view)
{
    release_buttons(view.panel, back_buffer);
    press_button(view.panel, back_buffer, view.page);
    if (view.page == PAGE_INTRO)
        blit(archive_bitmap(RES_INTRO_PICTURE), view.page_area, 0, 0, 0, 0, PAGE_AREA_WIDTH,
             PAGE_AREA_HEIGHT);
    // The raster draws the tree page straight into the page area's rows of the frame.
    if (view.page == PAGE_TREE)
        draw_picture_window(bitmap_pixel_rows(view.page_area), view.picture, view.glyphs,
                            view.pan_x, view.pan_y);
    view.dirty = 0;
}

// The pointer's position is taken before the library draws it: a move made after that shows
// up as a difference on the next pass.
static void show_frame(ViewState &view)
{
    view.shown_mouse_x = mouse_x;
    view.shown_mouse_y = mouse_y;
    show_mouse(back_buffer);
    blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    show_mouse(nullptr);
    flush_screen_output();
    view.frame_due = 0;
}

static int pointer_moved(const ViewState &view)
{
    return mouse_x != view.shown_mouse_x || mouse_y != view.shown_mouse_y;
}

// While a button or a key is held the loop polls without a pause: a held button is dispatched
// on every pass and a pan follows every mickey.
static int input_held()
{
    if (mouse_b != 0)
        return 1;
    for (int k = 0; k < KEY_MAX; k++)
        if (key[k])
            return 1;
    return 0;
}

// The library's dialogs poll the input without ever waiting for messages, and under Wine what
// is drawn shows only once a thread waits for them: while a dialog is open, a timer of the
// library flushes the screen, else a box would stay unseen until the next mouse move.
static void before_dialog()
{
    install_int(flush_screen_output, DIALOG_FLUSH_MS);
}

// After a dialog: what it took is not handled again, and as a dialog closed with Escape returns
// while the key is still down, that press must not also end the program.
static void after_dialog(ViewState &view)
{
    remove_int(flush_screen_output);
    forget_recorded_input();
    view.escape_latched = key[KEY_ESC] ? 1 : 0;
}

static int clamp(int value, int high)
{
    if (value < 0)
        value = 0;
    if (value > high)
        value = high;
    return value;
}

void select_page(ViewState &view, int id)
{
    view.page = id;
    if (id == PAGE_TREE) {
        if (make_tree_picture(view.tree, glyph_text_measure(view.glyphs), view.picture) != 0) {
            before_dialog();
            report_tree_failure();
            after_dialog(view);
            view.page = PAGE_INTRO;
        } else {
            view.pan_x = 0;
            view.pan_max_x = view.picture.width - PAGE_AREA_WIDTH;
            if (view.pan_max_x < 0)
                view.pan_max_x = 0;
            view.pan_max_y = view.picture.height - PAGE_AREA_HEIGHT;
            if (view.pan_max_y < 0)
                view.pan_max_y = 0;
            view.pan_y = 0;
        }
    }
    view.dirty = 1;
}

// The command buttons and their handlers, each of which opens a dialog.
static const struct {
    int id;
    void (*run)(ViewState &);
} COMMANDS[] = {
    {CMD_INFO, command_info}, {CMD_EXPORT, command_export}, {CMD_SAVE, command_save},
    {CMD_LOAD, command_load}, {CMD_EDIT, command_edit},
};

static void run_command(ViewState &view, int id)
{
    for (const auto &command : COMMANDS) {
        if (command.id != id)
            continue;
        before_dialog();
        command.run(view);
        // The dialog left its traces on the screen; the next pass copies the frame over them.
        view.frame_due = 1;
        after_dialog(view);
    }
}

static void pan(ViewState &view)
{
    int active = (mouse_b & 2) && mouse_x <= PAGE_AREA_WIDTH - 1 && view.page == PAGE_TREE;
    if (active) {
        int dx, dy;
        if (!view.panning) {
            // Movement made before the pan started does not count.
            get_mouse_mickeys(&dx, &dy);
            position_mouse(PAN_CENTRE_X, PAN_CENTRE_Y);
            set_mouse_sprite(archive_bitmap(RES_PAN_CURSOR));
            set_mouse_sprite_focus(PAN_CURSOR_FOCUS, PAN_CURSOR_FOCUS);
            view.panning = 1;
            view.frame_due = 1;
        }
        get_mouse_mickeys(&dx, &dy);
        if (dx != 0 || dy != 0) {
            position_mouse(PAN_CENTRE_X, PAN_CENTRE_Y);
            view.pan_x = clamp(view.pan_x + dx, view.pan_max_x);
            view.pan_y = clamp(view.pan_y + dy, view.pan_max_y);
            view.dirty = 1;
        }
    } else if (view.panning) {
        set_mouse_sprite(archive_bitmap(RES_ARROW_CURSOR));
        set_mouse_sprite_focus(ARROW_CURSOR_FOCUS, ARROW_CURSOR_FOCUS);
        view.panning = 0;
        view.frame_due = 1;
    }
}

// Where the left button acts in this pass: while held, where the pointer is, on every pass; a
// press released before any pass saw it held, once, where it was pressed. The record is taken
// before mouse_b is read, so that no press escapes both. 0 when the button does not act.
static int left_button_acts(int &x, int &y)
{
    const uint32_t press = input_record.left_press.exchange(0);
    const uint32_t coordinate_mask = (1u << PRESS_COORDINATE_BITS) - 1;
    if (mouse_b & 1) {
        x = mouse_x;
        y = mouse_y;
        return 1;
    }
    if (press == 0)
        return 0;
    x = static_cast<int>(press & coordinate_mask);
    y = static_cast<int>(press >> PRESS_COORDINATE_BITS & coordinate_mask);
    return 1;
}

// Escape ends the loop when it is down and not latched, or when it was pressed afresh since the
// last pass: a tap within one rest, or a new press after a latched one whose release no pass
// saw.
static int escape_ends(ViewState &view)
{
    const int pressed = input_record.escape_pressed.exchange(0);
    if (!key[KEY_ESC])
        view.escape_latched = 0;
    return pressed || (key[KEY_ESC] && !view.escape_latched);
}

int run_pass(ViewState &view)
{
    if (view.dirty == 1) {
        compose(view);
        view.frame_due = 1;
    }
    const int shown = view.frame_due || pointer_moved(view);
    if (shown)
        show_frame(view);

    int click_x, click_y;
    if (left_button_acts(click_x, click_y)) {
        int id = button_at(view.panel, click_x, click_y);
        if (id == CMD_QUIT)
            return 0;
        run_command(view, id);
        if (id == PAGE_INTRO || id == PAGE_TREE)
            select_page(view, id);
    }

    pan(view);

    if (escape_ends(view))
        return 0;
    // Nothing new in this pass: a rest until the library reports input, instead of polling
    // again at once.
    if (!shown && !view.frame_due && !view.dirty && !input_held())
        wait_for_input(IDLE_WAIT_MS);
    return 1;
}

void run_main_loop()
{
    ViewState view;
    start_main_loop(view);
    while (run_pass(view)) {
    }
    // The picture's record goes with the view.
    release_tree(view.tree);
    destroy_bitmap(view.page_area);
}
