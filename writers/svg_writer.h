// The tree picture as an SVG document that keeps its text as text.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"
#include "writers/picture_formats.h"

// The SVG of picture, with title (the proposition) as its <title>, on background, into svg.
// Done, or OUTCOME_NO_MEMORY.
Outcome picture_svg(const TreePicture &picture, const char *title, PictureBackground background,
                    std::string &svg);
// The SVG elements of the items of picture that meet rect, in picture_svg's two groups (the
// strokes, then the texts), into svg: what picture_svg writes inside its <svg> after the
// background, for the part of the picture that a window shows. Done, or OUTCOME_NO_MEMORY.
Outcome picture_svg_items(const TreePicture &picture, const PictureRect &rect, std::string &svg);
