"""The tree read node by node: Enter on the picture goes into a WAI-ARIA tree of one item a node,
the arrow keys move to the parent, the children and the siblings, the view follows the node in
focus, each item names its connective or atom and its sub-formula, Escape goes back to the
picture, whose arrow keys pan again; the pointer over a box and the field's caret mark their
node in the picture and its sub-formula in the formula line."""

import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest, boxes_of, rendered_tree

SMALL = "a & (b | !c)"
LARGEST = "&".join(["a"] * 255)
KINDS = {"and": "konjunkcia \u2227", "or": "disjunkcia \u2228", "not": "negacia \u00ac"}
SIGNS = {"and": "&", "or": "|", "not": "!"}


def subformulas(tree):
    """Each node's fully parenthesised sub-formula, built here from the tree's JSON."""
    nodes = tree["nodes"]

    def formula(index):
        node = nodes[index]
        if node["kind"] == "atom":
            return node["name"]
        parts = [formula(child) for child in node["children"]]
        left = parts[0] if node["kind"] != "not" else ""
        return f"({left}{SIGNS[node['kind']]}{parts[-1]})"
    return [formula(i) for i in range(len(nodes))]


def names(tree):
    """What each node's tree item says."""
    return [f"atom {part}" if node["kind"] == "atom" else f"{KINDS[node['kind']]}: {part}"
            for node, part in zip(tree["nodes"], subformulas(tree))]


def parents(tree):
    found = {}
    for node in tree["nodes"]:
        for child in node["children"]:
            found[child] = node["index"]
    return found


class Nodes(BrowserTest):
    width, height = 1000, 900

    def open(self, text):
        self.browser.open("#p=" + urllib.parse.quote(text, safe=""))
        self.browser.wait(lambda: self.browser.state()["field"] == text, "the link's text")

    def keys(self, *keys):
        ActionChains(self.browser.driver).send_keys(*keys).perform()

    def focused(self):
        return self.browser.js("""const e = document.activeElement;
            return e.getAttribute('role') === 'treeitem'
              ? [Number(e.dataset.node), e.textContent] : [e.id, null];""")

    def marked(self):
        """The node marked in the picture and the formula line's marked text."""
        return self.browser.js("""const mark = document.querySelector('#formula mark');
            const index = document.getElementById('picture').getAttribute('data-highlight');
            return [index === null ? null : Number(index), mark ? mark.textContent : null];""")

    def test_arrow_keys_move_through_the_tree_and_each_node_is_named(self):
        self.open(SMALL)
        tree = rendered_tree(SMALL)
        expected_names = names(tree)
        parts = subformulas(tree)
        self.browser.js("document.getElementById('picture').focus()")
        self.keys(Keys.ENTER)
        self.browser.wait(lambda: self.focused()[0] == 0, "Enter into the tree at its root")
        # Each move, and where it leads in this tree: a & (b | !c) is 0 (1, 2 (3, 4 (5))).
        for key, index in [(None, 0), (Keys.ARROW_DOWN, 1), (Keys.ARROW_RIGHT, 2),
                           (Keys.ARROW_RIGHT, 2), (Keys.ARROW_LEFT, 1), (Keys.ARROW_UP, 0),
                           (Keys.ARROW_UP, 0), (Keys.ARROW_DOWN, 1), (Keys.ARROW_RIGHT, 2),
                           (Keys.ARROW_DOWN, 3), (Keys.ARROW_RIGHT, 4), (Keys.ARROW_DOWN, 5),
                           (Keys.ARROW_DOWN, 5), (Keys.HOME, 0), (Keys.END, 5)]:
            if key:
                self.keys(key)
            with self.subTest(key=key, index=index):
                self.browser.wait(lambda: self.focused()[0] == index, f"node {index}")
                self.assertEqual(self.focused()[1], expected_names[index])
                self.assertEqual(self.marked(), [index, parts[index]])
        # The structure as the tree pattern gives it: levels, and positions among siblings.
        items = self.browser.js("""return Array.from(document.querySelectorAll('[role=treeitem]'),
            (e) => [e.getAttribute('aria-level'), e.getAttribute('aria-posinset'),
                    e.getAttribute('aria-setsize'), e.getAttribute('aria-expanded')]);""")
        up = parents(tree)
        for node in tree["nodes"]:
            depth, at = 1, node["index"]
            while at in up:
                depth, at = depth + 1, up[at]
            siblings = tree["nodes"][up[node["index"]]]["children"] if node["index"] in up \
                else [node["index"]]
            self.assertEqual(items[node["index"]], [
                str(depth), str(siblings.index(node["index"]) + 1), str(len(siblings)),
                "true" if node["children"] else None])
        self.assertEqual(self.browser.find("#nodes").get_attribute("role"), "tree")

        # Escape goes back to the picture, whose arrow keys pan again.
        self.keys(Keys.ESCAPE)
        self.browser.wait(lambda: self.focused()[0] == "picture", "Escape to the picture")
        self.assertEqual(self.marked(), [None, None])

    def test_view_follows_the_node_in_focus_through_the_largest_tree(self):
        self.open(LARGEST)
        boxes = boxes_of(rendered_tree(LARGEST))
        self.browser.js("document.getElementById('picture').focus()")
        self.keys(Keys.ENTER)
        self.browser.wait(lambda: self.focused()[0] == 0, "the root")
        self.assertEqual(self.browser.js(
            "return document.querySelectorAll('[role=treeitem]').length"), len(boxes))
        # Down the chain: each connective's right child is the next connective.
        for _ in range(60):
            self.keys(Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        self.browser.wait(lambda: self.focused()[0] == 120, "the 60th connective")
        for index in (120, len(boxes) - 1):
            if index != 120:
                self.keys(Keys.END)
            self.browser.wait(lambda: self.focused()[0] == index, f"node {index}")
            (left, top, width, height), _ = self.browser.picture_view()
            box = boxes[index]
            self.assertTrue(left <= box[0] and box[2] < left + width and
                            top <= box[1] and box[3] < top + height, (box, left, top))
            # The picture still holds only what meets its window.
            self.assertLess(self.browser.js(
                "return document.querySelectorAll('#picture rect:not(.highlight)').length"),
                len(boxes) / 5)
        # Out of the tree, the arrow keys pan the picture again: up from the last node's view.
        self.keys(Keys.ESCAPE)
        self.browser.wait(lambda: self.focused()[0] == "picture", "Escape to the picture")
        (_, top, _, _), scale = self.browser.picture_view()
        self.keys(Keys.ARROW_UP)
        self.browser.wait(lambda: abs(self.browser.picture_view()[0][1] - (top - 40 / scale))
                          < 1e-6, "ArrowUp to pan")

    def test_pointer_over_a_box_marks_its_sub_formula(self):
        self.open(SMALL)
        tree = rendered_tree(SMALL)
        parts = subformulas(tree)
        (left, top, width, _), scale = self.browser.picture_view()
        picture = self.browser.find("#picture")
        rect = picture.rect
        for index in (0, 2, 5):
            box = tree["nodes"][index]["box"]
            x = rect["x"] + 1 + ((box["left"] + box["right"]) / 2 - left) * scale
            y = rect["y"] + 1 + ((box["top"] + box["bottom"]) / 2 - top) * scale
            ActionChains(self.browser.driver).move_to_element_with_offset(
                picture, int(x - rect["x"] - rect["width"] / 2),
                int(y - rect["y"] - rect["height"] / 2)).perform()
            self.browser.wait(lambda: self.marked() == [index, parts[index]],
                              f"the pointer over node {index}")

    def test_caret_in_the_field_marks_the_node_whose_text_holds_it(self):
        self.open(SMALL)
        # The character after the caret, and the deepest node whose text holds it:
        # "a & (b | !c)": a is node 1, b 3, !c 4 and c 5, (b | !c) 2, the whole 0; none at the
        # end, where typing goes on.
        for caret, index in [(0, 1), (2, 0), (4, 2), (5, 3), (7, 2), (9, 4), (10, 5),
                             (12, None), (11, 2)]:
            self.browser.js("""const field = document.getElementById('proposition');
                field.focus();
                field.setSelectionRange(arguments[0], arguments[0]);""", caret)
            self.browser.wait(lambda: self.marked()[0] == index, f"the caret at {caret}")
        self.assertEqual(self.marked()[1], "(b|(!c))")
        # Leaving the field marks nothing.
        self.browser.js("document.getElementById('proposition').blur()")
        self.browser.wait(lambda: self.marked() == [None, None], "the mark gone")


if __name__ == "__main__":
    unittest.main()
