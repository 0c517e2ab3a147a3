// The tree picture: the current SyntaxTree drawn into a fresh bitmap, tree_image.
#pragma once

#include <allegro.h>

enum {
    TREE_MIN_WIDTH = 675, // the window in which the main screen shows the picture
    TREE_MIN_HEIGHT = 600,
    TREE_IMAGE_FAILED = -3,
};

extern BITMAP *tree_image;

// 0 when drawn; TREE_IMAGE_FAILED when the bitmap cannot be created (tree_image is then empty).
int render_tree_image();
