// Loading the resource archive: one read, the check, and the objects made from those bytes.
#include "resources/resource_loader.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/picture.h"
#include "resources/archive.h"

enum {
    // Far more than the archive's contents (about 1.2 MB); a larger file is not the archive.
    ARCHIVE_MAX_BYTES = 64 * 1024 * 1024,
    READ_BLOCK_BYTES = 64 * 1024,
};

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
    // The picture's text is drawn from the two fonts' glyph bits.
    for (int index : {RES_FONT, RES_SYMBOL_FONT})
        if (!is_mono_font(archive_font(archive, index)))
            return 0;
    // The intro page fills the page area, where the tree page shows a window as large as the
    // screen's paper.
    const BITMAP *intro = archive_bitmap(archive, RES_INTRO_PICTURE);
    return intro->w >= SCREEN_PAPER_WIDTH && intro->h >= SCREEN_PAPER_HEIGHT;
}

// ---- A packfile over bytes in memory ----------------------------------------------------------

namespace {

struct MemoryFile {
    const unsigned char *begin;
    const unsigned char *at;
    const unsigned char *end;
};

} // namespace

static MemoryFile &memory(void *file)
{
    return *static_cast<MemoryFile *>(file);
}

static int memory_fclose(void *)
{
    return 0;
}

static int memory_getc(void *file)
{
    MemoryFile &m = memory(file);
    return m.at < m.end ? *m.at++ : EOF;
}

static int memory_ungetc(int c, void *file)
{
    MemoryFile &m = memory(file);
    if (m.at == m.begin || m.at[-1] != c)
        return EOF;
    m.at--;
    return c;
}

static long memory_fread(void *p, long n, void *file)
{
    MemoryFile &m = memory(file);
    long left = static_cast<long>(m.end - m.at);
    if (n > left)
        n = left;
    memcpy(p, m.at, static_cast<size_t>(n));
    m.at += n;
    return n;
}

static int memory_putc(int, void *)
{
    return EOF;
}

static long memory_fwrite(const void *, long, void *)
{
    return 0;
}

static int memory_fseek(void *file, int offset)
{
    MemoryFile &m = memory(file);
    if (offset > m.end - m.at) {
        m.at = m.end;
        return -1;
    }
    m.at += offset;
    return 0;
}

// As the library's own files: the end is reported once it is reached, not after a failed read.
static int memory_feof(void *file)
{
    MemoryFile &m = memory(file);
    return m.at >= m.end;
}

static int memory_ferror(void *)
{
    return 0;
}

static const PACKFILE_VTABLE MEMORY_VTABLE = {
    memory_fclose, memory_getc,  memory_ungetc, memory_fread,  memory_putc,
    memory_fwrite, memory_fseek, memory_feof,   memory_ferror,
};

// ---- Objects from the checked bytes -----------------------------------------------------------

// The library's reader of one object kind, from the table that load_datafile consults. The
// datafile loader itself cannot read from memory: it opens each object as a chunk of its file,
// which a packfile over memory cannot give; the readers take any packfile.
static void *read_object(int kind, MemoryFile chunk)
{
    for (int i = 0; i < MAX_DATAFILE_TYPES; i++) {
        if (_datafile_type[i].type == kind && _datafile_type[i].load != nullptr) {
            PACKFILE *f = pack_fopen_vtable(&MEMORY_VTABLE, &chunk);
            if (f == nullptr)
                return nullptr;
            void *object = _datafile_type[i].load(f, static_cast<long>(chunk.end - chunk.begin));
            pack_fclose(f);
            return object;
        }
    }
    return nullptr;
}

// One property: its kind, its size and its UTF-8 text, turned into the current text format as
// the datafile loader does it. The text is allocated as the library allocates it, since
// unload_datafile releases it.
static bool read_property(PACKFILE *f, DATAFILE_PROPERTY *property)
{
    property->type = static_cast<int>(pack_mgetl(f));
    long size = pack_mgetl(f);
    char *text = static_cast<char *>(_AL_MALLOC_ATOMIC(static_cast<size_t>(size) + 1));
    if (text == nullptr)
        return false;
    pack_fread(text, size, f);
    text[size] = '\0';
    if (need_uconvert(text, U_UTF8, U_CURRENT)) {
        int length = uconvert_size(text, U_UTF8, U_CURRENT);
        char *converted = static_cast<char *>(_AL_MALLOC_ATOMIC(static_cast<size_t>(length)));
        if (converted != nullptr)
            do_uconvert(text, U_UTF8, converted, U_CURRENT, length);
        _AL_FREE(text);
        text = converted;
    }
    property->dat = text;
    return text != nullptr;
}

static void release_texts(const std::vector<DATAFILE_PROPERTY> &properties)
{
    for (const DATAFILE_PROPERTY &p : properties)
        _AL_FREE(p.dat);
}

// The properties read before an object as the list the library keeps them in, ending with a
// DAT_END entry; nullptr for none. ok turns false when memory runs out.
static DATAFILE_PROPERTY *property_list(const std::vector<DATAFILE_PROPERTY> &properties, bool &ok)
{
    if (properties.empty())
        return nullptr;
    auto *list = static_cast<DATAFILE_PROPERTY *>(
        _AL_MALLOC(sizeof(DATAFILE_PROPERTY) * (properties.size() + 1)));
    if (list == nullptr) {
        ok = false;
        return nullptr;
    }
    std::copy(properties.begin(), properties.end(), list);
    list[properties.size()] = DATAFILE_PROPERTY{nullptr, DAT_END};
    return list;
}

// Reads the count objects that follow into archive, each with the properties before it, as
// load_datafile does it; archive ends after the objects read. f reads file, whose position is
// where the next object's data begins once its sizes are read.
static bool read_objects(PACKFILE *f, const MemoryFile &file, long count, DATAFILE *archive)
{
    std::vector<DATAFILE_PROPERTY> properties;
    bool ok = true;
    archive[0] = DATAFILE{nullptr, DAT_END, 0, nullptr};
    for (long i = 0; ok && i < count;) {
        int kind = static_cast<int>(pack_mgetl(f));
        if (kind == DAT_PROPERTY) {
            DATAFILE_PROPERTY property{nullptr, DAT_END};
            ok = read_property(f, &property);
            if (ok)
                properties.push_back(property);
            continue;
        }
        pack_mgetl(f); // the stored size
        long data_size = pack_mgetl(f);
        void *object = read_object(kind, MemoryFile{file.at, file.at, file.at + data_size});
        pack_fseek(f, static_cast<int>(data_size));
        if (object == nullptr) {
            ok = false;
            break;
        }
        archive[i] = DATAFILE{object, kind, data_size, property_list(properties, ok)};
        archive[++i] = DATAFILE{nullptr, DAT_END, 0, nullptr};
        if (ok)
            properties.clear(); // their texts belong to the object's list now
    }
    release_texts(properties);
    return ok;
}

DATAFILE *load_archive_bytes(const unsigned char *bytes, size_t size)
{
    if (!archive_is_well_formed(bytes, size))
        return nullptr;
    MemoryFile file{bytes, bytes, bytes + size};
    PACKFILE *f = pack_fopen_vtable(&MEMORY_VTABLE, &file);
    if (f == nullptr)
        return nullptr;
    pack_mgetl(f); // DAT_MAGIC
    long count = pack_mgetl(f);
    auto *archive =
        static_cast<DATAFILE *>(_AL_MALLOC(sizeof(DATAFILE) * static_cast<size_t>(count + 1)));
    if (archive != nullptr && !read_objects(f, file, count, archive)) {
        unload_datafile(archive);
        archive = nullptr;
    }
    pack_fclose(f);
    return archive;
}

// ---- Reading the file -------------------------------------------------------------------------

// All of name's contents through the packfile layer, which undoes the password and the
// compression, and finds the archive appended to the executable for "#".
static bool read_archive(const char *name, std::vector<unsigned char> &bytes)
{
    PACKFILE *f = pack_fopen(name, F_READ_PACKED);
    if (f == nullptr)
        return false;
    long got = READ_BLOCK_BYTES;
    while (got == READ_BLOCK_BYTES && bytes.size() <= ARCHIVE_MAX_BYTES) {
        size_t at = bytes.size();
        bytes.resize(at + READ_BLOCK_BYTES);
        got = pack_fread(bytes.data() + at, READ_BLOCK_BYTES, f);
        bytes.resize(at + static_cast<size_t>(got));
    }
    bool read = !pack_ferror(f) && bytes.size() <= ARCHIVE_MAX_BYTES;
    pack_fclose(f);
    return read;
}

DATAFILE *load_checked_archive(const char *name)
{
    std::vector<unsigned char> bytes;
    if (!read_archive(name, bytes))
        return nullptr;
    DATAFILE *archive = load_archive_bytes(bytes.data(), bytes.size());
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
    // The password is the library's state for every packfile; no later file is to be encrypted.
    packfile_password(nullptr);
    return archive;
}
