"""The clipboard, as a user's Ctrl+V and the page's buttons use it: a paste of several lines takes
the first, as a file gives it, and says so, and so does a paste of a tab or of a blank that is no
space; the paste is undone as typing is; "Kopirovat odkaz" copies the link of the text in the
field (and says where it works), "Kopirovat obrazok" the picture as a PNG."""

import base64
import functools
import http.server
import io
import os
import threading
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import PAGE, BrowserTest, rendered_tree, rendered_verdict

LINES = "len prvy"
CONTROLS = "riadiaci znak"
BLANKS = "nie je obycajna"

# What is pasted into the field holding before (the caret at its end); the field after, and
# what the notice says (every piece in it, or nothing).
PASTES = [
    ("", "a & b", "a & b", []),
    ("", "a&b\nc|d", "a&b", [LINES]),
    ("", "a&b\r\nc|d\r\n", "a&b", [LINES]),
    ("", "a&b\r\n", "a&b", []),
    ("", "a&b\n\n\r\n", "a&b", []),
    ("x&", "y\nz", "x&y", [LINES]),
    ("", "a\tb", "a\u2409b", [CONTROLS]),
    ("", "a\rb", "a\u240db", [CONTROLS]),
    ("", "alfa\u00a0& beta", "alfa\u00a0& beta", [BLANKS]),
    ("", "p\u2003|\tq\nr", "p\u2003|\u2409q", [LINES, CONTROLS, BLANKS]),
    ("a" * 500, "&bbbbbbbbbbbbbbbbbbbb\nc", "a" * 500 + "&bbbbbbbb", [LINES, "509"]),
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Clipboard(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.grant_clipboard()

    def setUp(self):
        self.browser.open()

    def write_clipboard(self, text):
        self.browser.driver.execute_async_script("""const done = arguments[1];
            navigator.clipboard.writeText(arguments[0]).then(() => done(true));""", text)

    def read_clipboard_text(self):
        return self.browser.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0])")

    def paste(self):
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("v") \
            .key_up(Keys.CONTROL).perform()

    def test_paste_takes_the_first_line_and_says_what_the_field_shows_otherwise(self):
        for before, pasted, after, said in PASTES:
            with self.subTest(pasted=pasted[:30]):
                self.browser.set_field(before)
                self.browser.js("""const field = document.getElementById('proposition');
                    field.focus();
                    field.setSelectionRange(field.value.length, field.value.length);""")
                self.write_clipboard(pasted)
                self.paste()
                self.browser.wait(lambda: self.browser.state()["field"] == after,
                                  f"the field to hold {after!r}")
                state = self.browser.state()
                for words in said:
                    self.assertIn(words, state["notice"])
                if not said:
                    self.assertEqual(state["notice"], "")
                # Every refused character here follows only ASCII: its UTF-8 is where the
                # page's character is, and names the same character.
                expected = rendered_verdict(after.replace("\u2409", "\t").replace("\u240d", "\r")
                                            .encode("utf-8"))
                self.assertEqual((state["refusal"], state["reason"]),
                                 (expected["refusal"], expected["reason"]))

    def test_a_paste_is_undone_as_typing_is(self):
        field = self.browser.find("#proposition")
        field.send_keys("a&")
        self.write_clipboard("b\nc")
        self.paste()
        self.browser.wait(lambda: self.browser.state()["field"] == "a&b", "the paste")
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("z") \
            .key_up(Keys.CONTROL).perform()
        self.browser.wait(lambda: self.browser.state()["field"] == "a&", "the paste undone")
        self.assertEqual(self.browser.state()["formula"], "")

    def test_copied_link_is_the_texts_and_from_a_file_said_to_work_only_here(self):
        self.browser.set_field("a & (b | c)")
        self.browser.find("[data-copy=link]").click()
        self.browser.wait(lambda: "skopirovany" in self.browser.state()["notice"], "the copy")
        address = self.browser.js("return location.href.split('#')[0]")
        self.assertEqual(self.read_clipboard_text(), address + "#p=a%20%26%20(b%20%7C%20c)")
        self.assertIn("len v tomto pocitaci", self.browser.state()["notice"])

        handler = functools.partial(QuietHandler, directory=os.path.dirname(os.path.abspath(PAGE)))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            served = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(PAGE)}"
            self.browser.open("#p=x", page=served)
            self.browser.grant_clipboard()
            self.browser.wait(lambda: self.browser.state()["field"] == "x", "the served page")
            self.browser.find("[data-copy=link]").click()
            self.browser.wait(lambda: "skopirovany" in self.browser.state()["notice"], "the copy")
            self.assertEqual(self.read_clipboard_text(), served + "#p=x")
            self.assertNotIn("pocitaci", self.browser.state()["notice"])
        finally:
            server.shutdown()
            server.server_close()

    def test_copied_picture_is_the_trees_png(self):
        text = "alfa & (b | !gama)"
        self.browser.set_field(text)
        self.browser.find("[data-copy=picture]").click()
        self.browser.wait(lambda: "PNG" in self.browser.state()["notice"], "the copy")
        png = base64.b64decode(self.browser.driver.execute_async_script("""
            const done = arguments[0];
            navigator.clipboard.read().then((items) => items[0].getType('image/png'))
              .then((blob) => blob.arrayBuffer()).then((buffer) => {
                let text = '';
                for (const byte of new Uint8Array(buffer))
                  text += String.fromCharCode(byte);
                done(btoa(text));
              });"""))
        image = Image.open(io.BytesIO(png)).convert("L")
        tree = rendered_tree(text)
        self.assertEqual(image.size, (tree["width"], tree["height"]))
        self.assertEqual(image.getpixel((image.width - 1, image.height - 1)), 255, "white paper")
        for node in tree["nodes"]:
            box = node["box"]
            self.assertLess(image.getpixel((box["left"], box["top"])), 110, node)
            self.assertGreater(image.getpixel((box["left"] + 3, box["top"] + 3)), 200, node)


if __name__ == "__main__":
    unittest.main()
