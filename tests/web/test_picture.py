"""The tree's picture on the page: its boxes, lines and labels where vorn-render's layout puts
them (seen in a screenshot), its title and description, only the part that meets the window in
the DOM (the largest tree's too), panned by the keys, the whole tree and 1:1, and the window
that keeps its place while the text changes."""

import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest, dark, light, picture_origin, rendered_tree

CHAIN = "&".join(["a"] * 255)  # the largest tree: 509 boxes
# Small trees, whole at 1:1 in the window.
SMALL = ["a & (b | !c)", "alfa|beta&!gama", "p", "!!!x", "a&b&c&d|e", "((q1) | (x_2)) & !Beta"]


class Picture(BrowserTest):
    width, height = 1000, 1100

    def setUp(self):
        self.browser.open()

    def show(self, text):
        self.browser.set_field(text)
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('picture').querySelector('rect') !== null"),
            f"the picture of {text!r}")

    def view_box(self):
        return self.browser.js("""return document.querySelector('#picture svg')
            .getAttribute('viewBox').split(' ').map(Number)""")

    def boxes_in_dom(self):
        """The boxes the DOM holds, as (left, top, right, bottom) of the layout's pixels."""
        return {tuple(round(b) for b in box) for box in self.browser.js("""
            return Array.from(document.querySelectorAll('#picture rect'), (r) => {
              const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((a) => +r.getAttribute(a));
              return [x - 0.5, y - 0.5, x - 0.5 + w, y - 0.5 + h];
            });""")}

    def test_boxes_lines_and_labels_stand_where_the_layout_puts_them(self):
        for text in SMALL:
            with self.subTest(text=text):
                self.show(text)
                tree = rendered_tree(text)
                shot = self.browser.screenshot(f"picture-{len(text)}.png",
                                               self.browser.find("#picture"))
                left, top, rule = picture_origin(shot)
                self.assertEqual(rule, tree["width"], "the rule from margin to margin")
                pixels = shot.load()

                def at(x, y):
                    return pixels[left + x, top + y]
                for node in tree["nodes"]:
                    box = node["box"]
                    for x, y in [(box["left"], box["top"]), (box["right"], box["top"]),
                                 (box["left"], box["bottom"]), (box["right"], box["bottom"]),
                                 ((box["left"] + box["right"]) // 2, box["top"])]:
                        self.assertTrue(dark(at(x, y)), (node, x, y, at(x, y)))
                    for x, y in [(box["left"] + 3, box["top"] + 3),
                                 (box["right"] - 3, box["bottom"] - 3)]:
                        self.assertTrue(light(at(x, y)), (node, x, y, at(x, y)))
                    label = [at(x, y) for x in range(box["left"] + 2, box["right"] - 1)
                             for y in range(box["top"] + 2, box["bottom"] - 1)]
                    self.assertTrue(any(dark(p) for p in label), f"no label in {node}")
                    # Each child hangs on a line from the middle of its parent's bottom edge to
                    # the middle of its own top edge; a pixel off them, the line has moved at
                    # most two pixels across.
                    for child in node["children"]:
                        below = tree["nodes"][child]["box"]
                        for x, y in [((box["left"] + box["right"]) // 2, box["bottom"] + 1),
                                     ((below["left"] + below["right"]) // 2, below["top"] - 1)]:
                            self.assertTrue(any(dark(at(x + d, y)) for d in range(-2, 4)),
                                            (node, child, x, y))

    def test_labels_are_set_in_the_pages_own_font_and_fit_their_boxes(self):
        text = "mmmmmmmmmmmmmmm & (WWWWWWWWWWWWWWW | !prsi_vonku)"
        self.show(text)
        self.browser.wait(lambda: self.browser.js("""return Array.from(document.fonts).some(
            (f) => f.family.includes('Vorn DejaVu Sans') && f.status === 'loaded')"""),
            "the page's font")
        labels = self.browser.js("""return Array.from(
            document.querySelectorAll('#picture text[text-anchor=middle]'),
            (t) => [t.textContent, t.getComputedTextLength(), getComputedStyle(t).fontFamily])""")
        nodes = rendered_tree(text)["nodes"]
        self.assertEqual([label for label, _, _ in labels], [n["label"] for n in nodes])
        for (label, width, family), node in zip(labels, nodes):
            with self.subTest(label=label):
                self.assertTrue(family.startswith('"Vorn DejaVu Sans"'), family)
                # The label's advance with 6 pixels on each side fits its box.
                self.assertLessEqual(width + 12, node["box"]["width"] + 0.01)

    def test_picture_carries_the_proposition_as_its_title_and_the_formula_as_description(self):
        text = "a & (b | !c)"
        self.show(text)
        svg = self.browser.find("#picture svg")
        self.assertEqual(svg.get_attribute("role"), "img")
        self.assertEqual(svg.accessible_name, text)
        described = self.browser.js("""const svg = document.querySelector('#picture svg');
            return document.getElementById(svg.getAttribute('aria-describedby')).textContent""")
        self.assertEqual(described, rendered_tree(text)["shown_formula"])

    def test_largest_tree_holds_only_what_meets_its_window_and_pans_by_the_keys(self):
        self.show(CHAIN)
        boxes = {(n["box"]["left"], n["box"]["top"], n["box"]["right"], n["box"]["bottom"])
                 for n in rendered_tree(CHAIN)["nodes"]}
        self.assertEqual(len(boxes), 509)

        def meeting(view):
            left, top, width, height = view
            return {b for b in boxes if b[0] < left + width and b[2] >= left and
                    b[1] < top + height and b[3] >= top}

        view = self.view_box()
        self.assertEqual(view[:2], [0, 0])
        held = self.boxes_in_dom()
        self.assertLessEqual(meeting(view), held)
        self.assertLessEqual(held, boxes)
        self.assertLess(len(held), len(boxes) / 10)

        self.browser.js("document.getElementById('picture').focus()")
        # Along the chain, which runs down to the right, 160 pixels a key with Shift.
        keys = ActionChains(self.browser.driver).key_down(Keys.SHIFT)
        for _ in range(40):
            keys.send_keys(Keys.ARROW_RIGHT)
        for _ in range(32):
            keys.send_keys(Keys.ARROW_DOWN)
        keys.key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: self.view_box()[:2] == [6400, 5120], "the pans along the chain")
        held = self.boxes_in_dom()
        self.assertLessEqual(meeting(self.view_box()), held)
        self.assertTrue(meeting(self.view_box()))
        self.assertLess(len(held), len(boxes) / 10)

        self.browser.find('[data-view="fit"]').click()
        self.browser.wait(lambda: len(self.boxes_in_dom()) == len(boxes), "the whole tree")
        self.assertEqual(self.boxes_in_dom(), boxes)
        self.browser.find('[data-view="actual"]').click()
        self.browser.wait(lambda: len(self.boxes_in_dom()) < len(boxes) / 10, "1:1")

    def test_window_keeps_its_place_while_the_text_changes(self):
        chain = "&".join(["a"] * 100)
        self.show(chain)
        self.browser.js("document.getElementById('picture').focus()")
        keys = ActionChains(self.browser.driver).key_down(Keys.SHIFT)
        for _ in range(10):
            keys.send_keys(Keys.ARROW_DOWN).send_keys(Keys.ARROW_RIGHT)
        keys.key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: self.view_box()[:2] == [1600, 1600], "the pans")
        # The same tree with another last leaf; a refused text between two valid ones; then a
        # smaller tree.
        self.browser.set_field(chain[:-1] + "b")
        self.assertEqual(self.view_box()[:2], [1600, 1600])
        self.browser.set_field(chain[:-1])
        self.assertIsNone(self.browser.find("#picture").get_attribute("data-formula"))
        self.assertFalse(self.browser.find("#picture").is_displayed())
        self.browser.set_field(chain)
        self.assertEqual(self.view_box()[:2], [1600, 1600], "the window after a refused text")
        self.browser.set_field("&".join(["a"] * 10))
        left, top, width, height = self.view_box()
        tree = rendered_tree("&".join(["a"] * 10))
        self.assertEqual((left + width, top + height), (tree["width"], tree["height"]),
                         "the window at the smaller picture's bottom right corner")
        # A proposition from a link starts at the top left corner.
        self.browser.js("location.hash = arguments[0]", "#p=" + chain.replace("&", "%26") + "b")
        self.browser.wait(lambda: self.browser.state()["field"] == chain + "b", "the link's text")
        self.assertEqual(self.view_box()[:2], [0, 0])


if __name__ == "__main__":
    unittest.main()
