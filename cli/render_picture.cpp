// Reading a proposition file, and writing the tree picture through the safe replacement.
#include "cli/render_picture.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/embedded_fonts.h"
#include "cli/printable.h"
#include "files/picture_file.h"
#include "files/proposition_file.h"
#include "picture/picture.h"
#include "platform/system.h"
#include "words/words.h"
#include "writers/bmp_writer.h"
#include "writers/dot_writer.h"
#include "writers/json_writer.h"
#include "writers/svg_writer.h"
#include "writers/tikz_writer.h"
#ifdef VORN_CAIRO
#include "writers/cairo_writer.h"
#endif

// "vorn-render: 'FILE': " and notice, a line of standard error.
static void print_file_notice(const char *path, const std::string &notice)
{
    fprintf(stderr, RENDER_FILE_FORMAT, printable_text(path).c_str());
    fprintf(stderr, "%s\n", notice.c_str());
}

int load_proposition_file(const char *path, char *text, std::string &error)
{
    text[0] = '\0'; // an empty file reads nothing: the empty proposition
    LineCut cut;
    const Outcome read = read_proposition_file(path, text, &cut);
    if (read.failed()) {
        error = quoted(CANNOT_READ_FORMAT, path);
        append_reason(error, read.error);
        return -1;
    }
    // The user counts characters from 1, as a refusal names them.
    if (cut.kind == LINE_CUT_AT_NUL)
        print_file_notice(path, formatted(LINE_CUT_AT_NUL_FORMAT, cut.position + 1));
    else if (cut.kind == LINE_CUT_AT_LENGTH)
        print_file_notice(path, formatted(LINE_CUT_AT_LENGTH_FORMAT, MAX_LOADED_LENGTH));
    return 0;
}

bool replaces_file(const char *output, const char *input)
{
    FileIdentity written, read;
    return identify_file(output, written) == 0 && identify_file(input, read) == 0 &&
           read.regular && same_file(written, read);
}

#ifdef VORN_CAIRO
// The one line that says why the module could not be loaded.
static std::string module_trouble(const ModuleFailure &failure)
{
    const std::string path = printable_text(failure.path.c_str());
    switch (failure.kind) {
    case MODULE_NOT_LOADED:
        return formatted(MODULE_NOT_LOADED_FORMAT, path.c_str(),
                         printable_text(failure.loader_message.c_str()).c_str());
    case MODULE_WITHOUT_SYMBOL:
        return formatted(MODULE_WITHOUT_SYMBOL_FORMAT, path.c_str());
    case MODULE_NOT_FOUND:
        break;
    }
    std::string message = formatted(MODULE_NOT_FOUND_FORMAT, path.c_str(),
                                    printable_text(failure.other_path.c_str()).c_str());
    append_reason(message, failure.error);
    return message;
}

// The cairo writers, from the module loaded the first time they are needed; nullptr with the
// reason in error when it cannot be loaded.
static const CairoWriters *cairo_writers(std::string &error)
{
    static const CairoWriters *writers = nullptr;
    if (writers == nullptr) {
        ModuleFailure failure{};
        writers = static_cast<const CairoWriters *>(load_module_symbol(
            CAIRO_MODULE_NAME, VORN_MODULE_DIR, CAIRO_WRITERS_SYMBOL, failure));
        if (writers == nullptr)
            error = module_trouble(failure);
    }
    return writers;
}
#else
struct CairoWriters;
#endif

// The bytes of a picture that is made whole before it is written (all but BMP and PNG are
// small), which also lets the text formats go to standard output.
static Outcome document_bytes(const TreePicture &picture, const PictureRequest &request,
                              [[maybe_unused]] const CairoWriters *cairo, std::string &bytes)
{
    switch (request.format) {
    case FORMAT_SVG:
        return picture_svg(picture, request.title, request.background, bytes);
    case FORMAT_DOT:
        return picture_dot(picture, bytes);
    case FORMAT_TEX:
        return picture_tikz(picture, request.title, request.background, bytes);
    case FORMAT_JSON:
        return picture_json(picture, request.title, bytes);
#ifdef VORN_CAIRO
    case FORMAT_PDF:
        return cairo->picture_pdf(picture, request.title, request.background, bytes);
#endif
    default:
        return failure(OUTCOME_UNSUPPORTED); // the options let no other format come here
    }
}

#ifdef VORN_CAIRO
struct PngJob {
    const TreePicture &picture;
    const PictureRequest &request;
    const CairoWriters *cairo;
};

static Outcome write_png(FILE *file, const void *context)
{
    const PngJob &job = *static_cast<const PngJob *>(context);
    return job.cairo->write_picture_png(file, job.picture, job.request.scale, job.request.title,
                                        job.request.background);
}
#endif

static Outcome write_standard_output(const std::string &bytes)
{
    if (fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || fflush(stdout) != 0)
        return write_failure();
    return done();
}

static Outcome write_picture(FileReplacement &replacement, const char *path,
                             const TreePicture &picture, const PictureGlyphs &glyphs,
                             const PictureRequest &request, const CairoWriters *cairo)
{
    if (request.format == FORMAT_BMP) {
        // The bands come first: a picture that cannot be drawn touches no file.
        BmpBands bands;
        const Outcome made = make_bmp_bands(bands, picture, request.depth);
        if (made.failed())
            return made;
        const BmpStream bmp{bands, picture, glyphs};
        return prepare_picture_stream(replacement, path, picture_bmp_size(picture),
                                      write_bmp_stream, &bmp);
    }
#ifdef VORN_CAIRO
    if (request.format == FORMAT_PNG) {
        // Its size is known only once it is compressed: nothing is reserved ahead.
        const PngJob job{picture, request, cairo};
        return prepare_picture_stream(replacement, path, 0, write_png, &job);
    }
#endif
    std::string bytes;
    const Outcome made = document_bytes(picture, request, cairo, bytes);
    if (made.failed())
        return made;
    return path == nullptr ? write_standard_output(bytes)
                           : prepare_picture_bytes(replacement, path, bytes);
}

// The system's reason why the font cannot be read, when the writer had none: FreeType says only
// that it could not load the face. 0 when its first byte can be read: the file is there, but
// holds no font.
static int font_reason(const Outcome &outcome)
{
    if (outcome.error != 0 || outcome.about == nullptr)
        return outcome.error;
    FILE *file = fopen(outcome.about, "rb");
    if (file == nullptr)
        return errno;
    const int reason = getc(file) == EOF && ferror(file) ? errno : 0;
    fclose(file);
    return reason;
}

// The one line that says why the picture could not be written to path (null: standard output).
static std::string describe_failure(const Outcome &outcome, const char *path)
{
    std::string error;
    int reason = outcome.error;
    if (outcome.kind == OUTCOME_NO_MEMORY) {
        error = CANNOT_MAKE_PICTURE;
    } else if (outcome.kind == OUTCOME_NO_FONT) {
        error = quoted(CANNOT_READ_FONT_FORMAT, outcome.about);
        reason = font_reason(outcome);
        if (reason == 0)
            return error + ": " + FONT_DAMAGED;
    } else if (path == nullptr) {
        error = CANNOT_WRITE_STANDARD_OUTPUT;
    } else {
        error = quoted(CANNOT_WRITE_FORMAT, path);
    }
    append_reason(error, reason);
    return error;
}

int prepare_tree_picture(FileReplacement &replacement, const char *path, const SyntaxTree &tree,
                         const PictureRequest &request, std::string &error)
{
    replacement.temporary[0] = '\0'; // nothing waits until a picture is prepared
    const CairoWriters *cairo = nullptr;
#ifdef VORN_CAIRO
    if (request.format == FORMAT_PDF || request.format == FORMAT_PNG) {
        cairo = cairo_writers(error);
        if (cairo == nullptr)
            return -1;
    }
#endif
    // Only the BMP is drawn in the bitmap fonts; the documents set their text as text.
    const PictureGlyphs glyphs = embedded_picture_glyphs();
    TreePicture picture;
    const int made = request.format == FORMAT_BMP
                         ? make_tree_picture(tree, glyph_text_measure(glyphs), picture)
                         : make_document_picture(tree, request.document, picture);
    Outcome result = made == 0 ? write_picture(replacement, path, picture, glyphs, request, cairo)
                               : failure(OUTCOME_NO_MEMORY);
    if (!result.failed())
        return 0;
    error = describe_failure(result, path);
    return -1;
}

int commit_tree_picture(FileReplacement &replacement, const char *path, std::string &error)
{
    const Outcome committed = commit_replacement(replacement);
    if (!committed.failed())
        return 0;
    error = describe_failure(committed, path);
    return -1;
}

int write_tree_picture(const char *path, const SyntaxTree &tree, const PictureRequest &request,
                       std::string &error)
{
    FileReplacement replacement;
    if (prepare_tree_picture(replacement, path, tree, request, error) != 0)
        return -1;
    return commit_tree_picture(replacement, path, error);
}
