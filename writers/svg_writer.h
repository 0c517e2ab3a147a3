// The tree picture as an SVG document that keeps its text as text.
#pragma once

#include <string>

#include "picture/picture.h"
#include "writers/picture_formats.h"

// The SVG of picture, with title (the proposition) as its <title>, on background, into svg. 0,
// or -1 when there is not memory enough for it.
int picture_svg(const TreePicture &picture, const char *title, PictureBackground background,
                std::string &svg);
