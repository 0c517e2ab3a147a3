// The side panel's push buttons: one global table of labelled bevelled boxes with ids, their
// pressed state, hit-testing and drawing.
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
};

extern struct ButtonPanel ButtonPanel;

void clear_buttons();
// Labels longer than 63 characters are cut to 63.
void add_button(int16_t x, int16_t y, int16_t w, int16_t h, const char *label, int32_t id);
// The id of the first button whose face holds the point, -1 if that button is pressed or none does.
int32_t button_at(int32_t px, int32_t py);
void press_button(BITMAP *bmp, int32_t id);
void release_buttons(BITMAP *bmp);
void draw_buttons(BITMAP *bmp);
void draw_button(BITMAP *bmp, int16_t x, int16_t y, int16_t w, int16_t h, const char *label,
                 uint8_t pressed);
