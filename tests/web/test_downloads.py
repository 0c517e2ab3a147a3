"""The picture's downloads, from the export menu: SVG, DOT, TikZ and JSON as vorn-render writes
them, on white paper or none, named after the file opened last; the PNG drawn from the SVG at
the scale chosen, on white or transparent, with the tree where the layout puts it; a scale
beyond the browser's canvas said in a note that offers the largest that fits."""

import io
import json
import math
import os
import shutil
import tempfile
import unittest

from PIL import Image

from browser import DOCUMENTS, BrowserTest, rendered_document, rendered_tree, vorn_render

# Chromium's largest canvas: its side and its area.
CANVAS_SIDE = 32767
CANVAS_AREA = 268435456


def chain(leaves):
    return "&".join(["a"] * leaves)


def document(text, format_name, background="white"):
    status, out, err = vorn_render("--format", format_name, "-o", "-",
                                   *(["--background", background] if format_name in ("svg", "tex")
                                     else []), "--", text)
    if status != 0:
        raise AssertionError(f"vorn-render {format_name} {text!r}: {err!r}")
    return out


def largest_fitting(width, height):
    """The largest scale of the offered ones (1 to 4), else in hundredths below 1, at which the
    canvas takes the picture."""
    for scale in (4, 3, 2, 1):
        if width * scale <= CANVAS_SIDE and height * scale <= CANVAS_SIDE and \
                width * height * scale * scale <= CANVAS_AREA:
            return scale
    hundredths = 99
    while math.floor(width * hundredths / 100) * math.floor(height * hundredths / 100) > \
            CANVAS_AREA:
        hundredths -= 1
    return hundredths / 100


class Downloads(BrowserTest):
    def setUp(self):
        self.browser.open()

    def png_state(self):
        return self.browser.js("""const note = document.getElementById('png-note');
            const scale = document.getElementById('png-scale');
            return {offered: Array.from(scale.options, (o) => [o.value, o.textContent]),
                    chosen: scale.value,
                    disabled: document.querySelector('[data-download="png"]').disabled,
                    note: note.hidden ? null : note.textContent,
                    fit: document.getElementById('png-fit').dataset.scale};""")

    def choose_background(self, value):
        self.browser.find(f"input[name=background][value={value}]").click()

    def png(self, name="Vorn.png"):
        self.browser.find('[data-download="png"]').click()
        return Image.open(io.BytesIO(self.browser.downloaded(name)))

    def test_documents_are_vorn_renders_on_either_paper_named_after_the_file_opened(self):
        folder = tempfile.mkdtemp(prefix="vorn-web-downloads-")
        try:
            path = os.path.join(folder, "strom.vrn")
            text = "alfa & (b | !gama)"
            with open(path, "wb") as file:
                file.write(text.encode() + b"\n")
            self.browser.find("#file").send_keys(path)
            self.browser.wait(lambda: self.browser.state()["field"] == text, "the file's text")
            self.browser.open_export_menu()
            for background in ("white", "none"):
                self.choose_background(background)
                for format_name in DOCUMENTS:
                    with self.subTest(format=format_name, background=background):
                        self.browser.find(f'[data-download="{format_name}"]').click()
                        self.assertEqual(self.browser.downloaded(f"strom.{format_name}"),
                                         document(text, format_name, background))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_the_page_and_the_header_chosen_are_vorn_renders(self):
        text = "alfa & (prsi_vonku | !gama)"
        self.browser.set_field(text)
        page = self.browser.find("#document-page")
        header = self.browser.find("#document-header")
        choices = [("screen", True, ["--page", "screen"]),
                   ("fitted", False, ["--no-header"]),
                   ("screen", False, ["--page", "screen", "--no-header"]),
                   ("fitted", True, [])]
        for value, with_header, options in choices:
            with self.subTest(page=value, header=with_header):
                self.browser.js("""const [page, header, value, checked] = arguments;
                    if (page.value !== value) {
                      page.value = value;
                      page.dispatchEvent(new Event('change', {bubbles: true}));
                    }
                    if (header.checked !== checked)
                      header.click();""", page, header, value, with_header)
                tree = json.loads(rendered_document(text, "json", *options))
                # The picture shown is drawn on the page chosen: its boxes are the document's.
                shown = self.browser.js("""return Array.from(
                    document.querySelectorAll('#picture rect:not(.highlight)'), (r) =>
                    ['x', 'y', 'width', 'height'].map((a) => Math.floor(+r.getAttribute(a))));""")
                self.assertEqual(sorted(shown), sorted(
                    [n["box"]["left"], n["box"]["top"], n["box"]["right"] - n["box"]["left"],
                     n["box"]["bottom"] - n["box"]["top"]] for n in tree["nodes"]))
                # The bytes each button hands the browser, kept in the page (the files they
                # make are the test above's); DOT has no page: it is the same whatever is chosen.
                self.browser.keep_downloads()
                downloads, _ = self.browser.kept_downloads(
                    """for (const format of arguments[0])
                         document.querySelector(`[data-download="${format}"]`).click();""",
                    list(DOCUMENTS))
                self.assertEqual(downloads, [
                    (f"Vorn.{format_name}",
                     rendered_document(text, format_name,
                                       *(options if format_name != "dot" else [])))
                    for format_name in DOCUMENTS])

    def test_dimmed_tree_follows_the_page_and_header_chosen(self):
        text = "alfa & (prsi_vonku | !gama)"
        self.browser.set_field(text)
        self.browser.set_field(text + " &")
        self.browser.js("document.getElementById('document-header').click()")
        tree = json.loads(rendered_document(text, "json", "--no-header"))
        picture = self.browser.find("#picture")
        self.assertEqual((picture.get_attribute("data-formula"),
                          picture.get_attribute("data-last-formula")),
                         (None, tree["formula"]))
        self.assertIn("dimmed", picture.get_attribute("class"))
        shown = self.browser.js("""return Array.from(
            document.querySelectorAll('#picture rect:not(.highlight)'), (r) =>
            ['x', 'y'].map((a) => Math.floor(+r.getAttribute(a))));""")
        self.assertEqual(sorted(shown), sorted([n["box"]["left"], n["box"]["top"]]
                                               for n in tree["nodes"]))
        self.assertEqual(self.browser.state()["position"], str(len(text) + 3))

    def test_menu_opens_on_one_row_and_escape_closes_it(self):
        self.browser.set_field("a & b")
        tools = self.browser.js("""return Array.from(document.querySelector('.tools').children)
            .filter((e) => !e.classList.contains('offscreen'))
            .map((e) => e.getBoundingClientRect().top);""")
        self.assertEqual(len(set(tools)), 1, "the tools on one row")
        self.browser.open_export_menu()
        formats = self.browser.js("""return Array.from(
            document.querySelectorAll('#export-menu .formats > *'),
            (e) => e.getBoundingClientRect().top);""")
        self.assertEqual(len(set(formats)), 1, "the formats on one row")
        self.browser.find('[data-download="svg"]').send_keys("\ue00c")  # Escape
        self.browser.wait(lambda: not self.browser.find("#export-menu").is_displayed(),
                          "Escape to close the menu")
        self.assertEqual(self.browser.js("return document.activeElement.id"), "export")
        self.assertEqual(self.browser.find("#export").get_attribute("aria-expanded"), "false")

    def test_png_scale_beyond_the_canvas_gets_a_note_offering_the_largest_that_fits(self):
        state = self.png_state()
        self.assertEqual(state["offered"], [["1", "1 x"], ["2", "2 x"], ["3", "3 x"],
                                            ["4", "4 x"]])
        self.assertEqual(state["chosen"], "1", "a fresh page shows its scale")
        self.browser.open_export_menu()
        for leaves, chosen in [(1, "4"), (60, "4"), (100, "2"), (255, "1")]:
            with self.subTest(leaves=leaves):
                text = chain(leaves)
                self.browser.set_field(text)
                self.browser.js("const s = document.getElementById('png-scale');"
                                "s.value = arguments[0]; s.dispatchEvent(new Event('change'));",
                                chosen)
                tree = rendered_tree(text)
                largest = largest_fitting(tree["width"], tree["height"])
                state = self.png_state()
                if largest >= int(chosen):
                    self.assertEqual((state["note"], state["disabled"]), (None, False))
                    continue
                self.assertTrue(state["disabled"])
                self.assertIn(f"{chosen} x", state["note"])
                shown = str(largest).replace(".", ",")
                self.assertIn(f"Pouzit {shown} x", state["note"])
                self.browser.find("#png-fit").click()
                state = self.png_state()
                self.assertEqual((state["chosen"], state["note"], state["disabled"]),
                                 (str(largest), None, False))
        self.assertLess(largest, 1, "the largest tree fits below 1 x only")
        self.assertIn(["0.71", "0,71 x"], state["offered"])
        # A scale chosen stays chosen while the next tree takes it.
        self.browser.set_field("a & b")
        self.browser.js("document.getElementById('png-scale').value = '3'")
        self.browser.set_field("a & c")
        self.assertEqual(self.png_state()["chosen"], "3")

    def test_png_is_the_picture_at_the_scale_and_on_the_paper_chosen(self):
        text = "a & (b | !c)"
        self.browser.set_field(text)
        tree = rendered_tree(text)
        self.browser.open_export_menu()
        for scale, background in [(1, "white"), (2, "white"), (1, "none")]:
            with self.subTest(scale=scale, background=background):
                self.choose_background(background)
                self.browser.js("document.getElementById('png-scale').value = arguments[0]",
                                str(scale))
                image = self.png().convert("LA")
                self.assertEqual(image.size, (tree["width"] * scale, tree["height"] * scale))
                corner = image.getpixel((image.width - 1, image.height - 1))
                self.assertEqual(corner, (255, 255) if background == "white" else (0, 0),
                                 "the paper")
                for node in tree["nodes"]:
                    box = node["box"]
                    # The outline's corners and edges are ink, the inside near a corner paper.
                    for x, y in [(box["left"], box["top"]), (box["right"], box["bottom"]),
                                 ((box["left"] + box["right"]) // 2, box["bottom"])]:
                        grey, alpha = image.getpixel((x * scale, y * scale))
                        self.assertTrue(grey < 110 and alpha > 150, (node, x, y))
                    inside = image.getpixel(((box["left"] + 3) * scale, (box["top"] + 3) * scale))
                    self.assertTrue(inside[0] > 200 or inside[1] == 0, node)


if __name__ == "__main__":
    unittest.main()
