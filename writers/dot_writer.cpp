// DOT of the tree: a directed graph whose nodes, n<index> after the tree's, are labelled boxes.
#include "writers/dot_writer.h"

#include "words/words.h"
#include "writers/document_text.h"

static void add_id(std::string &dot, int index)
{
    dot += 'n';
    dot += std::to_string(index);
}

// Text for a quoted DOT string: quotes and backslashes escaped, line ends (which none of the
// picture's texts has) as blanks.
static void add_escaped(std::string &dot, const char *text)
{
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\')
            dot += '\\';
        dot += *p == '\n' || *p == '\r' ? ' ' : *p;
    }
}

// A node's label: its caption, and " = " with its value's digit when the value is known.
static void add_label(std::string &dot, const PictureNode &n, const TreePicture &picture)
{
    dot += '"';
    add_escaped(dot, n.caption);
    const TruthValue value = picture.values.empty()
                                 ? VALUE_UNKNOWN
                                 : picture.values[static_cast<size_t>(n.index)];
    if (value != VALUE_UNKNOWN) {
        dot += PICTURE_VALUE_SEPARATOR;
        dot += value == VALUE_TRUE ? PICTURE_TRUE_DIGIT : PICTURE_FALSE_DIGIT;
    }
    dot += '"';
}

// Every node is declared before any edge. Nodes keep the tree's indices as names, so that two
// atoms of one name stay two nodes; the edges run to the children left before right, which
// ordering=out keeps.
struct DotItems {
    const TreePicture &picture;
    std::string &nodes;
    std::string &edges;
    void line(const PictureLine &, const PictureRect &) {}
    void box(const PictureRect &, const PictureNode &n)
    {
        nodes += "  ";
        add_id(nodes, n.index);
        nodes += " [label=";
        add_label(nodes, n, picture);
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
    void mark(const PictureMark &) {}
};

Outcome picture_dot(const TreePicture &picture, std::string &out)
{
    return build_document(out, [&](std::string &dot) {
        dot += "digraph tree {\n  ordering=out;\n  node [shape=box];\n";
        std::string edges;
        DotItems items{picture, dot, edges};
        visit_picture(picture, EVERYWHERE, items);
        dot += edges;
        dot += "}\n";
    });
}
