// The document checks of the picture path's fuzz target: libxml2 for SVG, a DOT reader of ours.
#include "tests/fuzz/document_checks.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstring>
#include <set>
#include <vector>

static int count_named(xmlNode *node, const char *name)
{
    int count = 0;
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        count += strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
        count += count_named(node->children, name);
    }
    return count;
}

static int captioned_nodes(const TreePicture &picture)
{
    int count = 0;
    for (const PictureNode &n : picture.nodes)
        count += n.caption[0] != '\0';
    return count;
}

const char *svg_fault(const std::string &svg, const TreePicture &picture)
{
    xmlDoc *doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        return "the SVG is not well-formed XML";
    xmlNode *root = xmlDocGetRootElement(doc);
    const char *fault = nullptr;
    if (root == nullptr || strcmp(reinterpret_cast<const char *>(root->name), "svg") != 0)
        fault = "the SVG's root is no <svg>";
    else if (count_named(root, "rect") != 1 + static_cast<int>(picture.boxes.size()))
        fault = "the SVG has not a <rect> for the paper and each box";
    else if (count_named(root, "line") !=
             picture.has_rule + static_cast<int>(picture.lines.size()))
        fault = "the SVG has not a <line> for the rule and each line";
    else if (count_named(root, "text") !=
                 static_cast<int>(picture.header_lines.size()) + captioned_nodes(picture) ||
             count_named(root, "tspan") != 0)
        fault = "the SVG has not one <text> for each line of its header and one for each label";
    else if (count_named(root, "title") != 1 || count_named(root, "desc") != 1)
        fault = "the SVG has not its title and its description";
    xmlFreeDoc(doc);
    return fault;
}

namespace {

// The tokens of DOT: IDs (their text unquoted), the edge operator and single punctuation. The
// reader follows the language's grammar for what a tree graph uses: statements of attributes,
// nodes and edges, each ended by ';', with IDs plain, numeric or quoted.
struct DotReader {
    const std::string &dot;
    size_t at = 0;
    const char *fault = nullptr;

    void skip_blanks()
    {
        while (at < dot.size() && strchr(" \t\r\n", dot[at]) != nullptr)
            ++at;
    }

    // The length of the UTF-8 sequence at byte at of a quoted string, 0 when it is none.
    size_t utf8_length() const
    {
        const unsigned char lead = static_cast<unsigned char>(dot[at]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                              : lead >= 0xE0 && lead < 0xF0               ? 3
                              : lead >= 0xF0 && lead < 0xF5               ? 4
                                                                          : 0;
        if (length == 0 || at + length > dot.size())
            return 0;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(dot[at + k]) & 0xC0) != 0x80)
                return 0;
        return length;
    }

    // The next token into token; false at the end or on a fault.
    bool next(std::string &token, bool &is_id)
    {
        skip_blanks();
        token.clear();
        is_id = false;
        if (at >= dot.size())
            return false;
        const char ch = dot[at];
        if (ch == '"') {
            is_id = true;
            for (++at; at < dot.size() && dot[at] != '"';) {
                if (dot[at] == '\\' && at + 1 < dot.size() && strchr("\"\\", dot[at + 1])) {
                    token += dot[at + 1];
                    at += 2;
                    continue;
                }
                const size_t length = utf8_length();
                if (length == 0 || dot[at] == '\n' || dot[at] == '\\') {
                    fault = "a DOT string holds a stray backslash, a line end or no UTF-8";
                    return false;
                }
                token.append(dot, at, length);
                at += length;
            }
            if (at >= dot.size()) {
                fault = "a DOT string is not closed";
                return false;
            }
            ++at;
            return true;
        }
        if (isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            is_id = true;
            while (at < dot.size() &&
                   (isalnum(static_cast<unsigned char>(dot[at])) || dot[at] == '_'))
                token += dot[at++];
            return true;
        }
        if (dot.compare(at, 2, "->") == 0) {
            token = "->";
            at += 2;
            return true;
        }
        if (strchr("{}[]=;,", ch) == nullptr) {
            fault = "DOT holds a character outside every token";
            return false;
        }
        token = ch;
        ++at;
        return true;
    }
};

// The statements of a digraph's body, as token lists, each ended by ';'.
bool read_statements(DotReader &reader, std::vector<std::vector<std::string>> &statements)
{
    std::string token;
    bool is_id;
    if (!reader.next(token, is_id) || token != "digraph")
        return false;
    if (!reader.next(token, is_id))
        return false;
    if (is_id && !reader.next(token, is_id))
        return false;
    if (token != "{")
        return false;
    std::vector<std::string> statement;
    while (reader.next(token, is_id)) {
        if (token == "}")
            return statement.empty() && !reader.next(token, is_id) && reader.fault == nullptr;
        if (token == ";") {
            statements.push_back(statement);
            statement.clear();
        } else {
            statement.push_back(is_id ? "id:" + token : token);
        }
    }
    return false;
}

// An attribute list from index k of statement to its end: "[" (ID "=" ID [","])* "]".
bool attributes_from(const std::vector<std::string> &statement, size_t k)
{
    if (k == statement.size())
        return true;
    const size_t last = statement.size() - 1;
    if (statement[k] != "[" || statement[last] != "]")
        return false;
    auto is_id = [&](size_t i) { return statement[i].rfind("id:", 0) == 0; };
    for (++k; k < last;) {
        if (k + 2 >= last || !is_id(k) || statement[k + 1] != "=" || !is_id(k + 2))
            return false;
        k += 3;
        if (k < last && statement[k] == ",")
            ++k;
    }
    return k == last;
}

} // namespace

const char *dot_fault(const std::string &dot, const TreePicture &picture)
{
    DotReader reader{dot};
    std::vector<std::vector<std::string>> statements;
    if (!read_statements(reader, statements))
        return reader.fault != nullptr ? reader.fault : "DOT is not one digraph { ... }";
    std::set<std::string> nodes;
    size_t edges = 0;
    for (const std::vector<std::string> &s : statements) {
        if (s.size() == 3 && s[0].rfind("id:", 0) == 0 && s[1] == "=" &&
            s[2].rfind("id:", 0) == 0)
            continue; // a graph attribute
        if (s.empty() || s[0].rfind("id:", 0) != 0)
            return "a DOT statement does not begin with an ID";
        if (s[0] == "id:node" || s[0] == "id:edge" || s[0] == "id:graph") {
            if (!attributes_from(s, 1))
                return "a DOT default statement has a broken attribute list";
        } else if (s.size() >= 3 && s[1] == "->") {
            if (s[2].rfind("id:", 0) != 0 || !attributes_from(s, 3))
                return "a DOT edge is broken";
            if (nodes.count(s[0]) == 0 || nodes.count(s[2]) == 0)
                return "a DOT edge joins a node that was not declared";
            ++edges;
        } else {
            if (!attributes_from(s, 1))
                return "a DOT node has a broken attribute list";
            if (!nodes.insert(s[0]).second)
                return "a DOT node is declared twice";
        }
    }
    size_t links = 0;
    for (const PictureNode &n : picture.nodes)
        links += (n.left >= 0) + (n.right >= 0);
    if (nodes.size() != picture.nodes.size())
        return "the DOT graph has not one node for each of the tree";
    if (edges != links)
        return "the DOT graph has not one edge for each child link";
    return nullptr;
}
