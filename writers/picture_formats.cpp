// The one table of picture formats. PDF and PNG are drawn with cairo, which the build finds on
// Linux and which the Windows build goes without.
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

enum { LIST_SIZE = 64 }; // room for every format's name or extension, joined

// The names (or the extensions) of the formats, of only those this build writes when
// written_only, joined as a sentence: "a, b or c", or "a, b and c" for the written ones.
static void join_formats(char *list, bool extensions, bool written_only)
{
    list[0] = '\0';
    int count = 0;
    for (const PictureFormatInfo &f : FORMATS)
        count += !written_only || f.written;
    int listed = 0;
    for (const PictureFormatInfo &f : FORMATS) {
        if (written_only && !f.written)
            continue;
        if (listed > 0)
            strcat(list, listed == count - 1 ? (written_only ? " and " : " or ") : ", ");
        strcat(list, extensions ? f.extension : f.name);
        ++listed;
    }
}

const char *picture_format_names()
{
    static char list[LIST_SIZE];
    join_formats(list, false, false);
    return list;
}

const char *written_format_names()
{
    static char list[LIST_SIZE];
    join_formats(list, false, true);
    return list;
}

const char *picture_format_extensions()
{
    static char list[LIST_SIZE];
    join_formats(list, true, false);
    return list;
}
