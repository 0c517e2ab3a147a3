// Loading and checking the resource archive.
#include "app/resource_loader.h"

#include "draw/resources.h"

static const int EXPECTED_KIND[RES_OBJECT_COUNT] = {
    DAT_FONT,   // RES_FONT
    DAT_BITMAP, // RES_PAN_CURSOR
    DAT_BITMAP, // RES_ARROW_CURSOR
    DAT_FONT,   // RES_SYMBOL_FONT
    DAT_BITMAP, // RES_INTRO_PICTURE
};

int archive_is_usable(const DATAFILE *archive)
{
    if (archive == nullptr)
        return 0;
    for (int i = 0; i < RES_OBJECT_COUNT; i++) {
        // The table ends with a DAT_END entry, so a short archive stops the walk here.
        if (archive[i].type == DAT_END || archive[i].type != EXPECTED_KIND[i] ||
            archive[i].dat == nullptr)
            return 0;
    }
    const BITMAP *intro = static_cast<const BITMAP *>(archive[RES_INTRO_PICTURE].dat);
    return intro->w >= INTRO_MIN_WIDTH && intro->h >= INTRO_MIN_HEIGHT;
}

DATAFILE *load_checked_archive(const char *name)
{
    DATAFILE *archive = load_datafile(name);
    if (archive != nullptr && !archive_is_usable(archive)) {
        unload_datafile(archive);
        archive = nullptr;
    }
    return archive;
}

DATAFILE *load_resource_archive(const char *password)
{
    packfile_password(password);
    DATAFILE *archive = load_checked_archive("#");
    if (archive == nullptr)
        archive = load_checked_archive("Vorn.dat");
    return archive;
}
