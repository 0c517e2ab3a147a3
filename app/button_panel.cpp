// The side panel's buttons: their table, hit-testing, the pressed state and the faces.
#include "app/button_panel.h"

#include "app/bevel_box.h"

void clear_buttons(ButtonPanel &panel)
{
    panel.count = 0;
}

// Copies at most BUTTON_LABEL_SIZE - 1 characters, so a longer label is cut, never written
// past the field.
static void copy_label(char *field, const char *label)
{
    int n = 0;
    while (n < BUTTON_LABEL_SIZE - 1 && label[n] != '\0') {
        field[n] = label[n];
        ++n;
    }
    field[n] = '\0';
}

void add_button(ButtonPanel &panel, int16_t x, int16_t y, int16_t w, int16_t h, const char *label,
                int32_t id)
{
    if (panel.count >= MAX_BUTTONS)
        return;
    Button *b = &panel.buttons[panel.count];
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    b->pressed = 0;
    b->id = id;
    copy_label(b->label, label);
    ++panel.count;
}

int32_t button_at(const ButtonPanel &panel, int32_t px, int32_t py)
{
    for (int i = 0; i < panel.count; ++i) {
        const Button *b = &panel.buttons[i];
        if (b->x <= px && px <= b->x + b->w && b->y <= py && py <= b->y + b->h)
            return b->pressed != 0 ? -1 : b->id; // the first hit decides, pressed or not
    }
    return -1;
}

// The fields came in as signed 16-bit values, so narrowing them back loses nothing.
static void draw_face(const ButtonPanel &panel, BITMAP *bmp, const Button *b, uint8_t pressed)
{
    draw_button(bmp, panel.label_font, static_cast<int16_t>(b->x), static_cast<int16_t>(b->y),
                static_cast<int16_t>(b->w), static_cast<int16_t>(b->h), b->label, pressed);
}

void press_button(ButtonPanel &panel, BITMAP *bmp, int32_t id)
{
    for (int i = 0; i < panel.count; ++i) {
        Button *b = &panel.buttons[i];
        if (b->id == id && b->pressed != 1) {
            b->pressed = 1;
            draw_face(panel, bmp, b, 1);
        }
    }
}

void release_buttons(ButtonPanel &panel, BITMAP *bmp)
{
    for (int i = 0; i < panel.count; ++i) {
        Button *b = &panel.buttons[i];
        if (b->pressed == 1) {
            b->pressed = 0;
            draw_face(panel, bmp, b, 0);
        }
    }
}

void draw_buttons(const ButtonPanel &panel, BITMAP *bmp)
{
    for (int i = 0; i < panel.count; ++i) {
        const Button *b = &panel.buttons[i];
        draw_face(panel, bmp, b, b->pressed != 0 ? 1 : 0);
    }
}

void draw_button(BITMAP *bmp, FONT *label_font, int16_t x, int16_t y, int16_t w, int16_t h,
                 const char *label, uint8_t pressed)
{
    draw_bevel_box(bmp, x, y, w, h, pressed != 0 ? BOX_FILLED_SUNKEN : BOX_FILLED_RAISED);
    const int colour = pressed != 0 ? makecol(255, 255, 255) : makecol(0, 0, 0);
    // Both divisions truncate toward zero: (20 - 23) / 2 puts a tall label's top at y - 1.
    const int cx = x + w / 2;
    const int cy = y + (h - text_height(label_font)) / 2;
    textout_centre_ex(bmp, label_font, label, cx, cy, colour, -1);
}
