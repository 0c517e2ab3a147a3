// vorn_archive_edit: an archive's plain contents (fuzz seeds), or a copy with one field damaged.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/archive.h"

namespace {

enum Edit { SET, ADD };

// One field of one object's chunk, counted from the start of the chunk's data.
struct Damage {
    const char *name;
    int object;
    size_t offset;
    int bytes;
    Edit edit;
    long value;
};

// The offsets follow the font and bitmap layouts: a font's range count at 2 and its first
// range's last character at 9; a bitmap's depth at 0 and its height at 4.
const Damage DAMAGES[] = {
    // No ranges: the font is left without its drawing functions.
    {"font-without-ranges", RES_FONT, 2, 2, SET, 0},
    // The last character below the first: a glyph count below zero.
    {"font-range-reversed", RES_FONT, 9, 4, SET, 0},
    // More glyphs than the chunk holds: the reader runs past its end.
    {"font-glyphs-past-chunk", RES_FONT, 9, 4, ADD, 200},
    // A depth with no bitmap functions: the reader gives up half-way through the object.
    {"intro-unknown-depth", RES_INTRO_PICTURE, 0, 2, SET, 7},
    // Twice the rows that the chunk holds.
    {"intro-pixels-past-chunk", RES_INTRO_PICTURE, 4, 2, ADD, 600},
};

[[noreturn]] void fail(const char *what, const char *detail)
{
    fprintf(stderr, "vorn_archive_edit: %s: %s\n", what, detail);
    exit(1);
}

std::vector<unsigned char> read_contents(const char *path)
{
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    if (f == nullptr)
        fail("cannot read the archive", path);
    std::vector<unsigned char> bytes;
    int c;
    while ((c = pack_getc(f)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    return bytes;
}

void write_file(const char *path, const std::vector<unsigned char> &bytes, const char *mode)
{
    PACKFILE *f = pack_fopen(path, mode);
    long size = static_cast<long>(bytes.size());
    if (f == nullptr || pack_fwrite(bytes.data(), size, f) != size || pack_fclose(f) != 0)
        fail("cannot write", path);
}

unsigned long field(const std::vector<unsigned char> &bytes, size_t at, int n)
{
    if (at + n > bytes.size())
        fail("the archive ends inside a field", "");
    unsigned long value = 0;
    for (int i = 0; i < n; i++)
        value = value << 8 | bytes[at + i];
    return value;
}

// Where the data of the object at index begins: properties are skipped, objects counted.
size_t object_data(const std::vector<unsigned char> &bytes, int index)
{
    size_t at = 8; // DAT_MAGIC and the object count
    for (int objects = 0;;) {
        unsigned long kind = field(bytes, at, 4);
        if (kind == static_cast<unsigned long>(DAT_PROPERTY)) {
            at += 12 + field(bytes, at + 8, 4);
            continue;
        }
        if (objects++ == index)
            return at + 12;
        at += 12 + field(bytes, at + 8, 4);
    }
}

void damage(std::vector<unsigned char> &bytes, const Damage &d)
{
    size_t at = object_data(bytes, d.object) + d.offset;
    unsigned long value = d.edit == SET ? d.value : field(bytes, at, d.bytes) + d.value;
    for (int i = d.bytes - 1; i >= 0; i--, value >>= 8)
        bytes[at + i] = static_cast<unsigned char>(value);
}

} // namespace

// "contents": the bytes as the packfile layer gives them. DAMAGE, a name of the table above: the
// archive with that header field of one object changed, written back with the password, every
// chunk as complete as in the original (the start-up tests' fixtures).
int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: vorn_archive_edit contents|DAMAGE PASSWORD IN OUT\n");
        return 1;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        fail("cannot start the graphics library", "");
    packfile_password(argv[2]);
    std::vector<unsigned char> bytes = read_contents(argv[3]);
    if (strcmp(argv[1], "contents") == 0) {
        packfile_password(nullptr);
        write_file(argv[4], bytes, F_WRITE);
        return 0;
    }
    for (const Damage &d : DAMAGES) {
        if (strcmp(argv[1], d.name) == 0) {
            damage(bytes, d);
            write_file(argv[4], bytes, F_WRITE_PACKED);
            return 0;
        }
    }
    fail("no such damage", argv[1]);
}
