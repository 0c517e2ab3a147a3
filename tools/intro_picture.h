// The archive's intro picture, laid out from the intro page.
#pragma once

#include "tools/intro_page.h"

// Lays the page out over the screen's paper in the four fonts (font scripts as vorn_fontgen
// writes them: text, symbol, title, heading) and writes it as a 24-bit BMP to out_path.
void write_intro_picture(const IntroPage &page, const char *const font_paths[4],
                         const char *out_path);
