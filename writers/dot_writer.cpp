// DOT of the tree: a directed graph whose nodes are named n<index> after the store's nodes, so
// that two atoms of one name stay two nodes, each a box labelled as the picture labels it;
// its edges run from each node to its children, left before right, which ordering=out keeps.
#include "writers/dot_writer.h"

#include <new>

static void add_id(std::string &dot, int index)
{
    dot += 'n';
    dot += std::to_string(index);
}

// A quoted DOT string: quotes and backslashes escaped, line ends (which none of the picture's
// texts has) as blanks.
static void add_quoted(std::string &dot, const char *text)
{
    dot += '"';
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\')
            dot += '\\';
        dot += *p == '\n' || *p == '\r' ? ' ' : *p;
    }
    dot += '"';
}

int picture_dot(const TreePicture &picture, std::string &dot)
{
    try {
        dot = "digraph tree {\n  ordering=out;\n  node [shape=box];\n";
        for (const PictureNode &n : picture.nodes) {
            dot += "  ";
            add_id(dot, n.index);
            dot += " [label=";
            add_quoted(dot, n.label >= 0 ? picture.labels[n.label].unicode : "");
            dot += "];\n";
        }
        for (const PictureNode &n : picture.nodes) {
            for (int child : {n.left, n.right}) {
                if (child < 0)
                    continue;
                dot += "  ";
                add_id(dot, n.index);
                dot += " -> ";
                add_id(dot, child);
                dot += ";\n";
            }
        }
        dot += "}\n";
    } catch (const std::bad_alloc &) {
        dot.clear();
        return -1;
    }
    return 0;
}
