// The one road from a picture to its format's bytes: each format's writer, chosen here once.
#include "writers/picture_document.h"

#include "writers/dot_writer.h"
#include "writers/json_writer.h"
#include "writers/svg_writer.h"
#include "writers/tikz_writer.h"
#ifdef VORN_CAIRO
#include "writers/cairo_writer.h"
#endif

// The document made whole into document.bytes, for the formats that are small whatever the
// picture (all but BMP and PNG).
static Outcome whole_document(PictureFormat format, const TreePicture &picture,
                              const PictureOptions &options, std::string &bytes)
{
    switch (format) {
    case FORMAT_SVG: return picture_svg(picture, options.title, options.background, bytes);
    case FORMAT_DOT: return picture_dot(picture, bytes);
    case FORMAT_TEX: return picture_tikz(picture, options.title, options.background, bytes);
    case FORMAT_JSON: return picture_json(picture, options.title, bytes);
#ifdef VORN_CAIRO
    case FORMAT_PDF:
        if (options.cairo == nullptr)
            break;
        return options.cairo->picture_pdf(picture, options.title, options.background, bytes);
#endif
    default: break;
    }
    return failure(OUTCOME_UNSUPPORTED);
}

Outcome picture_document(PictureFormat format, const TreePicture &picture,
                         const PictureOptions &options, PictureDocument &document)
{
    document.format = format;
    document.picture = &picture;
    document.options = options;
    if (format == FORMAT_NONE || !picture_format_info(format).written)
        return failure(OUTCOME_UNSUPPORTED);
#ifdef VORN_BMP
    if (format == FORMAT_BMP) {
        // The bands come first: a picture that cannot be drawn touches no file.
        if (options.glyphs == nullptr)
            return failure(OUTCOME_UNSUPPORTED);
        document.size = picture_bmp_size(picture);
        return make_bmp_bands(document.bands, picture, options.depth);
    }
#endif
#ifdef VORN_CAIRO
    // Its size is known only once it is compressed: nothing is reserved ahead.
    if (format == FORMAT_PNG)
        return options.cairo != nullptr ? done() : failure(OUTCOME_UNSUPPORTED);
#endif
    const Outcome made = whole_document(format, picture, options, document.bytes);
    document.whole = !made.failed();
    document.size = static_cast<long long>(document.bytes.size());
    return made;
}
