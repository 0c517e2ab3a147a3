#!/usr/bin/env python3
"""Writes the one-file page: web/index.html with its style sheet, its scripts, the modules and the
pictures' font written into it, and the intro fragment (the subtitle, hint and help that
vorn_intro makes of words/intro_page.txt) put at its markers. A script of type
application/gzip is written in as data, compressed with gzip and in base64, which the page
unpacks and runs only when it needs it: so that the page's parser reads as few of its bytes as it
can before the first picture."""

import argparse
import base64
import gzip
import pathlib
import re
import sys

# The parts of the intro fragment, each put where the page's marker of its name stands.
INTRO_PARTS = ("subtitle", "hint", "help")
# The family the page's pictures are set in: the subset of DejaVu Sans that the build writes, so
# that the labels fit their boxes where the browser has no DejaVu Sans of its own.
PICTURE_FONT = "Vorn DejaVu Sans"


def fail(message):
    sys.exit(f"assemble_page: {message}")


def read_fragment(path):
    """The parts of the intro fragment by name: the lines after each "<!-- NAME -->" line up to
    the next one."""
    parts, name = {}, None
    text = path.read_text(encoding="utf-8")
    if not text.endswith("\n"):
        fail(f"{path}: no line end at its end")
    for line in text[:-1].split("\n"):
        marker = re.fullmatch(r"<!-- (\w+) -->", line)
        if marker:
            name = marker.group(1)
            parts[name] = []
        elif name is None:
            fail(f"{path}: text before the first part")
        else:
            parts[name].append(line)
    missing = [name for name in INTRO_PARTS if name not in parts]
    if missing:
        fail(f"{path}: no part {', '.join(missing)}")
    return {name: "\n".join(lines) for name, lines in parts.items()}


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

    intro = read_fragment(args.intro)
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
    for marker, content in [(name, intro[name]) for name in INTRO_PARTS] + [
            ("picture font", font_face)]:
        if f"<!-- {marker} -->" not in page:
            fail(f"{args.page}: no <!-- {marker} -->")
        page = page.replace(f"<!-- {marker} -->", content)
    page = inline(page, r'<link rel="stylesheet" href="([^"]+)">', "style", read)
    page = inline(page, r'<script src="([^"]+)"></script>', "script", read)
    page = packed(page, read)
    args.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
