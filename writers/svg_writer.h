// The tree picture as an SVG document that keeps its text as text.
#pragma once

#include <string>

#include "files/outcome.h"
#include "picture/picture.h"

// The SVG of picture, with title (the proposition) as its <title>, into svg. Done, or
// OUTCOME_NO_MEMORY.
Outcome picture_svg(const TreePicture &picture, const char *title, std::string &svg);
