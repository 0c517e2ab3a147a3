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

// The existing regular file written in place, with the room for its new contents reserved
// before anything in it is overwritten. It is locked from then until it is closed, so that
// writers of one file follow one another and each leaves it whole: without the lock, one
// writer's end would cut another's picture, or another's bytes would run on past it.
static Outcome begin_in_place(FileReplacement &replacement, long long size)
{
    replacement.temporary[0] = '\0';
    replacement.way = WRITE_IN_PLACE;
    const Outcome begun = open_in_place(replacement.target, replacement.file);
    if (begun.failed())
        return begun;
    Outcome ready = lock_file(replacement.file);
    if (!ready.failed())
        ready = reserve_file_size(replacement.file, size);
    if (!ready.failed())
        return ready;
    // Nothing was written: closing cannot lose data, and the lock's or the reservation's reason
    // is the one given.
    fclose(replacement.file);
    replacement.file = nullptr;
    return ready;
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
    const Outcome resolved =
        resolve_links(path, replacement.target, sizeof replacement.target, &descriptor);
    if (resolved.failed())
        return resolved;
    if (descriptor < 0)
        descriptor = descriptor_named(replacement.target);
    // A rename would take the file away from the descriptor, which would go on writing the old.
    if (descriptor >= 0) {
        replacement.way = WRITE_DESCRIPTOR;
        return open_descriptor(descriptor, replacement.file);
    }
    struct stat info;
    if (stat(replacement.target, &info) != 0) {
        if (errno != ENOENT)
            return write_failure();
        replacement.way = WRITE_NEW;
        return create_temporary_file(replacement.target, nullptr, replacement.temporary,
                                     replacement.file);
    }
    if (!S_ISREG(info.st_mode)) {
        replacement.way = WRITE_DEVICE;
        return open_in_place(replacement.target, replacement.file);
    }
    // A file that a plain fopen could not write is not replaced either.
    const Outcome writable = check_writable(replacement.target);
    if (writable.failed())
        return writable;
    replacement.way = WRITE_REPLACING;
    if (!create_temporary_file(replacement.target, &info, replacement.temporary, replacement.file)
             .failed())
        return done();
    return begin_in_place(replacement, size);
}

Outcome close_replacement(FileReplacement &replacement, const Outcome &written)
{
    FILE *file = replacement.file;
    replacement.file = nullptr;
    Outcome result = written;
    const bool in_place = replacement.way == WRITE_IN_PLACE;
    // A shorter new text leaves no old tail behind; the next writer may begin then.
    if (!result.failed() && in_place)
        result = end_file_here(file);
    if (in_place) {
        const Outcome unlocked = unlock_file(file);
        if (!result.failed())
            result = unlocked;
    }
    // The data goes to the disk before the rename: a crash just after it must find the new
    // contents where the old file stood, not an empty file.
    if (!result.failed() && replacement.way == WRITE_REPLACING &&
        replacement.durability == DURABLE)
        result = sync_file(file);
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
    const Outcome moved = move_temporary_file(replacement.temporary, replacement.target);
    if (moved.failed()) {
        cancel_replacement(replacement);
        return moved;
    }
    replacement.temporary[0] = '\0';
    if (replacement.way == WRITE_REPLACING && replacement.durability == DURABLE)
        return sync_folder_entry(replacement.target);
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
