// What the screen should show, drawn headless from the program's own resource archive: the
// side panel with its buttons and the intro page, at the 16-bit depth of the screen mode.
#pragma once

#include <allegro.h>

#include <string>

#include "tests/gui/gui_harness.h"

// The archive, loaded once per test process (and the library set up without a display).
DATAFILE *expected_archive();
// A new 800x600 bitmap composed like the main screen with the tab page_id pressed.
BITMAP *expected_main_screen(int page_id);
// Counts the pixels of the rectangle (x0, y0)-(x1, y1) where shot and bmp differ by more than
// tolerance; skips the pixels of skip_w x skip_h at (skip_x, skip_y) (the pointer).
int count_differences(const Screenshot &shot, BITMAP *bmp, int x0, int y0, int x1, int y1,
                      int tolerance = 12, int skip_x = -1, int skip_y = -1, int skip_w = 0,
                      int skip_h = 0);

// The arrow pointer's tip, the point the program puts at the pointer's position.
enum { ARROW_FOCUS = 2 };

// The archive's sprite index (a pointer) drawn with its top-left at (left, top), on any
// background: the sprite's pixels other than its mask colour are on the screen.
bool sprite_drawn_at(const Screenshot &shot, int index, int left, int top);

// The program's arrow pointer drawn with its tip at (x, y) on the main screen with the tab
// page_id pressed: the pointer's surroundings compared, on the tree page only over the panel.
bool arrow_drawn_at(const Screenshot &shot, int page_id, int x, int y);

// The intro picture of the deliberately different archive (VORN_OTHER_ARCHIVE), loaded once;
// nullptr when it cannot be read.
BITMAP *other_intro_picture();
// Pixels of the page area where the screenshot differs from the intro picture intro, by default
// the program's own intro page.
int differences_from_intro(const Screenshot &shot, BITMAP *intro = nullptr);

// Finds text drawn in the archive's GUI font anywhere in the rectangle (x0, y0)-(x1, y1) of
// the screenshot, in any pair of ink and background colours; its top-left is stored in *x, *y.
bool find_text(const Screenshot &shot, const char *text, int *x = nullptr, int *y = nullptr,
               int x0 = 0, int y0 = 0, int x1 = 799, int y1 = 599);

struct TreePicture;
struct Valuation;
// Validates text headless (a copy, messages discarded) and lays out its tree picture in the
// archive's fonts, as the program does for "Strom", with every node's value under valuation
// when one is given; nullptr when it is refused.
const TreePicture *expected_tree_picture(const char *text, const Valuation *valuation = nullptr);
// The BMP that the one road to every format writes of the last picture laid out, at the
// screen's 16 bits, as Export should write it; "" when it cannot be made.
std::string expected_tree_bmp();
// A new 16-bit bitmap of w x h holding the window of the last picture laid out at (left, top).
BITMAP *expected_tree_window(int left, int top, int w = 675, int h = 600);
