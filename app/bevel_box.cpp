// The three-dimensional box shared by the loading box, the panel frame and the buttons.
#include "app/bevel_box.h"

// Style values above this are filled; subtracting FILL_STEP gives the edge style.
enum { LAST_UNFILLED_STYLE = 4, FILL_STEP = 5 };

struct Shading {
    int outer_top_left;
    int inner_top_left;
    int outer_bottom_right;
    int inner_bottom_right;
};

// The light pair (240, 134) and the dark pair (126, 66) swap sides whole between the styles.
static Shading pick_shading(bool raised)
{
    const int light_outer = makecol(240, 240, 240);
    const int light_inner = makecol(134, 134, 134);
    const int dark_outer = makecol(126, 126, 126);
    const int dark_inner = makecol(66, 66, 66);
    if (raised)
        return {light_outer, light_inner, dark_outer, dark_inner};
    return {dark_outer, dark_inner, light_outer, light_inner};
}

void draw_bevel_box(BITMAP *bmp, int16_t x16, int16_t y16, int16_t w16, int16_t h16, int8_t style)
{
    // Widened first, so that sums such as x + w + 1 never wrap at 16 bits.
    const int x = x16;
    const int y = y16;
    const int w = w16;
    const int h = h16;

    if (style > LAST_UNFILLED_STYLE) {
        rectfill(bmp, x, y, x + w, y + h, makecol(168, 168, 168));
        style = static_cast<int8_t>(style - FILL_STEP);
    }
    rect(bmp, x - 1, y - 1, x + w + 1, y + h + 1, 0);

    const Shading s = pick_shading(style == BOX_RAISED);
    // The bottom and right lines come last, so they own the corners they share with the top
    // and left ones.
    hline(bmp, x, y, x + w, s.outer_top_left);
    hline(bmp, x + 1, y + 1, x + w - 1, s.inner_top_left);
    vline(bmp, x, y, y + h, s.outer_top_left);
    vline(bmp, x + 1, y + 1, y + h - 1, s.inner_top_left);
    hline(bmp, x, y + h, x + w, s.outer_bottom_right);
    hline(bmp, x + 1, y + h - 1, x + w - 1, s.inner_bottom_right);
    vline(bmp, x + w, y, y + h, s.outer_bottom_right);
    vline(bmp, x + w - 1, y + 1, y + h - 1, s.inner_bottom_right);
}
