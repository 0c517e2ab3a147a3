// JSON of the tree picture's tree: one object, its nodes in the tree's order, one a line.
#include "writers/json_writer.h"

#include <cstdio>

#include "writers/document_text.h"

namespace {

// In NodeKind's order; arrays of characters, not pointers, which would need writable relocations.
const char KIND_NAMES[][5] = {"none", "atom", "and", "or", "not"};

// A JSON string: quotes, backslashes and control characters escaped; bytes from 0x80 up passed
// on as the UTF-8 they are part of, unless plain, when the rest is kept to printable ASCII.
void add_string(std::string &json, const char *text, bool plain)
{
    json += '"';
    for (const char *p = text; *p != '\0'; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (*p == '"' || *p == '\\') {
            json += '\\';
            json += *p;
        } else if (byte < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += plain ? printable_char(*p) : *p;
        }
    }
    json += '"';
}

void add_number(std::string &json, const char *key, int value)
{
    json += '"';
    json += key;
    json += "\": ";
    json += std::to_string(value);
}

void add_node(std::string &json, const PictureNode &node, const PictureRect &box)
{
    json += "    {";
    add_number(json, "index", node.index);
    json += ", \"kind\": ";
    add_string(json, KIND_NAMES[node.kind], false);
    if (node.kind == NODE_ATOM) {
        json += ", \"name\": ";
        add_string(json, node.name, false);
    }
    json += ", \"label\": ";
    add_string(json, node.caption, false);
    json += ", \"children\": [";
    if (node.left >= 0)
        json += std::to_string(node.left);
    if (node.right >= 0) {
        json += node.left >= 0 ? ", " : "";
        json += std::to_string(node.right);
    }
    json += "], \"box\": {";
    add_number(json, "left", box.left);
    json += ", ";
    add_number(json, "top", box.top);
    json += ", ";
    add_number(json, "right", box.right);
    json += ", ";
    add_number(json, "bottom", box.bottom);
    json += ", ";
    add_number(json, "width", box.right - box.left + 1);
    json += ", ";
    add_number(json, "height", box.bottom - box.top + 1);
    json += "}, \"label_centre\": {";
    add_number(json, "x", node.centre_x);
    json += ", ";
    add_number(json, "y", node.centre_y);
    json += "}}";
}

// The nodes in the walk's order, the tree's.
struct JsonNodes {
    std::string &json;
    bool first;
    void line(const PictureLine &, const PictureRect &) {}
    void box(const PictureRect &box, const PictureNode &node)
    {
        json += first ? "\n" : ",\n";
        first = false;
        add_node(json, node, box);
    }
    void text(const PictureText &, PictureTextPlace, const PictureRect &) {}
};

} // namespace

Outcome picture_json(const TreePicture &picture, const char *title, std::string &out)
{
    return build_document(out, [&](std::string &json) {
        json += "{\n  \"proposition\": ";
        add_string(json, title, true);
        json += ",\n  \"formula\": ";
        add_string(json, picture.plain_formula.c_str(), false);
        json += ",\n  \"shown_formula\": ";
        add_string(json, picture.shown_formula.c_str(), false);
        json += ",\n  ";
        add_number(json, "width", picture.width);
        json += ",\n  ";
        add_number(json, "height", picture.height);
        json += ",\n  \"nodes\": [";
        JsonNodes nodes{json, true};
        visit_picture(picture, EVERYWHERE, nodes);
        json += picture.nodes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    });
}
