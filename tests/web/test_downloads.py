"""The picture's downloads: SVG, DOT, TikZ and JSON as vorn-render writes them, named after the
file opened last; the PNG drawn from the SVG at the scales whose canvas the browser can draw (a
larger tree offers fewer, the largest none), with the tree where the layout puts it."""

import io
import json
import os
import shutil
import tempfile
import unittest

from PIL import Image

from browser import DOCUMENTS, BrowserTest, rendered_document, rendered_tree

# Chromium's largest canvas: its side and its area.
CANVAS_SIDE = 32767
CANVAS_AREA = 268435456


def chain(leaves):
    return "&".join(["a"] * leaves)


class Downloads(BrowserTest):
    def setUp(self):
        self.browser.open()

    def offered_scales(self):
        return self.browser.js("""return [
            Array.from(document.getElementById('png-scale').options, (o) => Number(o.value)),
            document.querySelector('[data-download="png"]').disabled]""")

    def test_documents_are_vorn_renders_named_after_the_file_opened(self):
        folder = tempfile.mkdtemp(prefix="vorn-web-downloads-")
        try:
            path = os.path.join(folder, "strom.vrn")
            text = "alfa & (b | !gama)"
            with open(path, "wb") as file:
                file.write(text.encode() + b"\n")
            self.browser.find("#file").send_keys(path)
            self.browser.wait(lambda: self.browser.state()["field"] == text, "the file's text")
            for format_name in DOCUMENTS:
                with self.subTest(format=format_name):
                    self.browser.find(f'[data-download="{format_name}"]').click()
                    self.assertEqual(self.browser.downloaded(f"strom.{format_name}"),
                                     rendered_document(text, format_name))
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
                self.browser.wait(lambda: self.browser.js(
                    "return document.querySelector('#picture svg svg').getAttribute('width')")
                    == str(tree["width"]), "the picture on the page chosen")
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

    def test_png_scales_are_those_whose_canvas_fits(self):
        for text in ["a & b", chain(60), chain(100), chain(255)]:
            with self.subTest(leaves=text.count("a")):
                self.browser.set_field(text)
                tree = rendered_tree(text)
                w, h = tree["width"], tree["height"]
                fitting = [s for s in (1, 2, 3, 4) if w * s <= CANVAS_SIDE and
                           h * s <= CANVAS_SIDE and w * h * s * s <= CANVAS_AREA]
                self.assertEqual(self.offered_scales(), [fitting, fitting == []])
        self.assertEqual(fitting, [], "the largest tree offers no PNG")
        # A scale chosen stays chosen while the next tree offers it.
        self.browser.set_field("a & b")
        self.browser.js("document.getElementById('png-scale').value = '3'")
        self.browser.set_field("a & c")
        self.assertEqual(self.browser.js("return document.getElementById('png-scale').value"), "3")

    def test_png_is_the_picture_at_the_scale_chosen(self):
        text = "a & (b | !c)"
        self.browser.set_field(text)
        tree = rendered_tree(text)
        for scale in (1, 2):
            with self.subTest(scale=scale):
                self.browser.js("document.getElementById('png-scale').value = arguments[0]",
                                str(scale))
                self.browser.find('[data-download="png"]').click()
                image = Image.open(io.BytesIO(self.browser.downloaded("Vorn.png"))).convert("L")
                self.assertEqual(image.size, (tree["width"] * scale, tree["height"] * scale))
                self.assertEqual(image.getpixel((image.width - 1, image.height - 1)), 255,
                                 "white paper")
                for node in tree["nodes"]:
                    box = node["box"]
                    # The outline's corners and edges are ink, the inside near a corner paper.
                    for x, y in [(box["left"], box["top"]), (box["right"], box["bottom"]),
                                 ((box["left"] + box["right"]) // 2, box["bottom"])]:
                        self.assertLess(image.getpixel((x * scale, y * scale)), 110, (node, x, y))
                    self.assertGreater(image.getpixel(((box["left"] + 3) * scale,
                                                       (box["top"] + 3) * scale)), 200, node)


if __name__ == "__main__":
    unittest.main()
