// The one table of picture formats; PDF and PNG only where the build has cairo.
#include "writers/picture_formats.h"

#include <cstring>

#include "model/ascii_case.h"

#ifdef VORN_CAIRO
static const bool CAIRO_BUILD = true;
#else
static const bool CAIRO_BUILD = false;
#endif

static const PictureFormatInfo FORMATS[] = {
    {"bmp", ".bmp", true, false},
    {"svg", ".svg", true, true},
    {"pdf", ".pdf", CAIRO_BUILD, false},
    {"png", ".png", CAIRO_BUILD, false},
    {"dot", ".dot", true, true},
};

enum { FORMAT_COUNT = sizeof FORMATS / sizeof FORMATS[0] };

PictureFormat picture_format_named(const char *name)
{
    for (int i = 0; i < FORMAT_COUNT; ++i) {
        if (ascii_casecmp(name, FORMATS[i].name) == 0)
            return static_cast<PictureFormat>(i);
    }
    return FORMAT_NONE;
}

PictureFormat picture_format_of_path(const char *path)
{
    // The extension belongs to the last name of the path; "dir.svg/tree" has none.
    const char *dot = strrchr(path, '.');
    if (dot == nullptr || strchr(dot, '/') != nullptr || strchr(dot, '\\') != nullptr)
        return FORMAT_NONE;
    for (int i = 0; i < FORMAT_COUNT; ++i) {
        if (ascii_casecmp(dot, FORMATS[i].extension) == 0)
            return static_cast<PictureFormat>(i);
    }
    return FORMAT_NONE;
}

const PictureFormatInfo &picture_format_info(PictureFormat format)
{
    return FORMATS[format];
}

// The names (or the extensions) of the formats, of only those this build writes when
// written_only, joined as a sentence: "a, b or c", or "a, b and c" for the written ones.
static std::string join_formats(bool extensions, bool written_only)
{
    int count = 0;
    for (const PictureFormatInfo &f : FORMATS)
        count += !written_only || f.written;
    std::string list;
    int listed = 0;
    for (const PictureFormatInfo &f : FORMATS) {
        if (written_only && !f.written)
            continue;
        if (listed > 0)
            list += listed == count - 1 ? (written_only ? " and " : " or ") : ", ";
        list += extensions ? f.extension : f.name;
        ++listed;
    }
    return list;
}

std::string picture_format_names()
{
    return join_formats(false, false);
}

std::string written_format_names()
{
    return join_formats(false, true);
}

std::string picture_format_extensions()
{
    return join_formats(true, false);
}
