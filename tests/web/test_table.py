"""The truth table on the page, against the tests' own evaluator (meaning_oracle.py): for seeded
propositions of up to 12 atoms its headings and its rows in both orders, with every column or
only the atoms' and the formula's, and every filter, read window by window from the DOM wherever
it is scrolled to; the DOM contract (#table with aria-rowcount, rows with role=row and
aria-rowindex, only the rows in view in the DOM, the heading row staying at the top); a row
clicked or chosen by the keys giving its values to the tree; beyond 16 atoms the page saying so
and still giving the kind; and its downloads read back (CSV by Python's csv, Markdown by
python3-markdown, JSON by json, the text's columns, TeX compiled by pdflatex), with the format's
limits said; and screenshots of the new parts at 1280 x 800 and 360 x 740."""

import csv
import io
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import meaning_oracle as oracle
from browser import TIMEOUT, BrowserTest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import table_readers  # noqa: E402

SEED = 3232
ORDERS = {"true-first": True, "false-first": False}
FILTERS = {"all": None, "true": True, "false": False}
SIXTEEN = "&".join(oracle.atom_name(k % 16) for k in range(255))  # 509 characters, 270 columns
# The grid's window holds the rows in view and a margin of 8 rows above and below.
MOST_ROWS_MADE = 60


def link(text, values=None):
    return "#p=" + urllib.parse.quote(text, safe="") + ("" if values is None else "&v=" + values)


class TableCases:
    def open(self, text, values=None):
        self.browser.open(link(text, values))
        self.browser.wait(lambda: self.browser.state()["field"] == text, repr(text[:40]))
        self.wait_for_table()

    def wait_for_table(self):
        self.browser.wait(lambda: self.browser.js("""
            const f = document.getElementById('formula').textContent;
            return f !== '' && document.getElementById('table').dataset.formula === f &&
                   document.getElementById('meaning').dataset.formula === f;"""),
            "the table of the formula shown")

    def choose(self, order="true-first", columns="all", rows="all"):
        self.browser.choose_table(order, columns, rows)
        self.wait_for_table()

    def grid(self):
        """What the DOM holds: the row count, the headings, and the rows made: {index: marks},
        each cell in its column's place."""
        return self.browser.js("""const table = document.getElementById('table');
            const heading = table.querySelector('.table-heading');
            const cells = (row) => Array.from(row.children,
              (c) => [Number(c.getAttribute('aria-colindex')), c.textContent]);
            return {count: Number(table.getAttribute('aria-rowcount')),
                    columns: Number(table.getAttribute('aria-colcount')),
                    headings: cells(heading),
                    rows: Array.from(table.querySelectorAll('.table-body [role=row]'),
                                     (r) => [Number(r.getAttribute('aria-rowindex')), cells(r)])};""")

    def scroll_to(self, top=None, left=0, row=None):
        """Scrolls the table's window and waits until the rows in view are made."""
        self.browser.js("""const table = document.getElementById('table');
            const [top, left, row] = arguments;
            const height = table.querySelector('.table-head').offsetHeight;
            table.scrollTop = row === null ? top : row * height;
            table.scrollLeft = left;""", top, left, row)
        self.browser.wait(lambda: self.browser.js("""const table = document.getElementById('table');
            const height = table.querySelector('.table-head').offsetHeight;
            const count = Number(table.getAttribute('aria-rowcount'));
            const first = Math.min(count, Math.floor(table.scrollTop / height) + 1);
            const last = Math.min(count,
              Math.floor((table.scrollTop + table.clientHeight) / height) - 1);
            const made = (index) => table.querySelector(`[aria-rowindex="${index}"]`) !== null;
            return count === 0 || (made(first) && made(Math.max(first, last)));"""),
            "the rows in view")

    def test_rows_in_both_orders_every_filter_and_both_column_sets_are_the_oracles(self):
        rng = random.Random(SEED)
        texts = ["a", "!a", "a | !a", "a & !a", "alfa & (Beta | !gama) & alfa"]
        texts += oracle.seeded_propositions(SEED, 10, 12)
        texts.append(max(oracle.seeded_propositions(SEED + 1, 40, 12), key=len))
        for text in texts:
            self.browser.set_field(text)
            self.wait_for_table()
            formula = self.browser.state()["formula"]
            columns = oracle.columns(formula)
            atom_count = len(oracle.atoms_of(oracle.parse(formula)))
            for order, filter_name, column_set in [(o, f, "all") for o in ORDERS
                                                   for f in FILTERS] + [
                                                       ("true-first", "all", "atoms")]:
                self.choose(order, column_set, filter_name)
                expected = oracle.table(formula, ORDERS[order], FILTERS[filter_name])
                shown = list(range(len(columns)))
                if column_set == "atoms":
                    shown = list(range(atom_count)) + ([len(columns) - 1]
                                                       if len(columns) > atom_count else [])
                    expected = ["".join(row[c] for c in shown) for row in expected]
                headings = [columns[c][0] for c in shown]
                places = [0, max(0, len(expected) // 2), max(0, len(expected) - 1),
                          rng.randrange(max(1, len(expected)))]
                with self.subTest(formula=formula[:50], order=order, rows=filter_name,
                                  columns=column_set):
                    for row in places:
                        self.scroll_to(row=row)
                        grid = self.grid()
                        self.assertEqual((grid["count"], grid["columns"]),
                                         (len(expected), len(headings)))
                        self.assertTrue(grid["headings"], "headings in view")
                        for column, heading in grid["headings"]:
                            self.assertEqual(heading, headings[column - 1])
                        for index, cells in grid["rows"]:
                            marks = expected[index - 1]
                            self.assertEqual(cells, [[c, marks[c - 1]] for c, _ in cells])
                        if expected:
                            self.assertIn(row + 1, [index for index, _ in grid["rows"]])

    def test_a_table_of_sixteen_atoms_holds_only_its_rows_in_view_under_its_heading(self):
        self.open(SIXTEEN)
        grid = self.grid()
        self.assertEqual((grid["count"], grid["columns"]), (65536, 270))
        formula = self.browser.state()["formula"]
        expected_columns = oracle.columns(formula)
        functions = [oracle.compiled(node, oracle.atoms_of(oracle.parse(formula)))
                     for _, node in expected_columns]
        for place in [0, 31999, 65535]:
            self.scroll_to(row=place, left=0)
            grid = self.grid()
            indices = sorted(index for index, _ in grid["rows"])
            self.assertLessEqual(len(indices), MOST_ROWS_MADE, "only the rows in view")
            self.assertEqual(indices, list(range(indices[0], indices[-1] + 1)))
            self.assertIn(place + 1, indices)
            for index, cells in grid["rows"]:
                row = [bit == "1" for bit in format(65535 - (index - 1), "016b")]
                for column, mark in cells:
                    self.assertEqual(mark, "1" if functions[column - 1](row) else "0",
                                     (index, column))
            self.assertLess(len(grid["rows"][0][1]), 270, "only the columns in view")
            # The heading row stays at the top of the window.
            tops = self.browser.js("""const table = document.getElementById('table');
                return [table.getBoundingClientRect().top,
                        table.querySelector('.table-heading').getBoundingClientRect().top];""")
            self.assertAlmostEqual(tops[1], tops[0] + 1, delta=1)
        # Far to the right, the columns there.
        self.scroll_to(row=0, left=10 ** 9)
        columns = [column for column, _ in self.grid()["headings"]]
        self.assertIn(270, columns)
        self.assertNotIn(1, columns)

    def test_a_row_clicked_or_chosen_by_the_keys_gives_its_values_to_the_tree(self):
        self.open("p & (q | !r)")
        def values():
            return self.browser.js("""return Array.from(
                document.querySelectorAll('#atoms [data-atom]'), (b) => b.dataset.value)
                .join('')""")
        row = self.browser.find("#table [aria-rowindex='3']")
        row.click()
        self.browser.wait(lambda: values() == "101", "row 3's values")
        self.assertEqual(row.get_attribute("aria-selected"), "true")
        self.assertEqual(self.browser.find("#formula-value").get_attribute("data-value"), "0")
        self.browser.js("document.getElementById('table').focus()")
        keys = ActionChains(self.browser.driver)
        keys.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ENTER).perform()
        self.browser.wait(lambda: values() == "011", "row 5's values by the keys")
        self.assertEqual(self.browser.find("#table").get_attribute("aria-activedescendant"),
                         "table-row-5")
        keys.send_keys(Keys.END, Keys.SPACE).perform()
        self.browser.wait(lambda: values() == "000", "the last row's values")
        # Its row is marked as long as the tree has its values.
        self.browser.find("#atoms [data-atom='1']").click()
        self.browser.wait(lambda: self.browser.js(
            "return document.querySelector('#table [aria-selected=true]')") is None,
            "no row of the values")

    def test_beyond_sixteen_atoms_the_page_says_so_and_gives_the_kind(self):
        text = "|".join(oracle.atom_name(k) for k in range(17))
        self.open(text)
        grid = self.grid()
        self.assertEqual((grid["count"], grid["rows"]), (0, []))
        self.assertEqual(self.browser.find("#table-note").text,
                         "Tabulku stranka ukaze pre najviac 16 atomov; tento vyrok ich ma 17.")
        self.assertEqual(self.browser.find("#meaning").get_attribute("data-kind"), "neither")
        self.assertTrue(all(b.get_attribute("disabled") for b in self.browser.driver
                            .find_elements("css selector", "[data-download^=table-]")))

    def downloads(self, formats):
        self.browser.keep_downloads()
        kept, _ = self.browser.kept_downloads(
            """for (const format of arguments[0])
                 document.querySelector(`[data-download="table-${format}"]`).click();""",
            formats)
        return kept

    def test_downloads_read_back_as_the_oracles_tables(self):
        folder = tempfile.mkdtemp(prefix="vorn-web-table-")
        try:
            texts = ["alfa & (b_1 | !gama)", "a | !a"] + \
                oracle.seeded_propositions(SEED + 2, 6, 10)
            for k, text in enumerate(texts):
                self.open(text)
                formula = self.browser.state()["formula"]
                order, filter_name = [("true-first", "all"), ("false-first", "true"),
                                      ("true-first", "false")][k % 3]
                self.choose(order, "all", filter_name)
                columns = oracle.columns(formula)
                expected = oracle.table(formula, ORDERS[order], FILTERS[filter_name])
                whole = oracle.table(formula)
                true_rows = sum(row[-1] == "1" for row in whole)
                kind = oracle.meaning(formula)[0]
                offered = [f for f in ("txt", "csv", "md", "tex", "json") if not self.browser.js(
                    f"return document.querySelector('[data-download=table-{f}]').disabled")]
                kept = dict(self.downloads(offered))
                with self.subTest(formula=formula[:50]):
                    self.assertEqual(sorted(kept), sorted(f"Vorn-tabulka.{f}" for f in offered))
                    self.assertTrue({"txt", "csv", "md", "json"} <= set(offered))
                    ascii_headings = [node.text for _, node in columns]
                    shown_headings = [heading for heading, _ in columns]
                    cells = [list(row) for row in expected]
                    self.assertEqual(list(csv.reader(io.StringIO(
                        kept["Vorn-tabulka.csv"].decode("ascii"), newline=""))),
                        [ascii_headings] + cells)
                    text_lines = kept["Vorn-tabulka.txt"].decode("utf-8").split("\n")
                    self.assertEqual(text_lines[0].split(), shown_headings)
                    self.assertEqual([line.split() for line in text_lines[1:-1]], cells)
                    table = json.loads(kept["Vorn-tabulka.json"])
                    self.assertEqual(
                        (table["headings"], table["shown_headings"], table["rows"],
                         table["true_rows"], table["false_rows"], table["kind"]),
                        (ascii_headings, shown_headings, [[int(c) for c in row] for row in cells],
                         true_rows, len(whole) - true_rows, kind))
                    path = os.path.join(folder, f"table{k}.md")
                    with open(path, "wb") as markdown:
                        markdown.write(kept["Vorn-tabulka.md"])
                    self.assertEqual(table_readers.read_markdown(path),
                                     [shown_headings] + cells)
                    if k < 3:
                        self.assert_compiles(folder, f"table{k}", kept["Vorn-tabulka.tex"],
                                             true_rows)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def assert_compiles(self, folder, name, tex, true_rows):
        with open(os.path.join(folder, f"{name}.tex"), "wb") as document:
            document.write(tex)
        run = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                              f"{name}.tex"], cwd=folder, capture_output=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout[-2000:])
        self.assertTrue(os.path.getsize(os.path.join(folder, f"{name}.pdf")) > 0)
        self.assertIn(f"\\caption{{Pocet riadkov s hodnotou 1: {true_rows},".encode(), tex)

    def test_a_format_beyond_its_limits_is_not_offered_and_the_note_says_why(self):
        text = "|".join(oracle.atom_name(k) for k in range(11))
        self.open(text)
        buttons = self.browser.js("""return Array.from(
            document.querySelectorAll('[data-download^=table-]'),
            (b) => [b.dataset.download, b.disabled]);""")
        self.assertEqual(buttons, [["table-txt", False], ["table-csv", False],
                                   ["table-md", False], ["table-tex", True],
                                   ["table-json", False]])
        self.assertIn("LaTeX: najviac 10 atomov, vyrok ich ma 11.",
                      self.browser.find("#table-note").text)
        self.assertIn("Pocet riadkov s hodnotou 1: 2047, s hodnotou 0: 1 (kontingencia).",
                      self.browser.find("#table-note").text)

    def test_screenshots_of_the_meaning_beside_and_under_the_tree(self):
        size = f"{self.width}x{self.height}"
        self.open("alfa & (b | !gama) | c", "alfa=1,b=0")
        self.browser.js("const c = document.getElementById('compare'); c.value = 'alfa | c';"
                        "c.dispatchEvent(new Event('input', {bubbles: true}));")
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('comparison').dataset.answer") == "different",
            "the comparison")
        self.browser.js("window.scrollTo(0, 0)")
        shot = self.browser.screenshot(f"screen-{size}-meaning.png")
        self.assertGreater(shot.width, 0)
        self.browser.js("document.getElementById('comparing').scrollIntoView()")
        self.browser.wait(lambda: self.browser.js(
            "return document.querySelector('#table [aria-rowindex=\"1\"]') !== null"), "rows")
        self.browser.find("#table [aria-rowindex='4']").click()
        self.browser.screenshot(f"screen-{size}-table.png")
        # The parts' words are all there.
        for selector in ["#values-title", "#compare-label", "#table-title", "#kind",
                         "#formula-value", "#table-note"]:
            self.assertNotEqual(self.browser.find(selector).text.strip(), "", selector)


class Wide(TableCases, BrowserTest):
    width, height = 1280, 800

    def setUp(self):
        self.browser.open()
        self.browser.driver.set_script_timeout(4 * TIMEOUT)


class Narrow(BrowserTest):
    width, height = 360, 740

    def setUp(self):
        self.browser.open()

    open = TableCases.open
    wait_for_table = TableCases.wait_for_table
    test_screenshots_of_the_meaning_beside_and_under_the_tree = \
        TableCases.test_screenshots_of_the_meaning_beside_and_under_the_tree


if __name__ == "__main__":
    unittest.main()
