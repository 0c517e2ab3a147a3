// The tree picture as an SVG document that keeps its text as text.
#pragma once

#include <string>

#include "files/outcome.h"
#include "picture/picture.h"
#include "writers/picture_formats.h"

// The SVG of picture, with title (the proposition) as its <title>, on background, into svg.
// Done, or OUTCOME_NO_MEMORY.
Outcome picture_svg(const TreePicture &picture, const char *title, PictureBackground background,
                    std::string &svg);
