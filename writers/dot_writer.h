// The tree picture's tree as a Graphviz graph in the DOT language.
#pragma once

#include <string>

#include "picture/picture.h"

// The graph of picture's nodes into dot. 0, or -1 when there is not memory enough for it.
int picture_dot(const TreePicture &picture, std::string &dot);
