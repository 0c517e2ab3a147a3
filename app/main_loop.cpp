// The main screen loop: composes the frame, dispatches clicks (also one made and ended between
// two passes), pans, rests, and ends on request.
#include "app/main_loop.h"

#include <allegro.h>

#include "app/bevel_box.h"
#include "app/button_panel.h"
#include "app/commands.h"
#include "app/ids.h"
#include "app/input_record.h"
#include "app/screen_geometry.h"
#include "app/startup.h"
#include "platform/system.h"
#include "raster/raster.h"
#include "resources/archive.h"
#include "resources/font_glyphs.h"
#include "words/words.h"

enum {
    IDLE_WAIT_MS = 10,    // the longest rest: the library looks for new input every 10 ms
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

static void build_panel(ButtonPanel &panel, BITMAP *frame)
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
    draw_buttons(panel, frame);
    press_button(panel, frame, PAGE_INTRO);
}

void start_main_loop(ViewState &view)
{
    start_recording_input();
    FONT *text_font = archive_font(view.resource_archive, RES_FONT);
    // The archive's fonts are mono (start-up took no other archive): only memory can fail.
    if (convert_font_glyphs(text_font, view.text_font) != 0 ||
        convert_font_glyphs(archive_font(view.resource_archive, RES_SYMBOL_FONT),
                            view.symbol_font) != 0)
        shut_down(NO_SCREEN_MEMORY);
    view.glyphs = {glyph_font_of(view.text_font), glyph_font_of(view.symbol_font)};
    view.panel.label_font = text_font;
    // The pages are drawn straight into the frame; the first pass composes the intro page.
    view.page_area =
        create_sub_bitmap(view.back_buffer, 0, 0, PAGE_AREA_WIDTH, PAGE_AREA_HEIGHT);
    if (view.page_area == nullptr)
        shut_down(NO_SCREEN_MEMORY);
    draw_bevel_box(view.back_buffer, PANEL_X, 0, PANEL_WIDTH, SCREEN_HEIGHT, BOX_FILLED_RAISED);
    build_panel(view.panel, view.back_buffer);
}

// The page covers the panel frame's left outline, which lies in the page area.
static void compose(ViewState &view)
{
    release_buttons(view.panel, view.back_buffer);
    press_button(view.panel, view.back_buffer, view.page);
    if (view.page == PAGE_INTRO)
        blit(archive_bitmap(view.resource_archive, RES_INTRO_PICTURE), view.page_area, 0, 0, 0,
             0, PAGE_AREA_WIDTH, PAGE_AREA_HEIGHT);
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
    show_mouse(view.back_buffer);
    blit(view.back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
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
        if (make_tree_picture(view.tree, glyph_text_measure(view.glyphs), view.picture).failed()) {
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
            set_mouse_sprite(archive_bitmap(view.resource_archive, RES_PAN_CURSOR));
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
        set_mouse_sprite(archive_bitmap(view.resource_archive, RES_ARROW_CURSOR));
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
    int pressed_x = 0, pressed_y = 0;
    const int pressed = take_left_press(pressed_x, pressed_y);
    if (mouse_b & 1) {
        x = mouse_x;
        y = mouse_y;
        return 1;
    }
    if (!pressed)
        return 0;
    x = pressed_x;
    y = pressed_y;
    return 1;
}

// Escape ends the loop when it is down and not latched, or when it was pressed afresh since the
// last pass: a tap within one rest, or a new press after a latched one whose release no pass
// saw.
static int escape_ends(ViewState &view)
{
    const int pressed = take_escape_press();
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

void run_main_loop(ViewState &view)
{
    start_main_loop(view);
    while (run_pass(view)) {
    }
    // The picture's record goes with the view.
    release_tree(view.tree);
    destroy_bitmap(view.page_area);
}
