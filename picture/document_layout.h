// The documents' own layout of the tree picture: boxes that hold their labels, their page.
#pragma once

#include <cstddef>
#include <vector>

#include "picture/picture.h"

// Turns picture, as make_tree_picture lays it out without bitmap fonts, into the documents'
// picture on the page and with the header that options give; breaks are the offsets in
// header_run after which its line may wrap. Throws std::bad_alloc when memory runs out.
void lay_out_document(const DocumentOptions &options, const std::vector<size_t> &breaks,
                      TreePicture &picture);
