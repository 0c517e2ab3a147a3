// The formats the tree picture is written in.
#pragma once

#include <string>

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
};

struct PictureFormatInfo {
    char name[4];      // as --format takes it
    char extension[5]; // with its dot, as the pictures of a batch are named
    bool written;      // this build writes it (PDF and PNG need the cairo build)
    bool streamed;     // it is text and may go to standard output
};

// The format of name, in any case, or FORMAT_NONE.
PictureFormat picture_format_named(const char *name);
// The format that path's extension names, in any case, or FORMAT_NONE.
PictureFormat picture_format_of_path(const char *path);
const PictureFormatInfo &picture_format_info(PictureFormat format);
// "bmp, svg, pdf, png or dot": the names of every format; "bmp, svg, pdf, png and dot": of
// those this build writes.
std::string picture_format_names();
std::string written_format_names();
// ".bmp, .svg, .pdf, .png or .dot".
std::string picture_format_extensions();
