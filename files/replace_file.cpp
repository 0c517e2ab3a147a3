// Whole-file replacement through a temporary file in the target's folder, and the two kinds of
// target that are written in place.
#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "platform/system.h"

// How a replacement writes its target.
enum {
    WRITE_NEW,       // into a temporary file that becomes the target, which did not exist
    WRITE_REPLACING, // into a temporary file that is put on the disk and replaces the target
    WRITE_IN_PLACE,  // into the existing regular file itself: its folder took no temporary file
    WRITE_DEVICE,    // into a target that is no regular file, which is never replaced
};

// The existing regular file written in place, with the room for its new contents reserved
// before anything in it is overwritten.
static int begin_in_place(FileReplacement &replacement, long long size)
{
    replacement.way = WRITE_IN_PLACE;
    replacement.temporary[0] = '\0';
    replacement.file = open_in_place(replacement.target);
    if (replacement.file == nullptr)
        return REPLACE_CANNOT_CREATE;
    if (reserve_file_size(replacement.file, size) == 0)
        return REPLACE_OK;
    // Nothing was written: closing cannot lose data, and the reservation's errno is the reason.
    const int reason = errno;
    fclose(replacement.file);
    replacement.file = nullptr;
    errno = reason;
    return REPLACE_NO_ROOM;
}

int begin_replacement(FileReplacement &replacement, const char *path, long long size)
{
    replacement.file = nullptr;
    replacement.temporary[0] = '\0';
    if (resolve_links(path, replacement.target, sizeof replacement.target) != 0)
        return REPLACE_CANNOT_CREATE;
    struct stat info;
    if (stat(replacement.target, &info) != 0) {
        if (errno != ENOENT)
            return REPLACE_CANNOT_CREATE;
        replacement.way = WRITE_NEW;
        replacement.file = create_temporary_file(replacement.target, nullptr,
                                                 replacement.temporary,
                                                 sizeof replacement.temporary);
        return replacement.file != nullptr ? REPLACE_OK : REPLACE_CANNOT_CREATE;
    }
    if (!S_ISREG(info.st_mode)) {
        replacement.way = WRITE_DEVICE;
        replacement.file = open_in_place(replacement.target);
        return replacement.file != nullptr ? REPLACE_OK : REPLACE_CANNOT_OPEN;
    }
    // A file that a plain fopen could not write is not replaced either.
    if (check_writable(replacement.target) != 0)
        return REPLACE_CANNOT_CREATE;
    replacement.way = WRITE_REPLACING;
    replacement.file = create_temporary_file(replacement.target, &info, replacement.temporary,
                                             sizeof replacement.temporary);
    if (replacement.file != nullptr)
        return REPLACE_OK;
    return begin_in_place(replacement, size);
}

int finish_replacement(FileReplacement &replacement, int written)
{
    FILE *file = replacement.file;
    replacement.file = nullptr;
    int ok = written;
    if (replacement.way == WRITE_IN_PLACE)
        ok = ok && end_file_here(file) == 0; // a shorter new text leaves no old tail behind
    // The data goes to the disk before the rename: a crash just after it must find the new
    // contents where the old file stood, not an empty file.
    if (replacement.way == WRITE_REPLACING)
        ok = ok && sync_file(file) == 0;
    ok = fclose(file) == 0 && ok;
    if (replacement.way == WRITE_IN_PLACE || replacement.way == WRITE_DEVICE)
        return ok ? 0 : -1;
    if (ok && move_file_over(replacement.temporary, replacement.target) == 0)
        return replacement.way == WRITE_REPLACING ? sync_folder_entry(replacement.target) : 0;
    const int reason = errno;
    remove(replacement.temporary);
    errno = reason;
    return -1;
}
