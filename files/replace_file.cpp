// Whole-file replacement through a temporary file in the target's folder, and the kinds of
// target that are written in place.
#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

// How a replacement writes its target.
enum {
    WRITE_NEW,        // into a temporary file that becomes the target, which did not exist
    WRITE_REPLACING,  // into a temporary file that replaces the target
    WRITE_IN_PLACE,   // into the existing regular file itself: its folder took no temporary file
    WRITE_DEVICE,     // into a target that is no regular file, which is never replaced
    WRITE_DESCRIPTOR, // through an open descriptor, which is never replaced
};

// A stream opened in place, or the reason why none was.
static Outcome opened(FileReplacement &replacement, int way, FILE *file)
{
    replacement.way = way;
    replacement.file = file;
    return file != nullptr ? done() : write_failure();
}

// The existing regular file written in place, with the room for its new contents reserved
// before anything in it is overwritten. It is locked from then until it is closed, so that
// writers of one file follow one another and each leaves it whole: without the lock, one
// writer's end would cut another's picture, or another's bytes would run on past it.
static Outcome begin_in_place(FileReplacement &replacement, long long size)
{
    replacement.temporary[0] = '\0';
    const Outcome begun = opened(replacement, WRITE_IN_PLACE, open_in_place(replacement.target));
    if (begun.failed() ||
        (lock_file(replacement.file) == 0 && reserve_file_size(replacement.file, size) == 0))
        return begun;
    // Nothing was written: closing cannot lose data, and the lock's or the reservation's errno
    // is the reason.
    const Outcome no_room = write_failure();
    fclose(replacement.file);
    replacement.file = nullptr;
    return no_room;
}

Outcome begin_replacement(FileReplacement &replacement, const char *path, long long size,
                          Durability durability)
{
    replacement.file = nullptr;
    replacement.temporary[0] = '\0';
    replacement.durability = durability;
    if (path[0] == '\0')
        return failure(OUTCOME_CANNOT_WRITE, ENOENT); // the system takes no empty name either
    int descriptor = -1;
    if (resolve_links(path, replacement.target, sizeof replacement.target, &descriptor) != 0)
        return write_failure();
    if (descriptor < 0)
        descriptor = descriptor_named(replacement.target);
    // A rename would take the file away from the descriptor, which would go on writing the old.
    if (descriptor >= 0)
        return opened(replacement, WRITE_DESCRIPTOR, open_descriptor(descriptor));
    struct stat info;
    if (stat(replacement.target, &info) != 0) {
        if (errno != ENOENT)
            return write_failure();
        return opened(replacement, WRITE_NEW,
                      create_temporary_file(replacement.target, nullptr, replacement.temporary));
    }
    if (!S_ISREG(info.st_mode))
        return opened(replacement, WRITE_DEVICE, open_in_place(replacement.target));
    // A file that a plain fopen could not write is not replaced either.
    if (check_writable(replacement.target) != 0)
        return write_failure();
    replacement.way = WRITE_REPLACING;
    replacement.file = create_temporary_file(replacement.target, &info, replacement.temporary);
    if (replacement.file != nullptr)
        return done();
    return begin_in_place(replacement, size);
}

Outcome close_replacement(FileReplacement &replacement, const Outcome &written)
{
    FILE *file = replacement.file;
    replacement.file = nullptr;
    Outcome result = written;
    // A shorter new text leaves no old tail behind; the next writer may begin then.
    if (!result.failed() && replacement.way == WRITE_IN_PLACE && end_file_here(file) != 0)
        result = write_failure();
    if (replacement.way == WRITE_IN_PLACE && unlock_file(file) != 0 && !result.failed())
        result = write_failure();
    // The data goes to the disk before the rename: a crash just after it must find the new
    // contents where the old file stood, not an empty file.
    if (!result.failed() && replacement.way == WRITE_REPLACING &&
        replacement.durability == DURABLE && sync_file(file) != 0)
        result = write_failure();
    if (fclose(file) != 0 && !result.failed())
        result = write_failure();
    if (result.failed())
        cancel_replacement(replacement);
    return result;
}

Outcome commit_replacement(FileReplacement &replacement)
{
    if (replacement.temporary[0] == '\0')
        return done(); // written in place: finished when closed
    if (move_temporary_file(replacement.temporary, replacement.target) != 0) {
        const Outcome failed = write_failure();
        cancel_replacement(replacement);
        return failed;
    }
    replacement.temporary[0] = '\0';
    if (replacement.way == WRITE_REPLACING && replacement.durability == DURABLE &&
        sync_folder_entry(replacement.target) != 0)
        return write_failure();
    return done();
}

void cancel_replacement(FileReplacement &replacement)
{
    if (replacement.temporary[0] != '\0')
        remove_temporary_file(replacement.temporary);
    replacement.temporary[0] = '\0';
}

Outcome finish_replacement(FileReplacement &replacement, const Outcome &written)
{
    const Outcome closed = close_replacement(replacement, written);
    return closed.failed() ? closed : commit_replacement(replacement);
}
