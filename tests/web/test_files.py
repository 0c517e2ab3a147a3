"""Proposition files: opened through the file chooser and by drag and drop by the program's
loading rules (the first line, its CR LF or LF removed, 509 characters at most, said when
something was cut), and saved again as the line and LF."""

import base64
import os
import shutil
import tempfile
import unittest

from browser import BrowserTest

CUT = "nacitala sa len jeho cast"
BOM = b"\xef\xbb\xbf"
OTHER_LINES = "len prvy riadok"

# A file's name and bytes; the field it gives, what the page says, and the bytes saved again.
FILES = [
    ("plain.vrn", b"a & (b | !c)\n", "a & (b | !c)", [], b"a & (b | !c)\n"),
    ("windows.vrn", b"a&b\r\n", "a&b", [], b"a&b\n"),
    ("latin1.vrn", b"a\xe9b\n", "a\u00e9b", [], b"a\xe9b\n"),
    ("utf8.vrn", b"\xc3\xa9\n", "\u00c3\u00a9", [], b"\xc3\xa9\n"),
    ("cr-inside.vrn", b"a\rb\n", "a\u240db", [], b"a\rb\n"),
    ("bound.vrn", b"x" * 508 + b"\r\n", "x" * 508, [], b"x" * 508 + b"\n"),
    ("full.vrn", b"x" * 509 + b"\r\n", "x" * 509, [], b"x" * 509 + b"\n"),
    ("long.vrn", b"x" * 600 + b"\n", "x" * 509, [CUT], b"x" * 509 + b"\n"),
    ("long-last.vrn", b"y" * 510, "y" * 509, [CUT], b"y" * 509 + b"\n"),
    ("lines.vrn", b"a\r\nb\n", "a", [OTHER_LINES], b"a\n"),
    ("blank-lines.vrn", b"a\n\r\n\n", "a", [], b"a\n"),
    ("nul.vrn", b"a\x00b\nc\n", "a", [CUT, OTHER_LINES], b"a\n"),
    ("no-line-end", b"a|b", "a|b", [], b"a|b\n"),
    ("line-end-only.vrn", b"\n", "", [], b"\n"),
    # A UTF-8 byte-order mark at the start is skipped, as the program skips it: not counted, not
    # saved again; only a whole one, and only there.
    ("bom.vrn", BOM + b"a&b\r\n", "a&b", [], b"a&b\n"),
    ("bom-full.vrn", BOM + b"x" * 509 + b"\n", "x" * 509, [], b"x" * 509 + b"\n"),
    ("bom-long.vrn", BOM + b"x" * 510 + b"\n", "x" * 509, [CUT], b"x" * 509 + b"\n"),
    ("bom-empty-line.vrn", BOM + b"\nb\n", "", [OTHER_LINES], b"\n"),
    ("half-bom.vrn", b"\xef\xbbx\n", "\u00ef\u00bbx", [], b"\xef\xbbx\n"),
    ("bom-twice.vrn", BOM + BOM + b"a\n", "\u00ef\u00bb\u00bfa", [], BOM + b"a\n"),
]


class Files(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="vorn-web-files-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    def setUp(self):
        self.browser.open()

    def choose(self, name, content):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as file:
            file.write(content)
        self.browser.js("document.getElementById('notice').textContent = 'waiting'")
        self.browser.find("#file").send_keys(path)
        return self.browser.wait(lambda: (s := self.browser.state())["notice"] != "waiting" and s,
                                 f"{name} to be read")

    def save(self, name):
        self.browser.open_export_menu()
        self.browser.find('[data-download="vrn"]').click()
        return self.browser.downloaded(name)

    def kept_save(self):
        """The one file that "Ulozit" hands to the browser, kept in the page: (name, bytes)."""
        kept, _ = self.browser.kept_downloads(
            "document.querySelector('[data-download=\"vrn\"]').click();")
        self.assertEqual(len(kept), 1)
        return kept[0]

    # Fourteen files saved one after another: faster than the browser downloads them (ten a
    # second at most), so the saves are compared in the page; the others go through the
    # browser's downloads.
    def test_opened_file_follows_the_loading_rules_and_saves_as_the_line_and_lf(self):
        self.browser.keep_downloads()
        for name, content, field, said, saved in FILES:
            with self.subTest(name=name):
                state = self.choose(name, content)
                self.assertEqual(state["field"], field)
                for words in said:
                    self.assertIn(words, state["notice"])
                if not said:
                    self.assertEqual(state["notice"], "")
                base = os.path.splitext(name)[0] if "." in name else name
                self.assertEqual(self.kept_save(), (base + ".vrn", saved))

    def test_empty_file_leaves_the_proposition_as_it_was(self):
        self.choose("first.vrn", b"p|q\n")
        for name, content in [("empty.vrn", b""), ("bom-only.vrn", BOM)]:
            with self.subTest(name=name):
                state = self.choose(name, content)
                self.assertEqual((state["field"], state["formula"]), ("p|q", "(p|q)"))
                self.assertIn("prazdny", state["notice"])

    def test_opened_file_becomes_a_history_entry(self):
        entries = self.browser.js("return history.length")
        self.choose("entry.vrn", b"a&b\n")
        self.assertEqual(self.browser.js("return [history.length, location.hash]"),
                         [entries + 1, "#p=a%26b"])

    def test_dropped_file_is_opened(self):
        self.browser.js("""
            const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], 'dropped.vrn'));
            for (const type of ['dragenter', 'dragover', 'drop'])
              document.querySelector('main').dispatchEvent(new DragEvent(type,
                {dataTransfer: transfer, bubbles: true, cancelable: true}));""",
            base64.b64encode(b"!(a|b)\r\n").decode())
        self.browser.wait(lambda: self.browser.state()["formula"] == "(!(a|b))",
                          "the dropped file's formula")
        self.assertEqual(self.save("dropped.vrn"), b"!(a|b)\n")

    def test_typed_text_is_saved_one_byte_a_character_and_as_utf8_above_u00ff(self):
        for typed, saved in [("a & b", b"a & b\n"), ("a\u00e9", b"a\xe9\n"),
                             ("a\tb", b"a\tb\n"), ("a\u010d", b"a\xc4\x8d\n"),
                             ("", b"\n")]:
            with self.subTest(typed=typed):
                self.browser.set_field(typed)
                self.assertEqual(self.save("Vorn.vrn"), saved)


if __name__ == "__main__":
    unittest.main()
