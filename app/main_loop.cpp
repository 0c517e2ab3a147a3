// The main screen loop: composes the frame, dispatches clicks, pans, rests, and ends on request.
#include "app/main_loop.h"

#include <allegro.h>
#include <cstring>

#include "app/bevel_box.h"
#include "app/button_panel.h"
#include "app/commands.h"
#include "app/ids.h"
#include "app/screen.h"
#include "platform/system.h"
#include "raster/raster.h"
#include "resources/archive.h"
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

// The library calls these from its input thread on every mouse and key event: they end the
// loop's rest at once.
static void wake_on_mouse(int)
{
    signal_input();
}

static void wake_on_key(int)
{
    signal_input();
}

void start_main_loop(ViewState &view)
{
    init_view_state(view);
    mouse_callback = wake_on_mouse;
    keyboard_lowlevel_callback = wake_on_key;
    view.fonts = {static_cast<FONT *>(resource_archive[RES_FONT].dat),
                  static_cast<FONT *>(resource_archive[RES_SYMBOL_FONT].dat)};
    view.panel.label_font = view.fonts.text;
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
    if (view.page == PAGE_TREE)
        draw_picture_window(view.page_area, view.picture, view.fonts, view.pan_x, view.pan_y);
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

// A dialog closed with Escape returns while the key is still down; that press must not also
// end the program.
static void latch_escape(ViewState &view)
{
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
        if (make_tree_picture(view.tree, bitmap_text_measure(view.fonts), view.picture) != 0) {
            report_tree_failure();
            latch_escape(view);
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

static void run_command(ViewState &view, int id)
{
    if (id == CMD_INFO)
        command_info(view);
    else if (id == CMD_EXPORT)
        command_export(view);
    else if (id == CMD_SAVE)
        command_save(view);
    else if (id == CMD_LOAD)
        command_load(view);
    else if (id == CMD_EDIT)
        command_edit(view);
    else
        return;
    // The dialog left its traces on the screen; the next pass copies the frame over them.
    view.frame_due = 1;
    latch_escape(view);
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

int run_pass(ViewState &view)
{
    if (view.dirty == 1) {
        compose(view);
        view.frame_due = 1;
    }
    const int shown = view.frame_due || pointer_moved(view);
    if (shown)
        show_frame(view);

    if (mouse_b & 1) {
        int id = button_at(view.panel, mouse_x, mouse_y);
        if (id == CMD_QUIT)
            return 0;
        run_command(view, id);
        if (id == PAGE_INTRO || id == PAGE_TREE)
            select_page(view, id);
    }

    pan(view);

    if (!key[KEY_ESC])
        view.escape_latched = 0;
    if (key[KEY_ESC] && !view.escape_latched)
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
