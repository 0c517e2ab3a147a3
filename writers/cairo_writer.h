// The tree picture drawn with cairo: a one-page PDF, and an anti-aliased PNG written in bands.
#pragma once

#include <cstdio>
#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"
#include "writers/picture_formats.h"

enum {
    PDF_PAGE_LIMIT = 14400, // the longest page side, in points, that PDF readers take
};

// The PDF of picture, title (the proposition) in its information, into pdf: one page, a point a
// pixel, scaled down to fit PDF_PAGE_LIMIT when larger, on background. Done, OUTCOME_NO_MEMORY
// or OUTCOME_NO_FONT (about the font file).
Outcome picture_pdf(const TreePicture &picture, const char *title, PictureBackground background,
                    std::string &pdf);
// Writes picture to file as an 8-bit PNG, scale x scale pixels a picture pixel, printed at 72
// dpi a picture pixel, title in a text chunk; grey on white, or grey with alpha over none;
// drawn and written a band of rows at a time. The caller opens and closes file. Done,
// OUTCOME_NO_MEMORY, OUTCOME_NO_FONT or the failed write.
Outcome write_picture_png(FILE *file, const TreePicture &picture, int scale, const char *title,
                          PictureBackground background);
// The two, as the module that vorn-render loads to write a PDF or a PNG hands them out: so
// that cairo and the libraries it needs are loaded only when such a picture is written, and
// every other run of vorn-render starts without them.
struct CairoWriters {
    Outcome (*picture_pdf)(const TreePicture &picture, const char *title,
                           PictureBackground background, std::string &pdf);
    Outcome (*write_picture_png)(FILE *file, const TreePicture &picture, int scale,
                                 const char *title, PictureBackground background);
};

// The module's one symbol.
#define CAIRO_WRITERS_SYMBOL "vorn_cairo_writers"
// The module's file name; vorn-render looks for it beside itself, then in VORN_MODULE_DIR
// (relative to its own folder) where the package installs it.
#define CAIRO_MODULE_NAME "vorn-cairo.so"
