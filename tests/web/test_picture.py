"""The tree's picture on the page: its boxes, lines and labels where vorn-render's layout puts
them (seen in a screenshot), its title and description, only the part that meets the window in
the DOM (the largest tree's too), panned by the keys, the whole tree and 1:1; a new tree fitted
to the window down to a legible scale or centred at 1:1, zoomed about the tree and never onto
empty paper, and the window that keeps the user's place while the text changes."""

import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest, boxes_of, dark, light, picture_origin, rendered_tree

CHAIN = "&".join(["a"] * 255)  # the largest tree: 509 boxes
# Small trees, whole at 1:1 in the window.
SMALL = ["a & (b | !c)", "alfa|beta&!gama", "p", "!!!x", "a&b&c&d|e", "((q1) | (x_2)) & !Beta"]
EXAMPLE = "(p1|p2)&(p3|!p4)&!(p5&(p6|p7))&(p8|p9|p10)"
LEGIBLE_SCALE = 0.6
MARGIN = 20  # the paper shown right of and below the last box


def extent(tree):
    """The tree's part of its picture: to its last box and the margin, within the picture."""
    boxes = boxes_of(tree)
    return (min(tree["width"], max(b[2] for b in boxes) + 1 + MARGIN),
            min(tree["height"], max(b[3] for b in boxes) + 1 + MARGIN))


def meets(box, view):
    left, top, width, height = view
    return box[0] < left + width and box[2] >= left and box[1] < top + height and box[3] >= top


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
            return Array.from(document.querySelectorAll('#picture rect:not(.highlight)'), (r) => {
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

        def around(view):
            """The window and as much again beyond each side: the most the DOM may hold, the
            area fetched last (a window and half of it beyond each side) having to cover it."""
            left, top, width, height = view
            return meeting([left - width - 1, top - height - 1, 3 * width + 2, 3 * height + 2])

        view, scale = self.browser.picture_view()
        # Its root at the top left corner, at the legible scale.
        self.assertEqual(view[:2], [0, 0])
        self.assertAlmostEqual(scale, LEGIBLE_SCALE, delta=1e-9)
        held = self.boxes_in_dom()
        self.assertLessEqual(meeting(view), held)
        self.assertLessEqual(held, around(view))
        self.assertLess(len(held), len(boxes) / 5)

        self.browser.js("document.getElementById('picture').focus()")
        # Along the chain, which runs down to the right (five columns a leaf to four rows), 160
        # screen pixels a key with Shift.
        keys = ActionChains(self.browser.driver).key_down(Keys.SHIFT)
        for _ in range(8):
            keys.send_keys(*[Keys.ARROW_RIGHT] * 5, *[Keys.ARROW_DOWN] * 4)
        keys.key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: self.view_box()[0] > 20 * 160 / scale and
                          self.view_box()[1] > 16 * 160 / scale, "the pans along the chain")
        held = self.boxes_in_dom()
        self.assertLessEqual(meeting(self.view_box()), held)
        self.assertTrue(meeting(self.view_box()))
        self.assertLessEqual(held, around(self.view_box()))

        self.browser.find('[data-view="fit"]').click()
        self.browser.wait(lambda: len(self.boxes_in_dom()) == len(boxes), "the whole tree")
        self.assertEqual(self.boxes_in_dom(), boxes)
        self.browser.find('[data-view="actual"]').click()
        self.browser.wait(lambda: len(self.boxes_in_dom()) < len(boxes) / 10, "1:1")
        self.assertLessEqual(self.boxes_in_dom(), around(self.view_box()))

    def test_window_keeps_the_users_place_while_the_text_changes(self):
        chain = "&".join(["a"] * 100)
        self.show(chain)
        _, scale = self.browser.picture_view()
        self.browser.js("document.getElementById('picture').focus()")
        keys = ActionChains(self.browser.driver).key_down(Keys.SHIFT)
        for _ in range(10):
            keys.send_keys(Keys.ARROW_DOWN).send_keys(Keys.ARROW_RIGHT)
        keys.key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: min(self.view_box()[:2]) > 1000, "the pans")
        place = self.view_box()[:2]

        def at_place():
            return all(abs(a - b) < 1e-6 for a, b in zip(self.view_box()[:2], place))
        # The same tree with another last leaf; a refused text between two valid ones, which
        # leaves the last valid tree where it was; then a smaller tree, which fits the window
        # at the user's scale and stands in its middle.
        self.browser.set_field(chain[:-1] + "b")
        self.assertTrue(at_place())
        self.browser.set_field(chain[:-1])
        picture = self.browser.find("#picture")
        self.assertIsNone(picture.get_attribute("data-formula"))
        self.assertEqual(picture.get_attribute("data-last-formula"),
                         "(a&" * 99 + "b" + ")" * 99)
        self.assertTrue(at_place(), "the last valid tree in its place")
        self.browser.set_field(chain)
        self.assertTrue(at_place(), "the window after a refused text")
        small = "&".join(["a"] * 10)
        self.browser.set_field(small)
        left, top, width, height = self.view_box()
        right, bottom = extent(rendered_tree(small))
        # No further out than the whole tree.
        size = self.browser.js("const p = document.getElementById('picture');"
                               "return [p.clientWidth, p.clientHeight];")
        fit = min(size[0] / right, size[1] / bottom, 1)
        self.assertAlmostEqual(self.browser.picture_view()[1], max(scale, fit), delta=1e-9)
        self.assertAlmostEqual(left + width / 2, right / 2, delta=1)
        self.assertAlmostEqual(top + height / 2, bottom / 2, delta=1)
        # A proposition from a link is placed anew.
        self.browser.js("location.hash = arguments[0]", "#p=" + chain.replace("&", "%26") + "b")
        self.browser.wait(lambda: self.browser.state()["field"] == chain + "b", "the link's text")
        self.assertEqual(self.view_box()[:2], [0, 0])

    def test_new_tree_is_fitted_down_to_a_legible_scale_or_centred_at_1_to_1(self):
        size = self.browser.js("const p = document.getElementById('picture');"
                               "return [p.clientWidth, p.clientHeight];")
        for text in [EXAMPLE, "a & (b | !c)", "p", CHAIN, "!" * 40 + "a"]:
            with self.subTest(text=text[:30]):
                self.browser.open("#p=" + urllib.parse.quote(text, safe=""))
                self.browser.wait(lambda: self.browser.state()["field"] == text, "the link")
                tree = rendered_tree(text)
                boxes = boxes_of(tree)
                right, bottom = extent(tree)
                fit = min(size[0] / right, size[1] / bottom)
                view, scale = self.browser.picture_view()
                left, top, width, height = view
                if fit >= 1:
                    self.assertEqual(scale, 1)
                    self.assertAlmostEqual(left + width / 2, right / 2, delta=1)
                    self.assertAlmostEqual(top + height / 2, bottom / 2, delta=1)
                elif fit >= LEGIBLE_SCALE:
                    self.assertAlmostEqual(scale, fit, delta=1e-9)
                    self.assertTrue(all(meets(b, view) and b[2] < left + width and
                                        b[3] < top + height for b in boxes), "the whole tree")
                else:
                    self.assertAlmostEqual(scale, LEGIBLE_SCALE, delta=1e-9)
                    self.assertLessEqual(top, 0, "the tree's top")
                    root = boxes[0]
                    self.assertTrue(left <= root[0] and root[2] < left + width, "its root")

    def test_whole_tree_then_zooming_in_never_shows_empty_paper_alone(self):
        self.show(EXAMPLE)
        boxes = boxes_of(rendered_tree(EXAMPLE))
        self.browser.find('[data-view="fit"]').click()
        picture = self.browser.find("#picture")
        self.browser.js("document.getElementById('picture').focus()")
        for _ in range(20):
            ActionChains(self.browser.driver).send_keys("+").perform()
        self.browser.wait(lambda: self.browser.picture_view()[1] > 7.9, "the zoom to 8 x")
        self.assertTrue(any(meets(b, self.view_box()) for b in boxes), self.view_box())
        # Ctrl and the wheel over the window's empty corner, and pans past the tree's edges.
        self.browser.find('[data-view="fit"]').click()
        rect = picture.rect
        for _ in range(20):
            self.browser.cdp("Input.dispatchMouseEvent", {
                "type": "mouseWheel", "x": rect["x"] + rect["width"] - 5, "y": rect["y"] + 5,
                "deltaX": 0, "deltaY": -100, "modifiers": 2})
        self.browser.wait(lambda: self.browser.picture_view()[1] > 7.9, "the wheel to 8 x")
        self.assertTrue(any(meets(b, self.view_box()) for b in boxes), self.view_box())
        for key in (Keys.ARROW_LEFT, Keys.ARROW_UP, Keys.ARROW_RIGHT, Keys.ARROW_DOWN):
            keys = ActionChains(self.browser.driver).key_down(Keys.SHIFT)
            for _ in range(30):
                keys.send_keys(key)
            keys.key_up(Keys.SHIFT).perform()
            self.browser.wait(lambda: any(meets(b, self.view_box()) for b in boxes),
                              f"a box in view after {key!r}")
    def test_plain_wheel_scrolls_the_page_and_says_how_to_zoom(self):
        self.show(EXAMPLE)
        before = self.view_box()
        rect = self.browser.find("#picture").rect
        x, y = rect["x"] + rect["width"] / 2, rect["y"] + 40
        self.browser.cdp("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": 120})
        self.browser.wait(lambda: self.browser.js("return scrollY") > 0, "the page to scroll")
        self.browser.wait(lambda: self.browser.find("#wheel-hint").is_displayed(), "the hint")
        self.assertIn("Ctrl", self.browser.find("#wheel-hint").text)
        self.assertEqual(self.view_box(), before, "the picture kept its view")
        self.browser.wait(lambda: not self.browser.find("#wheel-hint").is_displayed(),
                          "the hint to go")


if __name__ == "__main__":
    unittest.main()
