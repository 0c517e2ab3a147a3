// The tree picture's tree as JSON data, as docs/tree.schema.json describes it.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "picture/picture.h"

// The proposition (title), its formulas, the picture's size and every node with its kind, name,
// children, box and label centre, into json. Done, or OUTCOME_NO_MEMORY.
Outcome picture_json(const TreePicture &picture, const char *title, std::string &json);
