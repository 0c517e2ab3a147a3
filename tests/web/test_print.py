"""The page printed to PDF (Chromium's own printing, read back by poppler's pdftotext and
pdftoppm): the formula and the whole tree, its header included, on the first page, the help
after it, no control, no heading left at the foot of a page; from 1280 x 800 and from
360 x 740, for a small tree, the largest and a refused text after a valid one."""

import base64
import os
import subprocess
import unittest
import urllib.parse

from browser import OUTPUT, BrowserTest, rendered_tree

SMALL = "a & (b | !c)"
LARGEST = "&".join(["a"] * 255)
CONTROLS = ["Nahrat", "Export", "Kopirovat", "Cely strom", "1:1", "Ulozit", "Sipky"]


def pdf_pages(path):
    """The text of each page of the PDF at path, as pdftotext lays it out."""
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    count = int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))
    return [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), path, "-"],
                           capture_output=True, text=True, check=True).stdout
            for n in range(1, count + 1)]


class PrintCases:
    def print_pdf(self, name):
        """The page printed on A4 paper, kept as name.pdf, and its first page as name.png."""
        data = self.browser.cdp("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69})
        path = os.path.join(OUTPUT, f"{name}.pdf")
        with open(path, "wb") as pdf:
            pdf.write(base64.b64decode(data["data"]))
        subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", "-png", "-singlefile", path,
                        os.path.join(OUTPUT, name)], check=True)
        return pdf_pages(path)

    def headings(self):
        return self.browser.js(
            "return Array.from(document.querySelectorAll('#help h2'), (h) => h.textContent)")

    def check_pages(self, pages, first_page_words):
        for words in first_page_words:
            self.assertIn(words, pages[0])
        for number, page in enumerate(pages):
            for control in CONTROLS:
                self.assertNotIn(control, page, f"a control on page {number + 1}")
        headings = self.headings()
        self.assertGreater(len(pages), 1)
        for heading in headings:
            self.assertNotIn(heading, pages[0], "the help after the tree's page")
            self.assertTrue(any(heading in page for page in pages[1:]), heading)
        for number, page in enumerate(pages):
            lines = [line.strip() for line in page.splitlines() if line.strip()]
            self.assertNotIn(lines[-1], headings,
                             f"a heading alone at the foot of page {number + 1}")

    def test_small_tree_is_printed_whole_on_the_first_page(self):
        self.browser.open("#p=" + urllib.parse.quote(SMALL, safe=""))
        tree = rendered_tree(SMALL)
        pages = self.print_pdf(f"print-{self.width}x{self.height}-valid")
        self.check_pages(pages, ["Vyrok: " + "(a&(b|(!c)))", "Vyrok: " + tree["shown_formula"]])
        # Each connective's box as well as the header holds its symbol.
        for symbol in "\u2227\u2228\u00ac":
            self.assertEqual(pages[0].count(symbol), 2, symbol)
        # Only while printing is the whole picture in the page.
        self.assertEqual(self.browser.js(
            "return document.querySelectorAll('.print-picture').length"), 0)

    def test_largest_tree_is_fitted_to_the_first_page(self):
        self.browser.open("#p=" + urllib.parse.quote(LARGEST, safe=""))
        pages = self.print_pdf(f"print-{self.width}x{self.height}-largest")
        self.check_pages(pages, ["Vyrok: (a&(a&"])
        # Every box's label is there: the tree is not cut at the paper's edge.
        self.assertGreaterEqual(pages[0].count("\u2227"), 254 + 254)

    def test_refused_text_prints_its_refusal_and_the_last_valid_tree(self):
        self.browser.open("#p=" + urllib.parse.quote(SMALL, safe=""))
        self.browser.set_field(SMALL + " &")
        pages = self.print_pdf(f"print-{self.width}x{self.height}-refused")
        self.check_pages(pages, ["Validator: Chyba je pri 15. znaku vyroku.",
                                 "Tu chyba operand", "Posledny platny vyrok: (a&(b|(!c)))"])


class Wide(PrintCases, BrowserTest):
    width, height = 1280, 800


class Narrow(PrintCases, BrowserTest):
    width, height = 360, 740


if __name__ == "__main__":
    unittest.main()
