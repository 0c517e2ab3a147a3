#!/usr/bin/env python3
"""Writes the one-file page: web/index.html with its style sheet and its scripts (without their
comments and indentation), the modules and the pictures' font written into it, and the intro
page's words (INTRO_PAGE in words/intro_page.cpp) as its subtitle, hint and help. A script of
type application/gzip is written in as data, compressed with gzip and in base64, which the page
unpacks and runs only when it needs it: so that the page's parser reads as few of its bytes as it
can before the first picture."""

import argparse
import base64
import gzip
import html
import pathlib
import re
import sys
import urllib.parse

# The intro page's symbol names, drawn there in the symbol font.
SYMBOLS = {"and": "\u2227", "or": "\u2228", "not": "\u00ac",
           "alfa": "\u03b1", "beta": "\u03b2", "gama": "\u03b3", "delta": "\u03b4"}
# The intro's sections that the page shows as its help, in this order; the others speak of the
# program's own buttons, editor and mouse.
HELP_SECTIONS = ("Spojky", "Atomy", "Priklad")
HINT_SECTION = "Ako na to"
# The family the page's pictures are set in: the subset of DejaVu Sans that the build writes, so
# that the labels fit their boxes where the browser has no DejaVu Sans of its own.
PICTURE_FONT = "Vorn DejaVu Sans"


def fail(message):
    sys.exit(f"assemble_page: {message}")


def intro_text(path):
    """The text of INTRO_PAGE, the one raw string literal that the file defines it with."""
    found = re.findall(r'^const char INTRO_PAGE\[\] = R"\((.*?)\)";$',
                       path.read_text(encoding="ascii"), re.DOTALL | re.MULTILINE)
    if len(found) != 1:
        fail(f"{path}: no INTRO_PAGE defined as one raw string literal")
    return found[0]


def read_intro(path):
    """The title, the subtitle (the first heading) and the sections: (heading, lines)."""
    title, sections = None, []
    for line in intro_text(path).splitlines():
        if line.startswith("## "):
            sections.append((line[3:], []))
        elif line.startswith("# "):
            title = line[2:]
        elif sections:
            sections[-1][1].append(line)
    if title is None or not sections:
        fail(f"{path}: no title or no heading")
    return sections[0][0], sections[1:]


def text_html(text):
    escaped = html.escape(text, quote=False)
    return re.sub(r"\{(\w+)\}", lambda m: SYMBOLS.get(m.group(1), m.group(0)), escaped)


def example_link(proposition):
    fragment = urllib.parse.quote(proposition, safe="")
    return f'<a href="#p={fragment}">{html.escape(proposition)}</a>'


def section_html(heading, lines):
    """A heading, paragraphs of the lines between gaps, and a TAB line as a term and its
    meaning; an example becomes a link that opens it."""
    parts, paragraph, pairs = [], [], []

    def flush():
        if paragraph:
            parts.append(f"<p>{text_html(' '.join(paragraph))}</p>")
            paragraph.clear()
        if pairs:
            rows = "".join(f"<dt>{text_html(t)}</dt><dd>{text_html(d)}</dd>" for t, d in pairs)
            parts.append(f'<dl class="pairs">{rows}</dl>')
            pairs.clear()

    title, _, example = heading.partition(": ")
    if example:
        parts.append(f"<h2>{text_html(title)}: {example_link(example)}</h2>")
    else:
        parts.append(f"<h2>{text_html(heading)}</h2>")
    for line in lines:
        if line.startswith("@") or line == "":
            flush()
        elif "\t" in line:
            if paragraph:
                flush()
            pairs.append(line.split("\t", 1))
        else:
            if pairs:
                flush()
            paragraph.append(line)
    flush()
    return "\n".join(parts)


def compact_script(name, text):
    """The page's own script without its comment lines and indentation, which are a third of its
    size with gzip; every line end stays, so that the code reads as before. A template literal
    over several lines would lose its indentation: such a script is refused."""
    lines = text.split("\n")
    if any(line.count("`") % 2 for line in lines):
        fail(f"{name} holds a template literal over several lines")
    kept = (line.strip() for line in lines)
    return "\n".join(line for line in kept if line and not line.startswith("//"))


def compact_style(text):
    """The style sheet without its comments and indentation."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return "\n".join(line.strip() for line in text.split("\n") if line.strip())


def inline(page, pattern, tag, read):
    """Replaces each element that pattern matches by tag holding the file it names."""
    def replace(match):
        content = read(match.group(1))
        if re.search(rf"</{tag}", content, re.IGNORECASE):
            fail(f"{match.group(1)} holds </{tag}, which would end the element early")
        return f"<{tag}>\n{content}\n</{tag}>"
    return re.sub(pattern, replace, page)


def packed(page, read):
    """Replaces each script of type application/gzip by one holding the file it names compressed
    with gzip (without a time stamp, so that a build gives the same bytes) and in base64."""
    def replace(match):
        data = gzip.compress(read(match.group(2)).encode("utf-8"), compresslevel=9, mtime=0)
        text = base64.b64encode(data).decode("ascii")
        lines = "\n".join(text[i:i + 76] for i in range(0, len(text), 76))
        return f'<script type="application/gzip" id="{match.group(1)}">\n{lines}\n</script>'
    return re.sub(r'<script type="application/gzip" id="([^"]+)" src="([^"]+)"></script>',
                  replace, page)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", type=pathlib.Path, required=True)
    parser.add_argument("--module", type=pathlib.Path, action="append", required=True)
    parser.add_argument("--intro", type=pathlib.Path, required=True)
    parser.add_argument("--font", type=pathlib.Path, required=True)
    parser.add_argument("--output", type=pathlib.Path, required=True)
    args = parser.parse_args()

    subtitle, sections = read_intro(args.intro)
    by_heading = {heading.partition(":")[0]: (heading, lines) for heading, lines in sections}
    missing = [name for name in HELP_SECTIONS + (HINT_SECTION,) if name not in by_heading]
    if missing:
        fail(f"{args.intro}: no section {', '.join(missing)}")
    hint_lines = [line for line in by_heading[HINT_SECTION][1] if line and line[0] != "@"]
    help_html = "\n".join(section_html(*by_heading[name]) for name in HELP_SECTIONS)

    folder = args.page.parent

    modules = {module.name: module for module in args.module}

    def read(name):
        if name in modules:
            return modules[name].read_text(encoding="utf-8").strip("\n")
        text = (folder / name).read_text(encoding="utf-8")
        return compact_style(text) if name.endswith(".css") else compact_script(name, text)

    page = args.page.read_text(encoding="utf-8")
    font = base64.b64encode(args.font.read_bytes()).decode("ascii")
    font_face = (f'@font-face {{ font-family: "{PICTURE_FONT}"; '
                 f'src: url(data:font/ttf;base64,{font}) format("truetype"); }}')
    for marker, content in (("subtitle", text_html(subtitle)),
                            ("hint", text_html(" ".join(hint_lines))),
                            ("help", help_html),
                            ("picture font", font_face)):
        if f"<!-- {marker} -->" not in page:
            fail(f"{args.page}: no <!-- {marker} -->")
        page = page.replace(f"<!-- {marker} -->", content)
    page = inline(page, r'<link rel="stylesheet" href="([^"]+)">', "style", read)
    page = inline(page, r'<script src="([^"]+)"></script>', "script", read)
    page = packed(page, read)
    args.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
