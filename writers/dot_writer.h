// The tree picture's tree as a Graphviz graph in the DOT language.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"

// The graph of picture's nodes into dot. Done, or OUTCOME_NO_MEMORY.
Outcome picture_dot(const TreePicture &picture, std::string &dot);
