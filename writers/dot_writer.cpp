// DOT of the tree: a directed graph whose nodes, n<index> after the tree's, are labelled boxes.
#include "writers/dot_writer.h"

#include "writers/document_text.h"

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

// Every node is declared before any edge. Nodes keep the tree's indices as names, so that two
// atoms of one name stay two nodes; the edges run to the children left before right, which
// ordering=out keeps.
struct DotItems {
    std::string &nodes;
    std::string &edges;
    void line(const PictureLine &, const PictureRect &) {}
    void box(const PictureRect &, const PictureNode &n)
    {
        nodes += "  ";
        add_id(nodes, n.index);
        nodes += " [label=";
        add_quoted(nodes, n.caption);
        nodes += "];\n";
        for (int child : {n.left, n.right}) {
            if (child < 0)
                continue;
            edges += "  ";
            add_id(edges, n.index);
            edges += " -> ";
            add_id(edges, child);
            edges += ";\n";
        }
    }
    void text(const PictureText &, PictureTextPlace, const PictureRect &) {}
};

Outcome picture_dot(const TreePicture &picture, std::string &out)
{
    return build_document(out, [&](std::string &dot) {
        dot += "digraph tree {\n  ordering=out;\n  node [shape=box];\n";
        std::string edges;
        DotItems items{dot, edges};
        visit_picture(picture, EVERYWHERE, items);
        dot += edges;
        dot += "}\n";
    });
}
