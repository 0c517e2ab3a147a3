"""What a proposition means, on the page, against the tests' own evaluator (meaning_oracle.py:
its reading of the fully parenthesised formula, brute force over the table): the kind and the
first rows that make it 1 and 0 under the formula, for seeded propositions of up to 12 atoms;
every node's value under partial valuations, in the switches, the formula's value and the tree
of nodes; comparisons with a second proposition (known equal pairs, unequal ones, seeded ones)
and their first differing rows; the rows applied to the tree by their buttons; a click on a leaf
cycling its atom as on the desktop while a drag pans; Enter and Space on an atom's item of the
tree of nodes; the values kept by an edit, in the link (split at the last "&v=", bad values
ignored with a note), through a reload and the history; and the parts dimmed and inert while
the text is refused."""

import random
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import meaning_oracle as oracle
from browser import TIMEOUT, BrowserTest, rendered_tree

SEED = 3131
MAX_ATOMS = 12
COUNT = 160
MARKS = {None: "?", True: "1", False: "0"}
CLICKS = {None: 0, True: 1, False: 2}  # a switch's clicks from unknown: ?, 1, 0
FIXED = ["a", "!a", "a | !a", "a & !a", "(a | b) & !(a | b)", "alfa & Alpha | !ALFA",
         "x_1 | !x_1 & y", "(a & b) | (!a & !b) | (a & !b) | (!a & b)"]
EQUAL = [("!(a & b)", "!a | !b"), ("!(a | b)", "!a & !b"), ("a & (b | c)", "(a & b) | (a & c)"),
         ("a | (b & c)", "(a | b) & (a | c)"), ("!!a", "a"), ("a & b", "B & A"),
         ("a | !a", "b | !b")]
UNEQUAL = [("a", "b"), ("a & b", "a"), ("a", "a | b"), ("a | b", "a & b"), ("!a", "a"),
           ("a & !a", "b & !b | c"), ("p & q", "q | r & s"), ("alfa", "alpha")]

# Types each text and waits for what the page says it means; arguments: the texts.
MEANINGS = """
const [texts] = arguments;
const done = arguments[arguments.length - 1];
const field = document.getElementById('proposition');
const formula = document.getElementById('formula');
const meaning = document.getElementById('meaning');
const settle = (check) => new Promise((resolve, reject) => {
  const start = performance.now();
  const poll = () => check() ? resolve()
    : performance.now() - start > arguments[1] ? reject(new Error('no answer'))
    : setTimeout(poll, 1);
  poll();
});
(async () => {
  const out = [];
  for (const text of texts) {
    field.value = text;
    field.dispatchEvent(new Event('input', {bubbles: true}));
    const shown = formula.textContent;
    await settle(() => meaning.dataset.formula === shown);
    out.push({formula: shown, kind: meaning.dataset.kind,
              witnesses: Array.from(document.querySelectorAll('[data-witness]'),
                (b) => b.parentElement.hidden ? '' : b.dataset.valuation),
              words: document.getElementById('kind').textContent});
  }
  done(out);
})().catch((error) => done({error: String(error)}));
"""

# Compares the field's proposition with each text of the second field; arguments: the texts.
COMPARISONS = """
const [texts] = arguments;
const done = arguments[arguments.length - 1];
const field = document.getElementById('compare');
const answer = document.getElementById('comparison');
(async () => {
  const out = [];
  for (const text of texts) {
    answer.removeAttribute('data-answer');
    field.value = text;
    field.dispatchEvent(new Event('input', {bubbles: true}));
    const start = performance.now();
    while (!answer.hasAttribute('data-answer')) {
      if (performance.now() - start > arguments[1])
        throw new Error('no answer');
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    const button = answer.querySelector('[data-difference]');
    out.push({answer: answer.dataset.answer, position: answer.dataset.position || null,
              valuation: button ? button.dataset.valuation : null,
              text: answer.textContent});
  }
  done(out);
})().catch((error) => done({error: String(error)}));
"""


def link(text, values=None):
    return "#p=" + urllib.parse.quote(text, safe="") + ("" if values is None else "&v=" + values)


class Meaning(BrowserTest):
    width, height = 1280, 800

    def setUp(self):
        self.browser.open()
        self.browser.driver.set_script_timeout(4 * TIMEOUT)

    def run_batch(self, script, texts):
        result = self.browser.driver.execute_async_script(script, texts, TIMEOUT * 1000)
        if isinstance(result, dict):
            raise AssertionError(result["error"])
        return result

    def open(self, fragment, text=None):
        self.browser.open(fragment)
        if text is not None:
            self.browser.wait(lambda: self.browser.state()["field"] == text, repr(text))
            self.wait_for_meaning()

    def wait_for_meaning(self):
        """Until the kind, the switches and the table are those of the formula shown."""
        self.browser.wait(lambda: self.browser.js("""
            const f = document.getElementById('formula').textContent;
            return f !== '' && document.getElementById('meaning').dataset.formula === f &&
                   document.getElementById('table').dataset.formula === f;"""),
            "the meaning of the formula shown")

    def values(self):
        """The switches' marks by name, and the proposition's value."""
        return self.browser.js("""return [Object.fromEntries(Array.from(
              document.querySelectorAll('#atoms [data-atom]'),
              (b) => [b.dataset.name, b.dataset.value])),
            document.getElementById('formula-value').dataset.value];""")

    def wait_values(self, expected, what):
        self.browser.wait(lambda: self.values()[0] == expected, what)

    def values_part(self):
        """The values in the address, after its last "&v="; None for none."""
        part = self.browser.js(
            "return location.hash.includes('&v=') ? location.hash.split('&v=').pop() : null")
        return None if part is None else urllib.parse.unquote(part)

    def test_kinds_and_first_rows_are_the_oracles_for_seeded_propositions(self):
        texts = FIXED + oracle.seeded_propositions(SEED, COUNT, MAX_ATOMS)
        differences = []
        seen = {"tautology": 0, "contradiction": 0, "neither": 0}
        for start in range(0, len(texts), 40):
            for page in self.run_batch(MEANINGS, texts[start:start + 40]):
                kind, true_row, false_row = oracle.meaning(page["formula"])
                seen[kind] += 1
                expected = {"kind": kind, "witnesses": [true_row, false_row]}
                got = {"kind": page["kind"], "witnesses": page["witnesses"]}
                words = {"tautology": "tautologia", "contradiction": "kontradikcia",
                         "neither": "kontingencia"}[kind]
                if got != expected or page["words"] != f"Vyrok je {words}.":
                    differences.append((page["formula"], got, expected, page["words"]))
        self.assertEqual(differences[:3], [], f"{len(differences)} of {len(texts)} differ")
        self.assertTrue(all(seen.values()), seen)

    def test_every_nodes_value_follows_the_strong_rule_under_partial_valuations(self):
        rng = random.Random(SEED)
        texts = FIXED[:4] + oracle.seeded_propositions(SEED + 1, 24, MAX_ATOMS)
        for text in texts:
            self.browser.set_field(text)
            self.wait_for_meaning()
            formula = self.browser.state()["formula"]
            root = oracle.parse(formula)
            atoms = oracle.atoms_of(root)
            valuation = {name.lower(): rng.choice([None, True, False]) for name in atoms}
            # The edit kept the values of the atoms that the last text had: none first.
            self.browser.js("""document.getElementById('values-clear').click();
              for (const [atom, clicks] of arguments[0])
                for (let k = 0; k < clicks; ++k)
                  document.querySelector(`#atoms [data-atom="${atom}"]`).click();""",
                            [[k + 1, CLICKS[valuation[name.lower()]]]
                             for k, name in enumerate(atoms)])
            switches, value = self.values()
            with self.subTest(formula=formula[:60]):
                self.assertEqual(switches, {name: MARKS[valuation[name.lower()]]
                                            for name in atoms})
                self.assertEqual(value, MARKS[oracle.value(root, valuation)])
                # Each item of the tree of nodes says its value after its sub-formula.
                nodes = len(list(oracle.walk(root)))
                root_item = formula if root.op else f"atom {formula}"
                items = self.browser.wait(lambda: (found := self.browser.js(
                    "return Array.from(document.querySelectorAll('#nodes [role=treeitem]'),"
                    " (i) => i.textContent)")) and len(found) == nodes and
                    root_item in found[0] and found, "the tree of nodes of the formula")
                for item in items:
                    part, _, said = item.split(": ", 1)[-1].removeprefix("atom ") \
                        .partition(", hodnota ")
                    expected = oracle.value(oracle.parse(part), valuation)
                    self.assertEqual(said, MARKS[expected] if expected is not None else "",
                                     item)

    def test_comparisons_are_the_oracles(self):
        rng = random.Random(SEED + 2)
        seeded = oracle.seeded_propositions(SEED + 3, 40, 6)
        pairs = EQUAL + UNEQUAL + [(rng.choice(seeded), rng.choice(seeded)) for _ in range(30)]
        differences = []
        for first, others in self.grouped(pairs):
            self.browser.set_field(first)
            self.wait_for_meaning()
            formula = self.browser.state()["formula"]
            answers = self.run_batch(COMPARISONS, others)
            for other, page in zip(others, answers):
                other_formula = self.formula_of(other)
                difference, (first_follows, other_follows) = oracle.comparison(
                    formula, other_formula)
                expected = {"answer": "equivalent" if difference is None else "different",
                            "valuation": None if difference is None else difference[0]}
                got = {"answer": page["answer"], "valuation": page["valuation"]}
                words = ("Vyroky su ekvivalentne" if difference is None else
                         f"v nom ma hodnotu {difference[1]}, porovnavany {difference[2]}.")
                follows = ("" if difference is None else
                           "Vyrok vyplyva z porovnavaneho." if first_follows else
                           "Porovnavany vyrok vyplyva z vyroku." if other_follows else
                           "Ani jeden z nich nevyplyva z druheho.")
                if got != expected or words not in page["text"] or follows not in page["text"]:
                    differences.append((formula, other_formula, page, expected))
        self.assertEqual(differences[:3], [], f"{len(differences)} of {len(pairs)} differ")

    def grouped(self, pairs):
        groups = {}
        for first, other in pairs:
            groups.setdefault(first, []).append(other)
        return groups.items()

    def formula_of(self, text):
        return rendered_tree(text)["formula"]

    def test_a_refused_comparison_says_why_and_where(self):
        self.open(link("a & b"), "a & b")
        page = self.run_batch(COMPARISONS, ["a &", "a $ b", "", "(a"])
        self.assertEqual([(p["answer"], p["position"]) for p in page],
                         [("refused", "4"), ("refused", "3"), ("", None), ("refused", "1")])
        self.assertIn("Porovnavany vyrok: Chyba je pri 4. znaku vyroku. Tu chyba operand",
                      page[0]["text"])
        self.assertIn("Tento znak nemoze byt v mene atomu: '$'.", page[1]["text"])
        self.assertIn("Napiste druhy vyrok", page[2]["text"])

    def test_first_rows_and_the_difference_give_their_values_to_the_tree(self):
        # a & (!b | c): | binds more tightly.
        self.open(link("a & !b | c"), "a & !b | c")
        for value, row in [("1", "a=1,b=1,c=1"), ("0", "a=1,b=1,c=0")]:
            button = self.browser.find(f"[data-witness='{value}']")
            self.assertEqual(button.get_attribute("data-valuation"), row)
            button.click()
            expected = dict(pair.split("=") for pair in row.split(","))
            self.wait_values(expected, f"the row {row}")
            self.assertEqual(self.values()[1], value)
        # The difference names the other's atoms too; the tree takes its own.
        self.run_batch(COMPARISONS, ["a & d"])
        button = self.browser.find("#comparison [data-difference]")
        self.assertEqual(button.get_attribute("data-valuation"), "a=1,b=1,c=1,d=0")
        button.click()
        self.wait_values({"a": "1", "b": "1", "c": "1"}, "the difference's values")
        self.browser.wait(lambda: self.values_part() == "a=1,b=1,c=1", "the values in the link")
        self.assertIn("vyrok v nom ma hodnotu 1, porovnavany 0.",
                      self.browser.find("#comparison").text)

    def leaf_point(self, text, index):
        """Where node index's box is on the screen, its middle."""
        box = rendered_tree(text)["nodes"][index]["box"]
        (left, top, _, _), scale = self.browser.picture_view()
        picture = self.browser.find("#picture").rect
        return (picture["x"] + 1 + ((box["left"] + box["right"]) / 2 - left) * scale,
                picture["y"] + 1 + ((box["top"] + box["bottom"]) / 2 - top) * scale)

    def press(self, x, y, moves=()):
        """The left button pressed at (x, y), moved through moves and let go at the last."""
        mouse = lambda kind, px, py, **more: self.browser.cdp(  # noqa: E731
            "Input.dispatchMouseEvent", {"type": kind, "x": px, "y": py, **more})
        mouse("mouseMoved", x, y)
        mouse("mousePressed", x, y, button="left", buttons=1, clickCount=1)
        for mx, my in moves:
            mouse("mouseMoved", mx, my, button="left", buttons=1)
        end = moves[-1] if moves else (x, y)
        mouse("mouseReleased", *end, button="left", buttons=0, clickCount=1)

    def test_a_click_on_a_leaf_cycles_its_atom_and_a_drag_pans(self):
        # Fitted to the window, and wider than it at 1:1, so that a drag can pan it there.
        text = "a & (b | !c) & " + " & ".join(f"x{k}" for k in range(12))
        self.open(link(text), text)
        nodes = rendered_tree(text)["nodes"]
        leaf = {node.get("name"): node["index"] for node in nodes if node["kind"] == "atom"}
        others = {f"x{k}": "?" for k in range(12)}
        x, y = self.leaf_point(text, leaf["a"])
        for expected in ["1", "0", "?", "1"]:
            self.press(x, y)
            self.wait_values({"a": expected, "b": "?", "c": "?", **others},
                             f"a {expected} by a click")
        # A press that moves a little is still a click.
        self.press(x, y, [(x + 2, y + 1)])
        self.wait_values({"a": "0", "b": "?", "c": "?", **others}, "a 0 by a click that moved")
        # A click on a connective does nothing; one on c's leaf cycles c.
        self.press(*self.leaf_point(text, 0))
        self.press(*self.leaf_point(text, leaf["c"]))
        self.wait_values({"a": "0", "b": "?", "c": "1", **others}, "c 1 by a click on its leaf")
        # A drag pans and changes no value, wherever it starts.
        self.browser.find("[data-view=actual]").click()
        before = self.browser.picture_view()[0]
        picture = self.browser.find("#picture").rect
        x, y = picture["x"] + picture["width"] / 2, picture["y"] + picture["height"] / 2
        self.press(x, y, [(x - 10 * k, y - 5 * k) for k in range(1, 6)])
        self.browser.wait(lambda: self.browser.picture_view()[0] != before, "the drag to pan")
        self.assertEqual(self.values()[0], {"a": "0", "b": "?", "c": "1", **others})

    def test_enter_and_space_on_an_atoms_item_of_the_tree_of_nodes_cycle_it(self):
        text = "p | !q"
        self.open(link(text), text)
        self.browser.js("document.getElementById('picture').focus()")
        keys = ActionChains(self.browser.driver)
        keys.send_keys(Keys.ENTER, Keys.ARROW_DOWN).perform()
        self.browser.wait(lambda: self.browser.js(
            "return document.activeElement.dataset.node") == "1", "the item of p")
        keys.send_keys(Keys.ENTER).perform()
        self.wait_values({"p": "1", "q": "?"}, "p 1 by Enter")
        keys.send_keys(Keys.SPACE).perform()
        self.wait_values({"p": "0", "q": "?"}, "p 0 by Space")
        self.browser.wait(lambda: self.browser.js(
            "return document.activeElement.textContent") == "atom p, hodnota 0", "its label")
        self.assertEqual(self.values()[1], "?")

    def test_an_edit_keeps_the_values_of_the_atoms_it_keeps(self):
        self.open(link("a & B", "a=1,b=0"), "a & B")
        self.assertEqual(self.values(), [{"a": "1", "B": "0"}, "0"])
        self.browser.set_field("a & B &")
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('values').inert"), "the parts inert")
        state = self.browser.js("""return ['values', 'comparing', 'truth-table'].map((id) =>
            [document.getElementById(id).classList.contains('dimmed'),
             document.getElementById(id).inert]).concat(
            [document.getElementById('meaning').hidden]);""")
        self.assertEqual(state, [[True, True]] * 3 + [True])
        self.browser.set_field("b | c & a")
        self.wait_values({"b": "0", "c": "?", "a": "1"}, "the values kept")
        self.browser.wait(lambda: self.values_part() == "b=0,a=1", "the values in the link")

    def test_values_in_the_link(self):
        cases = [
            # The fragment, the field, the values shown, the note.
            (link("a & b", "a=1,B=0"), "a & b", {"a": "1", "b": "0"}, ""),
            ("#p=a&b", "a&b", {"a": "?", "b": "?"}, ""),
            ("#p=a&b&v=b=1", "a&b", {"a": "?", "b": "1"}, ""),
            (link("a & b", "a=2,x=1,b=0,b=1,,junk,A=1"), "a & b", {"a": "1", "b": "0"},
             "Z odkazu sa nepouzili hodnoty a=2, x=1, b=1, junk:"),
            (link("p", ",".join(f"q{k}=1" for k in range(7))), "p", {"p": "?"},
             "Z odkazu sa nepouzili hodnoty q0=1, q1=1, q2=1, q3=1, q4=1 a 2 dalsie:"),
            (link("a", "a%3D1"), "a", {"a": "1"}, ""),
        ]
        for fragment, field, values, note in cases:
            with self.subTest(fragment=fragment):
                self.open(fragment, field)
                self.wait_values(values, "the link's values")
                self.browser.wait(lambda: self.browser.state()["notice"].startswith(note),
                                  "the note")
                if not note:
                    self.assertEqual(self.browser.state()["notice"], "")
        # Split at the last "&v=": the text before it is the proposition, refused here.
        self.browser.open("#p=a%26v%3Db&v=a=1")
        self.browser.wait(lambda: self.browser.state()["field"] == "a&v=b", "the text")
        self.assertEqual(self.browser.state()["position"], "4")

    def test_values_follow_the_address_through_a_reload_and_the_history(self):
        self.open(link("a & b"), "a & b")
        self.browser.find("#atoms [data-atom='2']").click()
        self.browser.wait(lambda: self.values_part() == "b=1", "b=1 in the link")
        self.browser.driver.refresh()
        self.browser.wait(lambda: self.browser.js(
            "return !document.getElementById('values').hidden"), "the page again")
        self.wait_values({"a": "?", "b": "1"}, "the values after a reload")
        # An entry keeps the values its proposition had.
        field = self.browser.find("#proposition")
        field.send_keys(Keys.END, " | c", Keys.ENTER)
        self.wait_for_meaning()
        self.browser.find("#atoms [data-atom='3']").click()
        self.browser.wait(lambda: self.values_part() == "b=1,c=1", "the new entry's values")
        self.browser.driver.back()
        self.browser.wait(lambda: self.browser.state()["field"] == "a & b", "Back")
        self.wait_values({"a": "?", "b": "1"}, "the values of the entry come back to")
        self.browser.driver.forward()
        self.browser.wait(lambda: self.browser.state()["field"] == "a & b | c", "Forward")
        self.wait_values({"a": "?", "b": "1", "c": "1"}, "the values of the later entry")

    def test_switches_cycle_and_are_cleared(self):
        self.open(link("x | y"), "x | y")
        switch = self.browser.find("#atoms [data-atom='1']")
        said = []
        for _ in range(3):
            switch.click()
            said.append((switch.text, switch.accessible_name))
        self.assertEqual(said, [("x = 1", "x: hodnota 1"), ("x = 0", "x: hodnota 0"),
                                ("x = ?", "x: hodnota neznama")])
        self.browser.find("#atoms [data-atom='2']").click()
        self.assertEqual(self.values(), [{"x": "?", "y": "1"}, "1"])
        self.assertEqual(self.browser.find("#formula-value").text, "Hodnota vyroku: 1")
        self.browser.find("#values-clear").click()
        self.assertEqual(self.values(), [{"x": "?", "y": "?"}, "?"])


if __name__ == "__main__":
    unittest.main()
