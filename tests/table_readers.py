"""Reads truth tables back as their readers do: CSV with Python's csv, Markdown with
python3-markdown's tables extension (the cells of the HTML table it makes), JSON with json.

    table_readers.py FILE...

For each FILE (by its extension, .csv, .md or .json) writes FILE.read: one line a row of cells,
the heading row first, cells parted by a TAB. A JSON table gives its headings, its shown
headings, its rows (each value as text) and a last line "counts TRUE_ROWS FALSE_ROWS KIND",
after checking that its formulas are its last headings. A file that its reader refuses is named
on standard error and the exit status is 1."""

import csv
import html.parser
import json
import sys

import markdown


def read_csv(path):
    with open(path, newline="", encoding="ascii") as f:
        return [row for row in csv.reader(f, strict=True)]


class Cells(html.parser.HTMLParser):
    """The text of every th and td, row by row, and whether each is centred."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None
        self.attrs = []
        self.centred = True

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.cell = ""
            self.attrs = attrs

    def handle_endtag(self, tag):
        if tag in ("th", "td"):
            self.rows[-1].append(self.cell)
            # python-markdown gives a table of a heading alone one row of empty cells, which
            # have no alignment.
            self.centred &= self.cell == "" or ("style", "text-align: center;") in self.attrs
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_markdown(path):
    with open(path, encoding="utf-8") as f:
        page = markdown.markdown(f.read(), extensions=["tables"])
    if page.count("<table>") != 1:
        raise ValueError("not one table: " + page[:200])
    cells = Cells()
    cells.feed(page)
    if not cells.centred:
        raise ValueError("a cell is not centred")
    return [row for row in cells.rows if any(row)]


def read_json(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    if table["formula"] != table["headings"][-1]:
        raise ValueError("formula is not the last heading")
    if table["shown_formula"] != table["shown_headings"][-1]:
        raise ValueError("shown_formula is not the last shown heading")
    if not 1 <= table["atom_count"] <= len(table["headings"]):
        raise ValueError("atom_count out of range")
    rows = [table["headings"], table["shown_headings"]]
    rows += [[str(value) for value in row] for row in table["rows"]]
    rows.append(["counts", str(table["true_rows"]), str(table["false_rows"]), table["kind"]])
    return rows


READERS = {"csv": read_csv, "md": read_markdown, "json": read_json}


def main():
    status = 0
    for path in sys.argv[1:]:
        try:
            rows = READERS[path.rsplit(".", 1)[-1]](path)
        except Exception as error:  # every refusal of a reader is a finding
            print("%s: %s" % (path, error), file=sys.stderr)
            status = 1
            continue
        with open(path + ".read", "w", encoding="utf-8", newline="\n") as out:
            for row in rows:
                out.write("\t".join(row) + "\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
