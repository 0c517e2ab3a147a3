"""tools/vorn_intro on intro pages of the test's own: the page's fragment (the subtitle, the hint
and the help, written out here by hand), the intro picture's size, and the refusal of a page that
its layout language does not allow or that does not fit, with the line that is at fault.

Usage: test_intro_page.py VORN_INTRO FONT_FOLDER (the build's tools/archive, with the four fonts)."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1)
FONT_FOLDER = sys.argv.pop(1)
FONTS = [os.path.join(FONT_FOLDER, name + ".txt")
         for name in ("gui_font", "symbol_font", "title_font", "heading_font")]

# A page with every kind of line, in the order the real page has them.
PAGE = """# Title
## The subtitle & more
@rule
## Ako na to
Type a proposition,
then look.
## Spojky
&\tand {and}
|\t\tor {or}
A paragraph < of two
lines.

!\tnot {not}
## Atomy
Names {alfa} {beta} {gama} {delta}.
@right
## Priklad: a & (b | !c)
@example a & (b | !c)
Last "words" it's.
## Other
Left out.
"""

FRAGMENT = """<!-- subtitle -->
The subtitle &amp; more
<!-- hint -->
Type a proposition, then look.
<!-- help -->
<h2>Spojky</h2>
<dl class="pairs"><dt>&amp;</dt><dd>and \u2227</dd><dt>|</dt><dd>or \u2228</dd></dl>
<p>A paragraph &lt; of two lines.</p>
<dl class="pairs"><dt>!</dt><dd>not \u00ac</dd></dl>
<h2>Atomy</h2>
<p>Names \u03b1 \u03b2 \u03b3 \u03b4.</p>
<h2>Priklad: <a href="#p=a%20%26%20%28b%20%7C%20%21c%29">a &amp; (b | !c)</a></h2>
<p>Last "words" it's.</p>
"""


class IntroPage(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="vorn-intro-")
        self.page = os.path.join(self.folder.name, "page.txt")

    def tearDown(self):
        self.folder.cleanup()

    def run_tool(self, page, mode):
        with open(self.page, "wb") as f:
            f.write(page.encode("latin-1"))
        out = os.path.join(self.folder.name, "out")
        fonts = FONTS if mode == "picture" else []
        done = subprocess.run([TOOL, mode, self.page, *fonts, out], capture_output=True,
                              text=True)
        return done, out

    def test_the_fragment_holds_the_subtitle_the_hint_and_the_help(self):
        done, out = self.run_tool(PAGE, "fragment")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out, encoding="utf-8") as f:
            self.assertEqual(f.read(), FRAGMENT)

    def test_the_picture_covers_the_page_area(self):
        done, out = self.run_tool(PAGE, "picture")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out, "rb") as f:
            header = f.read(30)
        self.assertEqual(header[:2], b"BM")
        self.assertEqual(struct.unpack("<iiHH", header[18:30]), (675, 600, 1, 24))

    def test_a_page_that_breaks_a_rule_is_refused_with_its_line(self):
        # Each message after "vorn_intro: PAGE", as a pattern.
        long_line = "x" * 200
        cases = [
            ("both", "# T\n## S\n@center\n", r":3: unknown directive"),
            ("both", "# T\n## S\ntext {ande}\n", r":3: a \{ without its \} or an unknown \{symbol\}"),
            ("both", "# T\n## S\nno end {and\n", r":3: a \{ without its \}"),
            ("both", "# T\n## S\ncaf\xe9\n", r":3: a character other than printable ASCII"),
            ("fragment", "## S\n## Ako na to\n", r": no title or no heading"),
            ("fragment", "# T\n## S\n## Ako na to\nhint\n## Spojky\n## Atomy\n",
             r": no section Priklad"),
            ("picture", "# T\n## S\n@rule\n" + long_line + "\n",
             r":4: the line is wider than its column"),
            # The first line that runs past the page's foot, whichever the fonts make it.
            ("picture", "# T\n" + "line\n" * 40, r":\d+: the page is full"),
            ("picture", "# T\n@example a &\n", r":2: no example tree"),
        ]
        for modes, page, message in cases:
            for mode in ("fragment", "picture") if modes == "both" else (modes,):
                with self.subTest(page=page, mode=mode):
                    done, out = self.run_tool(page, mode)
                    self.assertEqual(done.returncode, 1)
                    self.assertRegex(done.stderr, re.escape("vorn_intro: " + self.page) + message)
                    self.assertFalse(os.path.exists(out), "a refused page wrote its output")


if __name__ == "__main__":
    unittest.main()
