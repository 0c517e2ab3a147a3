"""The page as it is used at 1280 x 800 and at 360 x 740: the last valid tree stays, dimmed and
named, while a text typed key by key is refused, and nothing below the field moves; the
picture's top is in the first screen for every proposition, the formula taking two lines at
most; and the screenshots of a valid text, a refused one after it, the largest and a fitted
tree, kept in the output folder and checked region by region."""

import unittest
import urllib.parse

from browser import BrowserTest, boxes_of, rendered_tree, rendered_verdict

SMALL = "a & (b | !c)"
EXAMPLE = "(p1|p2)&(p3|!p4)&!(p5&(p6|p7))&(p8|p9|p10)"
LARGEST = "&".join(["a"] * 255)
LONG_REFUSED = "alfa & (beta | !gama) | " * 21 + "a&"  # 506 characters, refused at the end
TYPED = "p & (q | r)"
LEGIBLE_SCALE = 0.6
BADGE = (0xff, 0xf3, 0xc4)  # the last valid tree's label


def link(text):
    return "#p=" + urllib.parse.quote(text, safe="")


class LayoutCases:
    """The cases, run at each size by the classes below."""

    def setUp(self):
        self.browser.open()

    def size_name(self):
        return f"{self.width}x{self.height}"

    def geometry(self):
        """Where the parts below the field start, and whether the verdict's box holds its words
        without scrolling."""
        return self.browser.js("""
            const top = (selector) => document.querySelector(selector).getBoundingClientRect().top
              + scrollY;
            const verdict = document.querySelector('.verdict');
            return {tools: top('.tools'), picture: top('#picture'), help: top('#help'),
                    overflows: verdict.scrollHeight > verdict.clientHeight + 1};""")

    def picture_state(self):
        return self.browser.js("""const picture = document.getElementById('picture');
            const svg = picture.querySelector('svg');
            return {formula: picture.getAttribute('data-formula'),
                    last: picture.getAttribute('data-last-formula'),
                    boxes: picture.querySelectorAll('rect:not(.highlight)').length,
                    opacity: svg ? Number(getComputedStyle(svg).opacity) : null,
                    label: document.getElementById('last-valid').hidden ? null
                      : document.querySelector('#last-valid span').textContent};""")

    def test_tree_stays_dimmed_while_a_typed_text_is_refused_and_nothing_moves(self):
        start = self.geometry()
        field = self.browser.find("#proposition")
        last_valid = None
        refusals = 0
        for count in range(1, len(TYPED) + 1):
            typed = TYPED[:count]
            field.send_keys(TYPED[count - 1])
            self.browser.wait(lambda: self.browser.state()["field"] == typed, repr(typed))
            expected = rendered_verdict(typed)
            state = self.picture_state()
            with self.subTest(typed=typed):
                if expected["formula"]:
                    last_valid = expected["formula"]
                    self.assertEqual((state["formula"], state["last"], state["label"]),
                                     (last_valid, None, None))
                    self.assertEqual(state["opacity"], 1)
                else:
                    refusals += 1
                    self.assertEqual((state["formula"], state["last"], state["label"]),
                                     (None, last_valid, last_valid))
                    self.assertLess(state["opacity"], 0.5)
                self.assertGreater(state["boxes"], 0, "the tree is shown")
                self.assertEqual(self.geometry(), start, "the page moved")
        self.assertGreater(refusals, len(TYPED) / 2, "the half-typed texts refused on the way")

    def test_picture_starts_in_the_first_screen_and_the_formula_takes_two_lines(self):
        tops = set()
        for text in ["", SMALL, EXAMPLE, LARGEST, LONG_REFUSED, "a" * 509, "(" * 509]:
            with self.subTest(text=text[:30]):
                self.browser.open(link(text) if text else "")
                self.browser.wait(lambda: self.browser.state()["field"] == text, "the link")
                geometry = self.geometry()
                self.assertLess(geometry["picture"], self.height)
                self.assertFalse(geometry["overflows"])
                tops.add(geometry["picture"])
                lines, scrolls = self.browser.js("""
                    const line = document.querySelector('.formula-line');
                    const height = parseFloat(getComputedStyle(line).lineHeight);
                    return [line.clientHeight / height, line.scrollHeight > line.clientHeight];""")
                self.assertLessEqual(lines, 2.01)
                if text == LARGEST:
                    self.assertTrue(scrolls, "the rest of the formula scrolls")
        self.assertEqual(len(tops), 1, f"the picture's top moves: {tops}")

    def region(self, shot, selector):
        """The pixels of the element (inside its border) in a screenshot of the viewport."""
        box = self.browser.find(selector).rect
        left, top = int(box["x"]) + 2, int(box["y"]) + 2
        right = min(shot.width, int(box["x"] + box["width"]) - 2)
        bottom = min(shot.height, int(box["y"] + box["height"]) - 2)
        return shot.crop((left, top, right, bottom))

    def test_screenshots_of_valid_refused_largest_and_fitted_propositions(self):
        self.browser.set_field(SMALL)
        shot = self.browser.screenshot(f"screen-{self.size_name()}-valid.png")
        ink = self.region(shot, "#picture").getextrema()
        self.assertLess(max(low for low, _ in ink), 60, "black ink in the picture")

        self.browser.set_field(SMALL + " &")
        shot = self.browser.screenshot(f"screen-{self.size_name()}-refused-after-valid.png")
        under_badge = self.region(shot, "#picture svg")
        badge_bottom = self.browser.find("#last-valid").rect
        under_badge = under_badge.crop((0, int(badge_bottom["height"]) + 2, under_badge.width,
                                        under_badge.height))
        darkest = max(low for low, _ in under_badge.getextrema())
        self.assertGreater(darkest, 110, "the last valid tree dimmed")
        self.assertLess(darkest, 235, "the last valid tree still seen")
        badge = self.region(shot, "#last-valid")
        self.assertIn(BADGE, [colour for _, colour in badge.getcolors(1 << 16)])
        refused = self.region(shot, ".refused").convert("RGB")
        self.assertTrue(any(r > 120 and g < 60 and b < 60 for _, (r, g, b) in
                            refused.getcolors(1 << 16)), "the refusal in its colour")

        for name, text in [("largest", LARGEST), ("fitted", EXAMPLE)]:
            self.browser.open(link(text))
            self.browser.wait(lambda: self.browser.state()["field"] == text, "the link")
            shot = self.browser.screenshot(f"screen-{self.size_name()}-{name}.png")
            view, scale = self.browser.picture_view()
            boxes = boxes_of(rendered_tree(text))
            left, top, width, height = view
            inside = [b for b in boxes if b[0] >= left and b[2] < left + width and
                      b[1] >= top and b[3] < top + height]
            window = self.browser.js("const p = document.getElementById('picture');"
                                     "return [p.clientWidth, p.clientHeight];")
            tree = rendered_tree(text)
            fit = min(window[0] / min(tree["width"], max(b[2] for b in boxes) + 21),
                      window[1] / min(tree["height"], max(b[3] for b in boxes) + 21))
            with self.subTest(name=name):
                self.assertIn(boxes[0], inside, "the root in view")
                if fit >= LEGIBLE_SCALE and name == "fitted":
                    self.assertEqual(len(inside), len(boxes), "the whole tree")
                else:
                    self.assertAlmostEqual(scale, LEGIBLE_SCALE, delta=1e-6)
                    self.assertLessEqual(top, 1e-6, "the tree's top, its header, in view")
                picture = self.region(shot, "#picture")
                self.assertLess(max(low for low, _ in picture.getextrema()), 100, "its ink")


class Wide(LayoutCases, BrowserTest):
    width, height = 1280, 800


class Narrow(LayoutCases, BrowserTest):
    width, height = 360, 740


if __name__ == "__main__":
    unittest.main()
