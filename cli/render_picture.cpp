// Reading a proposition file, and writing the tree picture through the safe replacement.
#include "cli/render_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/headless.h"
#include "cli/options.h"
#include "cli/printable.h"
#include "files/picture_file.h"
#include "files/proposition_file.h"
#include "picture/picture.h"
#include "platform/system.h"
#include "words/words.h"
#include "writers/dot_writer.h"
#include "writers/json_writer.h"
#include "writers/svg_writer.h"
#include "writers/tikz_writer.h"
#ifdef VORN_CAIRO
#include "writers/cairo_writer.h"
#endif

int load_proposition_file(const char *path, char *text, char *error, int error_size)
{
    text[0] = '\0'; // an empty file reads nothing: the empty proposition
    errno = 0;
    if (read_proposition_file(path, text) != FILE_OK) {
        const int reason = errno;
        format_quoted(error, error_size, CANNOT_READ_FORMAT, path);
        append_reason(error, error_size, reason);
        return -1;
    }
    return 0;
}

#ifdef VORN_CAIRO
// The cairo writers, from the module loaded the first time they are needed; nullptr with the
// reason in error when it cannot be loaded.
static const CairoWriters *cairo_writers(char *error, int error_size)
{
    static const CairoWriters *writers = nullptr;
    if (writers == nullptr)
        writers = static_cast<const CairoWriters *>(load_module_symbol(
            CAIRO_MODULE_NAME, VORN_MODULE_DIR, CAIRO_WRITERS_SYMBOL, error,
            static_cast<size_t>(error_size)));
    return writers;
}
#else
struct CairoWriters;
#endif

// The bytes of a picture that is made whole before it is written (all but BMP and PNG are
// small), which also lets the text formats go to standard output. A PICTURE_ result.
static int document_bytes(const TreePicture &picture, const PictureRequest &request,
                          [[maybe_unused]] const CairoWriters *cairo, std::string &bytes)
{
    switch (request.format) {
    case FORMAT_SVG:
        return picture_svg(picture, request.title, request.background, bytes) == 0
                   ? PICTURE_OK
                   : PICTURE_NO_MEMORY;
    case FORMAT_DOT:
        return picture_dot(picture, bytes) == 0 ? PICTURE_OK : PICTURE_NO_MEMORY;
    case FORMAT_TEX:
        return picture_tikz(picture, request.title, request.background, bytes) == 0
                   ? PICTURE_OK
                   : PICTURE_NO_MEMORY;
    case FORMAT_JSON:
        return picture_json(picture, request.title, bytes) == 0 ? PICTURE_OK : PICTURE_NO_MEMORY;
#ifdef VORN_CAIRO
    case FORMAT_PDF:
        return cairo->picture_pdf(picture, request.title, request.background, bytes);
#endif
    default:
        return PICTURE_NO_MEMORY; // the options let no other format come here
    }
}

#ifdef VORN_CAIRO
struct PngJob {
    const TreePicture &picture;
    const PictureRequest &request;
    const CairoWriters *cairo;
};

static int write_png(FILE *file, const void *context)
{
    const PngJob &job = *static_cast<const PngJob *>(context);
    return job.cairo->write_picture_png(file, job.picture, job.request.scale, job.request.title,
                                        job.request.background);
}
#endif

static int write_standard_output(const std::string &bytes)
{
    const bool written = fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return written && fflush(stdout) == 0 ? PICTURE_OK : PICTURE_CANNOT_WRITE;
}

static int write_picture(const char *path, const TreePicture &picture,
                         const PictureFonts &fonts, const PictureRequest &request,
                         const CairoWriters *cairo)
{
    if (request.format == FORMAT_BMP)
        return write_picture_file(path, picture, fonts, request.depth);
#ifdef VORN_CAIRO
    if (request.format == FORMAT_PNG) {
        // Its size is known only once it is compressed: nothing is reserved ahead.
        const PngJob job{picture, request, cairo};
        return write_picture_stream(path, 0, write_png, &job);
    }
#endif
    std::string bytes;
    const int made = document_bytes(picture, request, cairo, bytes);
    if (made != PICTURE_OK)
        return made;
    return strcmp(path, STANDARD_OUTPUT_NAME) == 0 ? write_standard_output(bytes)
                                                   : write_picture_bytes(path, bytes);
}

int write_tree_picture(const char *path, const SyntaxTree &tree, const PictureRequest &request,
                       char *error, int error_size)
{
    const CairoWriters *cairo = nullptr;
#ifdef VORN_CAIRO
    if (request.format == FORMAT_PDF || request.format == FORMAT_PNG) {
        cairo = cairo_writers(error, error_size);
        if (cairo == nullptr)
            return -1;
    }
#endif
    // Only the BMP is drawn in the bitmap fonts; the documents set their text as text.
    const bool bitmap = request.format == FORMAT_BMP;
    const PictureFonts fonts = bitmap ? embedded_picture_fonts() : PictureFonts{nullptr, nullptr};
    TreePicture picture;
    const int made = bitmap ? make_tree_picture(tree, bitmap_text_measure(fonts), picture)
                            : make_document_picture(tree, picture);
    int result = made == 0 ? PICTURE_OK : PICTURE_NO_MEMORY;
    errno = 0;
    if (result == PICTURE_OK)
        result = write_picture(path, picture, fonts, request, cairo);
    const int reason = errno;
    switch (result) {
    case PICTURE_OK:
        return 0;
    case PICTURE_NO_MEMORY:
        snprintf(error, error_size, "%s", CANNOT_MAKE_PICTURE);
        break;
#ifdef VORN_CAIRO
    case PICTURE_NO_FONT:
        format_quoted(error, error_size, CANNOT_READ_FONT_FORMAT, cairo->document_font_file());
        break;
#endif
    default:
        if (strcmp(path, STANDARD_OUTPUT_NAME) == 0) {
            snprintf(error, error_size, "%s", CANNOT_WRITE_STANDARD_OUTPUT);
            break;
        }
        // Most often the folder is missing or closed to us; the system's reason says which.
        format_quoted(error, error_size, CANNOT_WRITE_FORMAT, path);
        if (result == PICTURE_CANNOT_CREATE)
            append_reason(error, error_size, reason);
    }
    return -1;
}
