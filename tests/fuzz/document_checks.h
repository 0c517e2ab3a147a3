// The picture path's fuzz target's checks of the SVG and DOT written from a picture.
#pragma once

#include <string>

#include "picture/picture.h"

// nullptr when svg is well-formed XML whose root is <svg> and holds an element for the paper,
// each box, the rule (where there is one), each line, each line of the header and each label;
// otherwise what is wrong.
const char *svg_fault(const std::string &svg, const TreePicture &picture);
// nullptr when dot is a DOT digraph, every string closed and in UTF-8, that declares each node
// of picture once before any edge and gives each child link as one edge; otherwise what is
// wrong.
const char *dot_fault(const std::string &dot, const TreePicture &picture);
