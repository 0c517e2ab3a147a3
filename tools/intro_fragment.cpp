// The page's intro fragment: the intro page's subtitle, its hint and the sections of its help as
// HTML, the symbols as their characters and the example as a link that opens it.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/intro_fragment.h"

// The sections that the page shows as its help, in this order; the others speak of the
// program's own buttons, editor and mouse. A section is named by its heading up to a colon.
static const char *const HELP_SECTIONS[] = {"Spojky", "Atomy", "Priklad"};
static const char HINT_SECTION[] = "Ako na to";

namespace {

// A heading and the lines under it, up to the next heading.
struct Section {
    const IntroLine *heading;
    std::vector<const IntroLine *> lines;
};

} // namespace

// &, < and > as references, and with quotes both quotation marks, as in an attribute's value.
static std::string escaped(const std::string &text, bool quotes)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (quotes && c == '"')
            out += "&quot;";
        else if (quotes && c == '\'')
            out += "&#x27;";
        else
            out += c;
    }
    return out;
}

static std::string text_html(const std::string &text)
{
    std::vector<IntroRun> runs;
    intro_runs(text, runs);
    std::string out;
    for (const IntroRun &run : runs)
        out += run.unicode != nullptr ? std::string(run.unicode) : escaped(run.plain, false);
    return out;
}

// The proposition as a link to the page with it in the field: every byte but a letter, a digit
// and "-._~" percent-encoded in the address.
static std::string example_link(const std::string &proposition)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string address;
    for (unsigned char c : proposition) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += HEX[c >> 4];
            address += HEX[c & 15];
        }
    }
    return "<a href=\"#p=" + address + "\">" + escaped(proposition, true) + "</a>";
}

// The heading, then paragraphs of the text lines between gaps and directives, and a run of
// named lines as a list of terms and their meanings. A heading "Title: PROPOSITION" shows the
// proposition as a link.
static std::string section_html(const Section &section)
{
    std::vector<std::string> parts, paragraph;
    std::vector<const IntroLine *> pairs;
    auto flush = [&]() {
        if (!paragraph.empty()) {
            std::string joined;
            for (const std::string &line : paragraph)
                joined += (joined.empty() ? "" : " ") + text_html(line);
            parts.push_back("<p>" + joined + "</p>");
            paragraph.clear();
        }
        if (!pairs.empty()) {
            std::string rows;
            for (const IntroLine *pair : pairs)
                rows += "<dt>" + text_html(pair->name) + "</dt><dd>" + text_html(pair->rest) +
                        "</dd>";
            parts.push_back("<dl class=\"pairs\">" + rows + "</dl>");
            pairs.clear();
        }
    };
    const std::string &heading = section.heading->text;
    const size_t colon = heading.find(": ");
    if (colon != std::string::npos && colon + 2 < heading.size())
        parts.push_back("<h2>" + text_html(heading.substr(0, colon)) + ": " +
                        example_link(heading.substr(colon + 2)) + "</h2>");
    else
        parts.push_back("<h2>" + text_html(heading) + "</h2>");
    for (const IntroLine *line : section.lines) {
        if (line->kind != INTRO_TEXT) {
            flush();
        } else if (line->named) {
            if (!paragraph.empty())
                flush();
            pairs.push_back(line);
        } else {
            if (!pairs.empty())
                flush();
            paragraph.push_back(line->text);
        }
    }
    flush();
    std::string html;
    for (const std::string &part : parts)
        html += (html.empty() ? "" : "\n") + part;
    return html;
}

// The last section after the first whose heading up to its first colon is name, or nullptr.
static const Section *section_named(const std::vector<Section> &sections, const std::string &name)
{
    const Section *found = nullptr;
    for (size_t i = 1; i < sections.size(); i++)
        if (sections[i].heading->text.substr(0, sections[i].heading->text.find(':')) == name)
            found = &sections[i];
    return found;
}

std::string intro_fragment(const IntroPage &page)
{
    bool titled = false;
    std::vector<Section> sections;
    for (const IntroLine &line : page.lines) {
        if (line.kind == INTRO_HEADING)
            sections.push_back({&line, {}});
        else if (line.kind == INTRO_TITLE)
            titled = true;
        else if (!sections.empty())
            sections.back().lines.push_back(&line);
    }
    if (!titled || sections.empty())
        intro_fail(page, 0, "no title or no heading");
    const Section *hint = section_named(sections, HINT_SECTION);
    if (hint == nullptr)
        intro_fail(page, 0, "no section Ako na to");

    std::string hint_text;
    for (const IntroLine *line : hint->lines)
        if (line->kind == INTRO_TEXT)
            hint_text += (hint_text.empty() ? "" : " ") + line->text;
    std::string help;
    for (const char *name : HELP_SECTIONS) {
        const Section *section = section_named(sections, name);
        if (section == nullptr)
            intro_fail(page, 0, (std::string("no section ") + name).c_str());
        help += (help.empty() ? "" : "\n") + section_html(*section);
    }
    return "<!-- subtitle -->\n" + text_html(sections[0].heading->text) + "\n<!-- hint -->\n" +
           text_html(hint_text) + "\n<!-- help -->\n" + help + "\n";
}
