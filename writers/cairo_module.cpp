// The module of the cairo writers: the table of them that vorn-render looks up once it has
// loaded the module.
#include "writers/cairo_writer.h"

extern "C" {
__attribute__((visibility("default"))) extern const CairoWriters vorn_cairo_writers;
const CairoWriters vorn_cairo_writers = {picture_pdf, write_picture_png, document_font_file};
}
