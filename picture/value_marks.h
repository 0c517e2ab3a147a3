// The values' geometry: a mark beside each box whose node has a known value, and the formula's
// value at the header's end.
#pragma once

#include <string>

#include "picture/picture.h"

// The text that ends the header when the formula's value is known (" = 1" or " = 0"), "" when it
// is not or the picture has no values.
std::string header_value_suffix(const TreePicture &picture);

// Makes picture.marks anew from picture.values and the boxes where they stand now: one mark for
// each node whose value is known, its digit placed in the bitmap fonts that measure measures
// (nullptr: a document's picture, whose digits the documents set). Throws std::bad_alloc when
// memory runs out.
void place_value_marks(TreePicture &picture, const TextMeasure *measure);
