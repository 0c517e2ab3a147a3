// The side panel's push buttons: labelled bevelled boxes with ids, pressed state and hit-testing.
#pragma once

#include <allegro.h>
#include <cstdint>

enum { MAX_BUTTONS = 64, BUTTON_LABEL_SIZE = 64 };

struct Button {
    int32_t x;
    int32_t y;
    int32_t w;       // distance from the left to the right edge of the face
    int32_t h;       // distance from the top to the bottom edge
    int32_t pressed; // 0 released, 1 pressed
    int32_t id;
    char label[BUTTON_LABEL_SIZE];
};

struct ButtonPanel {
    Button buttons[MAX_BUTTONS];
    int32_t count;
    FONT *label_font; // the labels' font
};

void clear_buttons(ButtonPanel &panel);
// Labels longer than 63 characters are cut to 63.
void add_button(ButtonPanel &panel, int16_t x, int16_t y, int16_t w, int16_t h, const char *label,
                int32_t id);
// The id of the first button whose face holds the point, -1 if that button is pressed or none
// does.
int32_t button_at(const ButtonPanel &panel, int32_t px, int32_t py);
void press_button(ButtonPanel &panel, BITMAP *bmp, int32_t id);
void release_buttons(ButtonPanel &panel, BITMAP *bmp);
void draw_buttons(const ButtonPanel &panel, BITMAP *bmp);
void draw_button(BITMAP *bmp, FONT *label_font, int16_t x, int16_t y, int16_t w, int16_t h,
                 const char *label, uint8_t pressed);
