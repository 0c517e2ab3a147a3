"""The page without a mouse, from the field that has the focus on load to a downloaded SVG, with
every control named and its focus visible and clear of the field's label; the focus in the field
after a link; at 320 px wide with nothing sticking out; and in the system's dark mode, with the
picture's paper white."""

import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest, picture_origin, rendered_document, rendered_tree

LONG_REFUSED = "alfa & (beta | !gama) | " * 21 + "a&"  # 506 characters, refused at the end
LONG_VALID = "&".join(["a"] * 255)                     # 509 characters, the largest tree


class Keyboard(BrowserTest):
    def focused(self):
        return self.browser.js("""const e = document.activeElement;
            const style = getComputedStyle(e);
            const witness = e.dataset.witness !== undefined ? `witness-${e.dataset.witness}` : '';
            return [e.id || e.dataset.download || e.dataset.view || e.dataset.copy || witness ||
                    e.name || e.tagName, style.outlineStyle, parseFloat(style.outlineWidth)];""")

    def tab(self, count=1, back=False):
        """Tab count times; the names of the controls reached, each with its focus outlined."""
        reached = []
        for _ in range(count):
            keys = ActionChains(self.browser.driver)
            if back:
                keys.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
            else:
                keys.send_keys(Keys.TAB)
            keys.perform()
            name, outline, width = self.focused()
            self.assertNotEqual(outline, "none", name)
            self.assertGreaterEqual(width, 2, name)
            reached.append(name)
        return reached

    def test_from_load_to_a_downloaded_svg_by_keys_alone_with_visible_focus(self):
        self.browser.open()
        self.assertEqual(self.focused()[0], "proposition", "the field has the focus on load")
        keys = ActionChains(self.browser.driver)
        keys.send_keys("a & !b").perform()
        self.browser.wait(lambda: self.browser.state()["formula"] == "(a&(!b))", "the formula")
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('meaning').dataset.formula") == "(a&(!b))",
            "the kind and its first rows")
        # The first rows that make it 1 and 0 come between the field and the tools.
        self.assertEqual(self.tab(4), ["witness-1", "witness-0", "open", "export"])
        keys.send_keys(Keys.ENTER).perform()
        self.browser.wait(lambda: self.browser.find("#export-menu").is_displayed(), "the menu")
        self.assertEqual(self.tab(), ["svg"])
        keys.send_keys(Keys.ENTER).perform()
        self.assertEqual(self.browser.downloaded("Vorn.svg"), rendered_document("a & !b", "svg"))
        self.assertEqual(self.tab(7), ["png", "png-scale", "dot", "tex", "json", "vrn",
                                       "background"])
        self.assertEqual(self.tab(back=True), ["vrn"])
        keys.send_keys(Keys.ENTER).perform()
        self.assertEqual(self.browser.downloaded("Vorn.vrn"), b"a & !b\n")
        keys.send_keys(Keys.ESCAPE).perform()
        self.browser.wait(lambda: not self.browser.find("#export-menu").is_displayed(),
                          "Escape to close the menu")
        self.assertEqual(self.focused()[0], "export")
        self.assertEqual(self.tab(5), ["link", "picture", "fit", "actual", "picture"])

    def test_every_control_has_a_name(self):
        # With a tree and a comparison, so that the parts beside and under it are at work.
        self.browser.open("#p=a%26!b&v=a=1")
        self.browser.find("#compare").send_keys("a|b")
        self.browser.wait(lambda: self.browser.js(
            "return document.getElementById('comparison').dataset.answer") == "different",
            "the comparison")
        self.browser.open_export_menu()
        controls = [c for c in self.browser.driver.find_elements(
            "css selector", "input:not([type=file]), select, button, a[href]") if c.is_displayed()]
        controls += self.browser.driver.find_elements("css selector", "[role=treeitem]")
        self.assertTrue({"compare", "table-order", "values-clear"} <=
                        {c.get_attribute("id") for c in controls}, "the new parts are counted")
        self.assertGreater(len(controls), 5)
        for control in controls:
            with self.subTest(control=control.get_attribute("outerHTML")[:60]):
                self.assertNotEqual(control.accessible_name.strip(), "")
        picture = self.browser.find("#picture")
        self.assertEqual((picture.aria_role, picture.accessible_name), ("group", "Obrazok stromu"))

    def test_focus_ring_of_the_field_is_clear_of_its_label(self):
        self.browser.open()
        label_bottom, ring_top = self.browser.js("""
            const field = document.getElementById('proposition');
            const style = getComputedStyle(field);
            const label = document.querySelector('label[for=proposition]');
            return [label.getBoundingClientRect().bottom, field.getBoundingClientRect().top -
                    parseFloat(style.outlineOffset) - parseFloat(style.outlineWidth)];""")
        self.assertEqual(self.focused()[0], "proposition")
        self.assertLessEqual(label_bottom, ring_top)

    def test_focus_is_in_the_field_after_a_link(self):
        self.browser.open("#p=a%26b")
        self.browser.wait(lambda: self.browser.state()["field"] == "a&b", "the link's text")
        self.assertEqual(self.focused()[0], "proposition")
        self.browser.js("document.getElementById('open').focus()")
        example = self.browser.find("#help a[href^='#p=']")
        example.click()
        self.browser.wait(lambda: self.browser.state()["field"] != "a&b", "the example's text")
        self.assertEqual(self.focused()[0], "proposition")
        self.assertEqual(self.browser.js(
            "const f = document.getElementById('proposition');"
            "return [f.selectionStart, f.value.length]")[0],
            len(self.browser.state()["field"]), "the caret at the text's end")


class Narrow(BrowserTest):
    width, height = 320, 640

    def test_nothing_overflows_at_320_px(self):
        for fragment in ["", "#p=" + LONG_REFUSED.replace("&", "%26").replace("|", "%7C"),
                         "#p=" + LONG_VALID.replace("&", "%26")]:
            with self.subTest(fragment=fragment[:30]):
                self.browser.open(fragment)
                self.browser.wait(lambda: fragment == "" or self.browser.state()["field"] != "",
                                  "the link's text")
                # The echo of a long refused text scrolls inside its own box, as the field does,
                # and the picture and the truth table are seen through their windows.
                outside = self.browser.js("""
                    const width = document.documentElement.clientWidth;
                    const out = [];
                    for (const e of document.querySelectorAll('body *')) {
                      const inside = e.parentElement &&
                        e.parentElement.closest('#echo, #picture, #table');
                      if (inside) continue;
                      const box = e.getBoundingClientRect();
                      if (box.width > 0 && (box.left < 0 || box.right > width + 0.5))
                        out.push(e.tagName + '#' + e.id + ' ' + box.left + '..' + box.right);
                    }
                    return [document.documentElement.scrollWidth, width, out];""")
                self.assertEqual(outside[0], 320)
                self.assertEqual(outside[2], [])
                self.browser.screenshot(f"narrow-{len(fragment)}.png")

    def test_export_menu_stays_inside_the_width(self):
        self.browser.open("#p=a%26b")
        self.browser.open_export_menu()
        box = self.browser.find("#export-menu").rect
        self.assertGreaterEqual(box["x"], 0)
        self.assertLessEqual(box["x"] + box["width"], 320)
        self.assertEqual(self.browser.js("return document.documentElement.scrollWidth"), 320)

    def test_caret_of_a_long_text_is_scrolled_into_view(self):
        self.browser.open("#p=" + LONG_REFUSED.replace("&", "%26").replace("|", "%7C"))
        self.browser.wait(lambda: self.browser.state()["position"] == "507", "the refusal")
        left, right = self.browser.js("""const echo = document.getElementById('echo');
            const caret = echo.querySelector('.caret').getBoundingClientRect();
            const box = echo.getBoundingClientRect();
            return [caret.left - box.left, box.right - caret.right];""")
        self.assertGreater(left, 0)
        self.assertGreater(right, 0)


class Dark(BrowserTest):
    dark = True

    def test_page_is_dark_and_the_picture_black_on_white(self):
        self.browser.open("#p=a%26b")
        self.browser.wait(lambda: self.browser.js(
            "return document.querySelector('#picture rect') !== null"), "the picture")
        shot = self.browser.screenshot("dark-mode.png")
        page = shot.getpixel((2, 2))
        self.assertLess(sum(page) / 3, 60, page)
        text = self.browser.js("return getComputedStyle(document.body).color")
        self.assertGreater(luminance(text), 0.6, text)
        box = self.browser.find("#picture").rect
        # Inside its border.
        picture = shot.crop((int(box["x"]) + 2, int(box["y"]) + 2,
                             int(box["x"] + box["width"]) - 2, int(box["y"] + box["height"]) - 2))
        self.assertEqual(picture.getpixel((picture.width - 4, picture.height - 4)), (255, 255, 255))
        # The rule and the boxes in black, every pixel of ink a grey between black and white.
        left, top, width = picture_origin(picture)
        tree = rendered_tree("a&b")
        self.assertEqual(width, tree["width"])
        self.assertEqual(picture.getpixel((left + 10, top + 34)), (0, 0, 0))
        self.assertTrue(all(r == g == b for _, (r, g, b) in picture.getcolors(1 << 20)),
                        "a colour in the picture")
        root = tree["nodes"][0]["box"]
        self.assertEqual(picture.getpixel((left + root["left"], top + root["top"])), (0, 0, 0),
                         "the root's box")


def luminance(css_colour):
    """The mean of the channels of "rgb(r, g, b)", from 0 to 1."""
    channels = css_colour[css_colour.index("(") + 1:css_colour.index(")")].split(",")
    return sum(float(c) for c in channels[:3]) / 765


if __name__ == "__main__":
    unittest.main()
