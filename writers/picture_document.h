// Every format's picture through one call: what is to be written, made from the picture geometry
// and the options, and written into the stream that files/ hands it.
#pragma once

#include <cstdio>
#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"
#include "raster/glyphs.h"
#include "writers/bmp_writer.h"
#include "writers/picture_formats.h"

struct CairoWriters;

// How the picture is written, besides its format.
struct PictureOptions {
    const char *title;            // the proposition, which SVG, PDF, PNG, TeX and JSON carry
    PictureBackground background; // under the ink of the formats with paper
    int depth;                    // of a BMP: 16 or 24, the screen's depth it is drawn for
    int scale;                    // of a PNG: 1 to PNG_SCALE_LIMIT
    const PictureGlyphs *glyphs;  // the bitmap fonts a BMP is drawn in
    const CairoWriters *cairo;    // the writers of PDF and PNG, once their module is loaded
};

// A picture ready to be written: the bytes of a document made whole (SVG, PDF, DOT, TeX, JSON),
// or what draws it into the file a band of rows at a time (BMP, PNG), whose memory is had.
struct PictureDocument {
    PictureFormat format = FORMAT_NONE;
    bool whole = false;  // bytes holds the document, which may go to standard output too
    std::string bytes;
    long long size = 0;  // the bytes it will write; 0 when known only once written (a PNG)
    const TreePicture *picture = nullptr; // what a streamed document draws, and how
    PictureOptions options = {};
    BmpBands bands;
};

// picture in format as document. Done; OUTCOME_NO_MEMORY (nothing is written then), OUTCOME_NO_FONT
// (of PDF and PNG), or OUTCOME_UNSUPPORTED for a format that this build does not write or a
// picture that it does not take (a BMP of neither 16 nor 24 bits, PDF or PNG without their
// writers). picture and options.glyphs must outlive document.
Outcome picture_document(PictureFormat format, const TreePicture &picture,
                         const PictureOptions &options, PictureDocument &document);
// Writes the PictureDocument at document into file, as files/picture_file.h calls the writers
// of its streams; a BMP's bands are drawn into as it goes. The caller opens and closes file.
// Done, or the failed write. (Not in the page's build, which writes no file.)
Outcome write_picture_document(FILE *file, void *document);
