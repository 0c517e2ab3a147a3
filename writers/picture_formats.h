// The formats the tree picture is written in.
#pragma once

#include <string>

#include "picture/picture.h"

enum {
    PNG_SCALE_LIMIT = 8, // a PNG is 1 to this many pixels a picture pixel, each way
};

enum PictureFormat {
    FORMAT_NONE = -1,
    FORMAT_BMP,
    FORMAT_SVG,
    FORMAT_PDF,
    FORMAT_PNG,
    FORMAT_DOT,
    FORMAT_TEX,
    FORMAT_JSON,
};

enum { PICTURE_FORMAT_COUNT = FORMAT_JSON + 1 };

// What lies under the picture's ink in the formats that have paper: white, or nothing (the
// page or the pixels are transparent there).
enum PictureBackground { BACKGROUND_WHITE, BACKGROUND_NONE };

struct PictureFormatInfo {
    char name[5];        // as --format takes it
    char extension[6];   // with its dot, as the pictures of a batch are named
    char media_type[20]; // what a download of it is, for a browser
    bool written;        // this build writes it (BMP needs the raster, PDF and PNG cairo)
    bool by_cairo;       // drawn by the cairo writers, which vorn-render loads from their module
    bool streamed;       // it is text and may go to standard output
    bool has_paper;      // it takes --background
    bool has_page;       // it takes --page and --no-header: it is drawn on a page of its own
};

// The format of name, in any case, or FORMAT_NONE.
PictureFormat picture_format_named(const char *name);
// The extension of the last name of path, its dot included ("dir.svg/tree" has none), or null.
const char *file_extension(const char *path);
// The format that path's extension names, in any case, or FORMAT_NONE.
PictureFormat picture_format_of_path(const char *path);
const PictureFormatInfo &picture_format_info(PictureFormat format);
// "bmp, svg, pdf, png, dot, tex or json": the names of every format; "bmp, svg, ... and json":
// of those this build writes; "svg, pdf, png and tex": of those that take a background;
// "svg, pdf, png, tex and json": of those drawn on a page of their own.
std::string picture_format_names();
std::string written_format_names();
std::string paper_format_names();
std::string page_format_names();
// ".bmp, .svg, .pdf, .png, .dot, .tex or .json".
std::string picture_format_extensions();
// The background named name ("white" or "none", in any case); false when it names none.
bool picture_background_named(const char *name, PictureBackground &background);
// The page named name ("fitted" or "screen", in any case); false when it names none.
bool document_page_named(const char *name, DocumentPage &page);
