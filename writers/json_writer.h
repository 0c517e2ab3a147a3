// The tree picture's tree as JSON data, as docs/tree.schema.json describes it.
#pragma once

#include <string>

#include "picture/picture.h"

// The proposition (title), its formulas, the picture's size and every node with its kind, name,
// children, box and label centre, into json. 0, or -1 when there is not memory enough for it.
int picture_json(const TreePicture &picture, const char *title, std::string &json);
