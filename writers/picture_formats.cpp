// The one table of picture formats; BMP only where the build has the raster, PDF and PNG only
// where it has cairo.
#include "writers/picture_formats.h"

#include <cstring>

#include "model/ascii_case.h"

#ifdef VORN_BMP
// A single table answers what the program asks about picture formats, and a row's index is the
// PictureFormat value itself. Lookups by name or by path scan the rows and cast the index they
// stop at, while picture_format_info goes back from value to row. The sentences that list formats
// filter the same rows by their flags, so a new row reaches them without other edits. Background
// and page words are parsed apart from the table.
static const bool BMP_BUILD = true;
#else
static const bool BMP_BUILD = false;
#endif
#ifdef VORN_CAIRO
static const bool CAIRO_BUILD = true;
#else
static const bool CAIRO_BUILD = false;
#endif

// Rows must keep PictureFormat's order, starting at FORMAT_BMP = 0. A format this build lacks
// keeps its row with written false, so its name is still recognised and picture_document can
// refuse it.
static const PictureFormatInfo FORMATS[] = {
    {"bmp", ".bmp", "image/bmp", BMP_BUILD, false, false, false, false},
    {"svg", ".svg", "image/svg+xml", true, false, true, true, true},
    {"pdf", ".pdf", "application/pdf", CAIRO_BUILD, true, false, true, true},
    {"png", ".png", "image/png", CAIRO_BUILD, true, false, true, true},
    {"dot", ".dot", "text/vnd.graphviz", true, false, true, false, false},
    {"tex", ".tex", "application/x-tex", true, false, true, true, true},
    {"json", ".json", "application/json", true, false, true, false, true},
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

const char *file_extension(const char *path)
{
    // For "dir.svg/tree" the last dot starts ".svg/tree"; the slash after it shows that the dot
    // belongs to a folder. The result points into path and lives only as long as it does.
    const char *dot = strrchr(path, '.');
    if (dot == nullptr || strchr(dot, '/') != nullptr || strchr(dot, '\\') != nullptr)
        return nullptr;
    return dot;
}

PictureFormat picture_format_of_path(const char *path)
{
    const char *dot = file_extension(path);
    if (dot == nullptr)
        return FORMAT_NONE;
    for (int i = 0; i < FORMAT_COUNT; ++i) {
        if (ascii_casecmp(dot, FORMATS[i].extension) == 0)
            return static_cast<PictureFormat>(i);
    }
    return FORMAT_NONE;
}

const PictureFormatInfo &picture_format_info(PictureFormat format)
{
    // Unchecked index: FORMAT_NONE is -1, so callers must rule it out first, as picture_document
    // does.
    return FORMATS[format];
}

enum FormatSelection { EVERY_FORMAT, WRITTEN_FORMATS, PAPER_FORMATS, PAGE_FORMATS };

static bool selected(const PictureFormatInfo &f, FormatSelection selection)
{
    return selection == EVERY_FORMAT || (selection == WRITTEN_FORMATS && f.written) ||
           (selection == PAPER_FORMATS && f.has_paper) ||
           (selection == PAGE_FORMATS && f.has_page);
}

// The names (or the extensions) of the selected formats joined as a sentence: "a, b or c" for
// every format, "a, b and c" for a part of them.
static std::string join_formats(bool extensions, FormatSelection selection)
{
    // Counted beforehand, because the joiner placed before the last name differs from the others.
    int count = 0;
    for (const PictureFormatInfo &f : FORMATS)
        count += selected(f, selection);
    std::string list;
    int listed = 0;
    for (const PictureFormatInfo &f : FORMATS) {
        if (!selected(f, selection))
            continue;
        // With four paper formats, tex comes when listed is 3, so " and " precedes it; pdf and png
        // get ", ".
        if (listed > 0)
            list += listed == count - 1 ? (selection == EVERY_FORMAT ? " or " : " and ") : ", ";
        list += extensions ? f.extension : f.name;
        ++listed;
    }
    return list;
}

std::string picture_format_names()
{
    return join_formats(false, EVERY_FORMAT);
}

std::string written_format_names()
{
    return join_formats(false, WRITTEN_FORMATS);
}

std::string paper_format_names()
{
    // Tests has_paper alone, so pdf and png are named even in a build without cairo.
    return join_formats(false, PAPER_FORMATS);
}

std::string page_format_names()
{
    return join_formats(false, PAGE_FORMATS);
}

std::string picture_format_extensions()
{
    return join_formats(true, EVERY_FORMAT);
}

bool picture_background_named(const char *name, PictureBackground &background)
{
    // On an unknown name background keeps the value it had.
    if (ascii_casecmp(name, "white") == 0)
        background = BACKGROUND_WHITE;
    else if (ascii_casecmp(name, "none") == 0)
        background = BACKGROUND_NONE;
    else
        return false;
    return true;
}

bool document_page_named(const char *name, DocumentPage &page)
{
    if (ascii_casecmp(name, "fitted") == 0)
        page = PAGE_FITTED;
    else if (ascii_casecmp(name, "screen") == 0)
        page = PAGE_SCREEN;
    else
        return false;
    return true;
}
