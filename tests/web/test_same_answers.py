"""The page and vorn-render answer alike: the kind and its first rows as --classify prints them,
a comparison's lines as --compare prints them, the truth table's downloads byte for byte as
--table writes them in each order, column set and filter, and the picture's documents drawn
with the page's values byte for byte as --values draws them (and, with every value unknown
again, as vorn-render draws them without --values)."""

import json
import os
import subprocess
import unittest
import urllib.parse

import meaning_oracle as oracle
from browser import DOCUMENTS, BrowserTest, vorn_render

SEED = 3232
# The seeded cases that the Windows build's tests also compare with vorn-render's answers.
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "meaning_cases.awk")
CASES_SEED, CASES_COUNT = 31005, 40
TABLE_FORMATS = ("txt", "csv", "md", "tex", "json")
TABLE_CHOICES = [("true-first", "all", "all"), ("false-first", "atoms", "true"),
                 ("true-first", "all", "false"), ("false-first", "all", "all")]


def link(text, values=None):
    return "#p=" + urllib.parse.quote(text, safe="") + ("" if values is None else "&v=" + values)


def answer_lines(*arguments):
    """vorn-render's lines after the formula line, for the proposition and options given."""
    status, out, err = vorn_render(*arguments)
    if status != 0:
        raise AssertionError(f"vorn-render {arguments}: {status} {err!r}")
    return out.decode("ascii").split("\n")[1:-1]


class SameAnswers(BrowserTest):
    width, height = 1280, 800

    def setUp(self):
        self.browser.open()

    def open(self, text, values=None):
        self.browser.open(link(text, values))
        self.browser.wait(lambda: self.browser.state()["field"] == text, repr(text[:40]))
        self.browser.wait(lambda: self.browser.js("""
            const f = document.getElementById('formula').textContent;
            return f !== '' && document.getElementById('meaning').dataset.formula === f &&
                   document.getElementById('table').dataset.formula === f;"""),
            "the meaning and the table of the formula shown")

    def compare_with(self, other):
        """Gives other to "Porovnat s" and waits for the answer: its text and the difference's
        row, None for none."""
        self.browser.js("""const field = document.getElementById('compare');
            document.getElementById('comparison').removeAttribute('data-answer');
            field.value = arguments[0];
            field.dispatchEvent(new Event('input', {bubbles: true}));""", other)
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('comparison').hasAttribute('data-answer')"),
            "the comparison's answer")
        return self.browser.js("""const answer = document.getElementById('comparison');
            const button = answer.querySelector('[data-difference]');
            return [answer.textContent, button ? button.dataset.valuation : null];""")

    def assert_comparison(self, shown, lines):
        """The page's answer says each of vorn-render's --compare lines."""
        for line in lines:
            # The difference's row stands in its button, the rest as the line says it.
            if line.startswith("Prvy riadok, v ktorom sa lisia: "):
                row, rest = line.split(": ", 1)[1].split("; ", 1)
                self.assertEqual(shown[1], row)
                self.assertIn(rest, shown[0])
            else:
                self.assertIn(line, shown[0])
        self.assertEqual(shown[1] is None, len(lines) == 1)

    def kind_and_rows(self):
        """The kind's sentence and each first row shown, as --classify prints them."""
        return self.browser.js("""
            const lines = [document.getElementById('kind').textContent.trim()];
            for (const button of document.querySelectorAll('[data-witness]'))
              if (!button.parentElement.hidden)
                lines.push(button.dataset.valuation);
            return lines;""")

    def test_kinds_and_first_rows_are_vorn_renders(self):
        texts = ["a | !a", "a & !a", "alfa & (b | !gama)", "x_1 | !x_1 & y"] + \
            oracle.seeded_propositions(SEED, 12, 8)
        for text in texts:
            with self.subTest(text=text):
                self.open(text)
                lines = answer_lines("--classify", "--", text)
                # The rows' lines end with the row as --values takes it.
                self.assertEqual(self.kind_and_rows(),
                                 [lines[0]] + [line.split(": ", 1)[1] for line in lines[1:]])

    def test_comparisons_are_vorn_renders(self):
        pairs = [("!(a & b)", "!a | !b"), ("a | b", "a & b"), ("a", "a | b"), ("a & b", "a"),
                 ("p & q", "q | r & s")] + list(zip(oracle.seeded_propositions(SEED + 1, 6, 6),
                                                    oracle.seeded_propositions(SEED + 2, 6, 6)))
        for first, other in pairs:
            with self.subTest(first=first, other=other):
                self.open(first)
                self.assert_comparison(self.compare_with(other),
                                       answer_lines("--compare", other, "--", first))

    def test_the_seeded_cases_answer_as_vorn_render_does(self):
        cases = subprocess.run(["awk", "-v", f"seed={CASES_SEED}", "-v", f"count={CASES_COUNT}",
                                "-f", CASES], capture_output=True, text=True, check=True)
        for line in cases.stdout.splitlines():
            values, other, text = line.split("\t")
            with self.subTest(text=text, values=values, other=other):
                self.open(text, values)
                lines = answer_lines("--classify", "--", text)
                self.assertEqual(self.kind_and_rows(),
                                 [lines[0]] + [row.split(": ", 1)[1] for row in lines[1:]])
                # The link's values that name no atom of the proposition the page ignores one by
                # one, where vorn-render refuses them all: its picture is vorn-render's with the
                # values the switches show, and with none known, vorn-render's without --values.
                known = ",".join(f"{name}={mark}" for name, mark in self.browser.js(
                    """return Array.from(document.querySelectorAll('#atoms [data-atom]'),
                         (b) => [b.dataset.name, b.dataset.value]);""") if mark != "?")
                given = ["--values", known] if known else []
                status, json_tree, err = vorn_render(*given, "--format", "json", "-o", "-", "--",
                                                     text)
                self.assertEqual(status, 0, err)
                self.assertEqual(self.documents()["Vorn.json"], json_tree)
                if vorn_render("--values", values, "--", text)[0] == 0 and known:
                    # Values that vorn-render takes the page takes whole.
                    self.assertEqual(vorn_render("--values", values, "--format", "json", "-o",
                                                 "-", "--", text)[1], json_tree)
                self.assert_comparison(self.compare_with(other),
                                       answer_lines("--compare", other, "--", text))

    def test_table_downloads_are_vorn_renders_in_every_order_column_set_and_filter(self):
        texts = ["alfa & (b_1 | !gama)", "a | !a"] + oracle.seeded_propositions(SEED + 3, 4, 7)
        for k, text in enumerate(texts):
            order, columns, rows = TABLE_CHOICES[k % len(TABLE_CHOICES)]
            self.open(text)
            self.browser.choose_table(order, columns, rows)
            self.browser.keep_downloads()
            kept, _ = self.browser.kept_downloads(
                """for (const format of arguments[0])
                     document.querySelector(`[data-download="table-${format}"]`).click();""",
                list(TABLE_FORMATS))
            for name, data in kept:
                table_format = name.rsplit(".", 1)[1]
                with self.subTest(text=text, format=table_format, order=order, columns=columns,
                                  rows=rows):
                    status, out, err = vorn_render(f"--table={table_format}", "--order", order,
                                                   "--columns", columns, "--rows", rows, "--",
                                                   text)
                    self.assertEqual(status, 0, err)
                    self.assertEqual(data, out)
            self.assertEqual(sorted(name for name, _ in kept),
                             sorted(f"Vorn-tabulka.{f}" for f in TABLE_FORMATS))

    def documents(self):
        self.browser.keep_downloads()
        kept, _ = self.browser.kept_downloads(
            """for (const format of arguments[0])
                 document.querySelector(`[data-download="${format}"]`).click();""",
            list(DOCUMENTS))
        return dict(kept)

    def test_the_pictures_values_are_drawn_as_vorn_render_draws_them(self):
        text = "alfa & (b | !gama) | prsi_vonku"
        self.open(text, "alfa=1,gama=0")
        # A click on a switch: b is unknown -> 1.
        self.browser.find("#atoms [data-name='b']").click()
        self.browser.wait(lambda: self.browser.js(
            "return document.querySelector(\"#atoms [data-name='b']\").dataset.value") == "1",
            "b set to 1")
        drawn = self.documents()
        for format_name in DOCUMENTS:
            with self.subTest(format=format_name):
                status, out, err = vorn_render("--values", "alfa=1,b=1,gama=0", "--format",
                                               format_name, "-o", "-", "--", text)
                self.assertEqual(status, 0, err)
                self.assertEqual(drawn[f"Vorn.{format_name}"], out)
        # The picture shown is drawn again with them: a frame beside each box of a known value.
        tree = json.loads(drawn["Vorn.json"])
        frames = len(tree["nodes"]) + sum(n["value"] is not None for n in tree["nodes"])
        self.browser.wait(lambda: self.browser.js(
            "return document.querySelectorAll('#picture rect:not(.highlight)').length") == frames,
            f"{frames} boxes and frames shown")
        # Every value unknown again: the documents are those without --values.
        self.browser.js("""for (const name of ['alfa', 'b', 'gama'])
              while (document.querySelector(`#atoms [data-name='${name}']`).dataset.value
                     !== '?')
                document.querySelector(`#atoms [data-name='${name}']`).click();""")
        plain = self.documents()
        for format_name in DOCUMENTS:
            with self.subTest(format=format_name, values="none"):
                status, out, err = vorn_render("--format", format_name, "-o", "-", "--", text)
                self.assertEqual(status, 0, err)
                self.assertEqual(plain[f"Vorn.{format_name}"], out)


if __name__ == "__main__":
    unittest.main()
