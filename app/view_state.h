// The program's state, handed by reference to start-up, the loop's passes and the commands.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "app/button_panel.h"
#include "app/ids.h"
#include "model/limits.h"
#include "model/syntax_tree.h"
#include "picture/picture.h"
#include "raster/glyphs.h"

enum {
    PATH_BUFFER_SIZE = 1024, // bytes of each path buffer
    PATH_LIMIT = 512,        // the size handed to the library's calls that write a path buffer
};

struct ViewState {
    // What start-up makes: the frame composed every pass and copied to the screen, and the
    // resource archive, which is never released.
    BITMAP *back_buffer = nullptr;
    DATAFILE *resource_archive = nullptr;

    // The document: the proposition as the editor's field shows it, which the file commands
    // save and load, and its tree, the one the editor last accepted.
    char proposition_text[PROPOSITION_SIZE] = "";
    SyntaxTree tree{};

    int32_t page = PAGE_INTRO; // PAGE_INTRO or PAGE_TREE
    int32_t dirty = 1;         // 1: the next pass recomposes the page area and the tabs
    int32_t pan_x = 0;         // top-left of the window onto the picture; read only on the tree page
    int32_t pan_y = 0;
    int32_t pan_max_x = 0;
    int32_t pan_max_y = 0;
    uint8_t panning = 0;
    // Set after a dialog while Escape is still down from closing it, so that the same press
    // does not also end the program; cleared once the key is up.
    uint8_t escape_latched = 0;
    // 1: the next pass copies the frame to the screen (after a compose, a dialog or a change of
    // the pointer's sprite); a pass that finds nothing new naps instead.
    uint8_t frame_due = 0;
    int32_t shown_mouse_x = 0; // where the pointer was in the frame last copied to the screen
    int32_t shown_mouse_y = 0;
    // The proposition file's name, saved or loaded last ("Vorn" at start: the file selector
    // offers it with the extension of its command), the name a selector was left with, and the
    // picture file that Export writes.
    char document_path[PATH_BUFFER_SIZE] = "Vorn";
    char select_path[PATH_BUFFER_SIZE] = "";
    char export_path[PATH_BUFFER_SIZE] = "";
    ButtonPanel panel{};          // the side panel's buttons
    GlyphFontData text_font;      // the archive's GUI and symbol fonts, converted at start
    GlyphFontData symbol_font;
    PictureGlyphs glyphs{};       // the two, as the tree picture is set and drawn in them
    TreePicture picture;          // the tree page's picture, made anew on every entry to the page
    BITMAP *page_area = nullptr;  // the page area of back_buffer, a sub-bitmap the pages are drawn
                                  // into
};
