// Loading and checking the resource archive.
#include "resources/resource_loader.h"

#include "resources/archive.h"
#include "platform/system.h"

static const int EXPECTED_KIND[RES_OBJECT_COUNT] = {
#define ARCHIVE_OBJECT(name, kind, source) ARCHIVE_KIND_##kind,
#include "resources/archive_objects.def"
#undef ARCHIVE_OBJECT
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

// Loads the archive and checks it, releasing what was loaded; 1 when it is usable.
static int archive_loads_and_serves(const char *name)
{
    DATAFILE *archive = load_datafile(name);
    int usable = archive_is_usable(archive);
    if (archive != nullptr)
        unload_datafile(archive);
    return usable;
}

static int skip_bytes(PACKFILE *f, long n)
{
    char block[4096];
    while (n > 0) {
        long want = n < static_cast<long>(sizeof block) ? n : static_cast<long>(sizeof block);
        if (pack_fread(block, want, f) != want)
            return 0;
        n -= want;
    }
    return 1;
}

// 1 when every property and every object's chunk holds as many bytes as its header says: the
// library's readers do not notice an archive that ends inside an object's pixels.
static int archive_is_complete(const char *name)
{
    PACKFILE *f = pack_fopen(name, F_READ_PACKED);
    if (f == nullptr)
        return 0;
    int complete = pack_mgetl(f) == DAT_MAGIC;
    long count = complete ? pack_mgetl(f) : 0;
    for (long objects = 0; complete && objects < count;) {
        long type = pack_mgetl(f);
        if (pack_feof(f) || pack_ferror(f)) {
            complete = 0;
        } else if (type == DAT_PROPERTY) {
            pack_mgetl(f); // the property's kind
            long size = pack_mgetl(f);
            complete = size >= 0 && skip_bytes(f, size);
        } else {
            PACKFILE *chunk = pack_fopen_chunk(f, FALSE);
            if (chunk == nullptr) {
                pack_fclose(f);
                return 0;
            }
            complete = skip_bytes(chunk, chunk->normal.todo);
            pack_fclose_chunk(chunk);
            objects++;
        }
    }
    pack_fclose(f);
    return complete;
}

DATAFILE *load_checked_archive(const char *name)
{
    // The library's loader can crash on an archive that ends inside an object (it calls a
    // missing destructor on the half-read object), so an archive is loaded for the program
    // only after it was found complete and loaded once where a crash cannot harm the program.
    if (!archive_is_complete(name) || !run_isolated(archive_loads_and_serves, name))
        return nullptr;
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
