// The tree picture as a LaTeX document that draws it with TikZ.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"
#include "writers/picture_formats.h"

enum {
    TEX_PAGE_LIMIT = 14400, // the longest side, in big points, that the picture is scaled to
};

// A standalone document whose one tikzpicture, between two comment lines, draws picture's
// boxes, lines and texts on background, 3/4 of a big point a pixel, scaled down as a whole to
// fit TEX_PAGE_LIMIT; title (the proposition) in its first comment. Into tex: done, or
// OUTCOME_NO_MEMORY.
Outcome picture_tikz(const TreePicture &picture, const char *title, PictureBackground background,
                     std::string &tex);
