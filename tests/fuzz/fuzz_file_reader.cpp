// Fuzz target of the proposition-file reader against the load rules, and a save and load again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/proposition_file.h"

static std::string work_dir;
static std::string input_path;
static std::string saved_path;

static void remove_work_dir()
{
    unlink(input_path.c_str());
    unlink(saved_path.c_str());
    rmdir(work_dir.c_str());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char dir_template[] = "/tmp/vorn-fuzz-reader-XXXXXX";
    if (mkdtemp(dir_template) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    work_dir = dir_template;
    input_path = work_dir + "/input.vrn";
    saved_path = work_dir + "/saved.vrn";
    atexit(remove_work_dir);
    return 0;
}

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_file_reader: %s\n", what);
    remove_work_dir();
    abort();
}

// The UTF-8 byte-order mark, which a load skips at the start of a file.
static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
enum { MARK_LENGTH = sizeof BYTE_ORDER_MARK - 1 };

// How many bytes at data's start the load skips: a byte-order mark, or none.
static size_t skipped_mark(const uint8_t *data, size_t size)
{
    return size >= MARK_LENGTH && memcmp(data, BYTE_ORDER_MARK, MARK_LENGTH) == 0 ? MARK_LENGTH
                                                                                 : 0;
}

// The proposition that loading these bytes (after a byte-order mark) gives where CR LF is read
// as one newline: the first line, at most 509 characters of it, its newline removed, ending at a
// NUL byte if it holds one. has_line is false for an empty file, which leaves the previous text.
static std::string expected_text(const uint8_t *data, size_t size, bool &has_line)
{
    std::string line;
    size_t i = 0;
    while (i < size && line.size() < FILE_LINE_BOUND - 1) {
        char ch = static_cast<char>(data[i++]);
        if (ch == '\r' && i < size && data[i] == '\n') {
            ch = '\n';
            i++;
        }
        line += ch;
        if (ch == '\n')
            break;
    }
    has_line = !line.empty();
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line.substr(0, line.find('\0'));
}

// What the load rules leave out of the first line's content (before its LF or CR LF): the rest
// from a NUL byte among its first 509 characters, else all past 509 characters.
static LineCut expected_cut(const uint8_t *data, size_t size)
{
    size_t length = 0;
    while (length < size && data[length] != '\n')
        length++;
    if (length < size && length > 0 && data[length - 1] == '\r')
        length--;
    const size_t read = length < MAX_LOADED_LENGTH ? length : MAX_LOADED_LENGTH;
    if (const void *nul = memchr(data, 0, read))
        return {LINE_CUT_AT_NUL, static_cast<int>(static_cast<const uint8_t *>(nul) - data)};
    return {length > MAX_LOADED_LENGTH ? LINE_CUT_AT_LENGTH : LINE_WHOLE, 0};
}

static bool write_bytes(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

// A text that is not all NUL and not all one character, so that a change shows.
static void fill_previous_text(char *text)
{
    for (int i = 0; i < FILE_LINE_BOUND; i++)
        text[i] = static_cast<char>('a' + i % 26);
    strcpy(text, "previous & text");
}

// Arbitrary bytes become a file, which is read with read_proposition_file and compared with what
// the load rules give for those bytes on Windows, where the file is read as a text stream, and
// what they leave out; a text read is then saved and loaded again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!write_bytes(input_path, data, size))
        fail("cannot write the input file");

    // Exactly the bound the reader is promised, so that any byte written past it is caught.
    char *text = new char[FILE_LINE_BOUND];
    fill_previous_text(text);
    char before[FILE_LINE_BOUND];
    memcpy(before, text, FILE_LINE_BOUND);

    LineCut cut;
    if (read_proposition_file(input_path.c_str(), text, &cut).failed()) {
        if (memcmp(text, before, FILE_LINE_BOUND) != 0)
            fail("a failed read changed the text");
        delete[] text;
        return 0;
    }

    const size_t skipped = skipped_mark(data, size);
    bool has_line = false;
    const std::string expected = expected_text(data + skipped, size - skipped, has_line);
    if (!has_line) {
        if (memcmp(text, before, FILE_LINE_BOUND) != 0)
            fail("an empty file changed the text");
        delete[] text;
        return 0;
    }
    const size_t n = strnlen(text, FILE_LINE_BOUND);
    if (n >= FILE_LINE_BOUND)
        fail("the text read is not terminated within the bound");
    if (memchr(text, '\n', n) != nullptr)
        fail("a newline was left in the text");
    if (std::string(text, n) != expected)
        fail("the text read is not the file's first line");
    const LineCut cut_expected = expected_cut(data + skipped, size - skipped);
    if (cut.kind != cut_expected.kind ||
        (cut.kind == LINE_CUT_AT_NUL && cut.position != cut_expected.position))
        fail("the load says it left out something else than it did");

    // Saved and loaded again, the text comes back unchanged. A text ending in a carriage
    // return is left out: its CR and the newline written after it read back as one line end;
    // and one that starts with a byte-order mark, which the load skips.
    if ((n == 0 || text[n - 1] != '\r') && strncmp(text, BYTE_ORDER_MARK, MARK_LENGTH) != 0) {
        if (write_proposition_file(saved_path.c_str(), text).failed())
            fail("the text read cannot be saved");
        char *again = new char[FILE_LINE_BOUND];
        fill_previous_text(again);
        if (read_proposition_file(saved_path.c_str(), again).failed() ||
            strcmp(again, text) != 0)
            fail("a saved text loads back differently");
        delete[] again;
        // The next save makes a new file: replacing one would wait for the disk on every run.
        unlink(saved_path.c_str());
    }
    delete[] text;
    return 0;
}
