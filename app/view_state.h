// The program's state on the main screen, handed by reference to the loop's passes and commands.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "app/button_panel.h"
#include "model/limits.h"
#include "model/syntax_tree.h"
#include "picture/picture.h"
#include "raster/glyphs.h"

struct ViewState {
    int32_t page;     // PAGE_INTRO or PAGE_TREE
    int32_t dirty;    // 1: the next pass recomposes the page area and the tabs
    int32_t pan_x;    // top-left of the window onto the picture; read only on the tree page
    int32_t pan_y;
    int32_t pan_max_x;
    int32_t pan_max_y;
    uint8_t panning;
    // Set after a dialog while Escape is still down from closing it, so that the same press
    // does not also end the program; cleared once the key is up.
    uint8_t escape_latched;
    // 1: the next pass copies the frame to the screen (after a compose, a dialog or a change of
    // the pointer's sprite); a pass that finds nothing new naps instead.
    uint8_t frame_due;
    int32_t shown_mouse_x; // where the pointer was in the frame last copied to the screen
    int32_t shown_mouse_y;
    char document_path[PATH_BUFFER_SIZE];
    char select_path[PATH_BUFFER_SIZE];
    char export_path[PATH_BUFFER_SIZE];
    ButtonPanel panel;   // the side panel's buttons
    GlyphFontData text_font;   // the archive's GUI and symbol fonts, converted at start
    GlyphFontData symbol_font;
    PictureGlyphs glyphs;      // the two, as the tree picture is set and drawn in them
    SyntaxTree tree;     // the current proposition's tree: the one the editor last accepted
    TreePicture picture; // the tree page's picture, made anew on every entry to the page
    BITMAP *page_area;   // the page area of back_buffer, a sub-bitmap the pages are drawn into
};
