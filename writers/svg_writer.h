// The tree picture as an SVG document that keeps its text as text.
#pragma once

#include <string>

#include "picture/picture.h"

// The SVG of picture, with title (the proposition) as its <title>, into svg. 0, or -1 when
// there is not memory enough for it.
int picture_svg(const TreePicture &picture, const char *title, std::string &svg);
