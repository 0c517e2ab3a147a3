// Reading a proposition file, and writing the tree picture through the safe replacement.
#include "cli/render_picture.h"

#include <cstdio>
#include <string>

#include "cli/embedded_fonts.h"
#include "cli/trouble.h"
#include "files/picture_file.h"
#include "files/proposition_file.h"
#include "platform/system.h"
#include "words/words.h"
#include "writers/picture_document.h"
#ifdef VORN_CAIRO
#include "writers/cairo_writer.h"
#endif

// "vorn-render: 'FILE': " and notice, a line of standard error.
static void print_file_notice(const char *path, const std::string &notice)
{
    fputs(message(RENDER_FILE_FORMAT, path).c_str(), stderr);
    fprintf(stderr, "%s\n", notice.c_str());
}

int load_proposition_file(const char *path, char *text)
{
    text[0] = '\0'; // an empty file reads nothing: the empty proposition
    LineCut cut;
    const Outcome read = read_proposition_file(path, text, &cut);
    if (read.failed())
        return trouble(read, message(CANNOT_READ_FORMAT, path));
    // The user counts characters from 1, as a refusal names them.
    if (cut.kind == LINE_CUT_AT_NUL)
        print_file_notice(path, message(LINE_CUT_AT_NUL_FORMAT, cut.position + 1));
    else if (cut.kind == LINE_CUT_AT_LENGTH)
        print_file_notice(path, message(LINE_CUT_AT_LENGTH_FORMAT, MAX_LOADED_LENGTH));
    return EXIT_VALID;
}

bool replaces_file(const char *output, const char *input)
{
    FileIdentity written, read;
    return !identify_file(output, written).failed() && !identify_file(input, read).failed() &&
           read.regular && same_file(written, read);
}

// The cairo writers, from the module loaded the first time they are needed; null, with what
// went wrong said, when it cannot be loaded.
static const CairoWriters *cairo_writers()
{
#ifdef VORN_CAIRO
    static const CairoWriters *writers = nullptr;
    if (writers == nullptr) {
        ModuleFailure failure{};
        writers = static_cast<const CairoWriters *>(load_module_symbol(
            CAIRO_MODULE_NAME, VORN_MODULE_DIR, CAIRO_WRITERS_SYMBOL, failure));
        if (writers == nullptr)
            trouble(failure);
    }
    return writers;
#else
    return nullptr; // the options let no format of the cairo writers come here
#endif
}

static Outcome write_standard_output(const std::string &bytes)
{
    if (fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || fflush(stdout) != 0)
        return write_failure();
    return done();
}

// What could not be done when the picture of path (null: standard output) failed.
static std::string writing(const char *path)
{
    return path == nullptr ? std::string(CANNOT_WRITE_STANDARD_OUTPUT)
                           : message(CANNOT_WRITE_FORMAT, path);
}

int prepare_tree_picture(FileReplacement &replacement, const char *path, const SyntaxTree &tree,
                         const PictureRequest &request)
{
    replacement.temporary[0] = '\0'; // nothing waits until a picture is prepared
    const CairoWriters *cairo = nullptr;
    if (picture_format_info(request.format).by_cairo && (cairo = cairo_writers()) == nullptr)
        return EXIT_TROUBLE;
    // Only the BMP is drawn in the bitmap fonts; the documents set their text as text.
    const PictureGlyphs glyphs = embedded_picture_glyphs();
    TreePicture picture;
    Outcome result = request.format == FORMAT_BMP
                         ? make_tree_picture(tree, glyph_text_measure(glyphs), picture)
                         : make_document_picture(tree, request.document, picture);
    PictureDocument document;
    if (!result.failed())
        result = picture_document(
            request.format, picture,
            {request.title, request.background, request.depth, request.scale, &glyphs, cairo},
            document);
    if (!result.failed())
        result = path == nullptr ? write_standard_output(document.bytes)
                                 : prepare_picture_stream(replacement, path, document.size,
                                                          write_picture_document, &document);
    return result.failed() ? trouble(result, writing(path)) : EXIT_VALID;
}

int commit_tree_picture(FileReplacement &replacement, const char *path)
{
    const Outcome committed = commit_replacement(replacement);
    return committed.failed() ? trouble(committed, writing(path)) : EXIT_VALID;
}

int write_tree_picture(const char *path, const SyntaxTree &tree, const PictureRequest &request)
{
    FileReplacement replacement;
    const int prepared = prepare_tree_picture(replacement, path, tree, request);
    return prepared != EXIT_VALID ? prepared : commit_tree_picture(replacement, path);
}
