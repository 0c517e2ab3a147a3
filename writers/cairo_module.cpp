// The module of the cairo writers: the one table vorn-render looks up once it has loaded it.
#include "writers/cairo_writer.h"

extern "C" {
__attribute__((visibility("default"))) extern const CairoWriters vorn_cairo_writers;
const CairoWriters vorn_cairo_writers = {picture_pdf, write_picture_png};
}
