// A picture document written into the stream of its file: its bytes, or its bands drawn.
#include "writers/picture_document.h"

#ifdef VORN_CAIRO
#include "writers/cairo_writer.h"
#endif

// Sends a document that picture_document has prepared into an open stream: finished bytes in one
// write, a BMP or PNG through its own band writer. context must point to a PictureDocument whose
// picture still exists.
Outcome write_picture_document(FILE *file, void *context)
{
    PictureDocument &document = *static_cast<PictureDocument *>(context);
    if (document.whole) {
        const std::string &bytes = document.bytes;
        return fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? done()
                                                                           : write_failure();
    }
#ifdef VORN_BMP
    if (document.format == FORMAT_BMP)
        return write_bmp_bands(file, document.bands, *document.picture, *document.options.glyphs);
#endif
#ifdef VORN_CAIRO
    if (document.format == FORMAT_PNG) {
        const PictureOptions &o = document.options;
        // cairo is used untested because picture_document refuses a PNG when it is null.
        return o.cairo->write_picture_png(file, *document.picture, o.scale, o.title,
                                          o.background);
    }
#endif
    // Reached, for example, by an SVG whose making failed, since whole stayed false.
    return failure(OUTCOME_UNSUPPORTED);
}
