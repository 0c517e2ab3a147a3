"""The page's viewer on a picture of the test's own (a grid of 60 x 40 boxes, 6,000 x 3,250
pixels): it starts at its top left corner at the legible scale, holds only the items that meet
its window and a margin, pans by dragging with the left or the right button (no context menu)
and by the arrow keys; a plain wheel scrolls the page as on maps while Ctrl and the wheel zoom
about the pointer; one finger scrolls the page, two fingers pinch and pan; the keys zoom; and it
shows the whole picture and 1:1."""

import os
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest

FIXTURE = "file://" + urllib.parse.quote(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "viewer_fixture.html"))
# The grid as the fixture draws it, computed here on its own.
COLUMNS, ROWS, STEP_X, STEP_Y, BOX_X, BOX_Y, BOX_W, BOX_H = 60, 40, 100, 80, 20, 50, 60, 30
WIDTH, HEIGHT = COLUMNS * STEP_X, ROWS * STEP_Y + BOX_Y
LEGIBLE_SCALE = 0.6
CTRL = 2  # the modifier bit of Input.dispatchMouseEvent


def boxes_meeting(left, top, width, height):
    return {f"{c},{r}" for c in range(COLUMNS) for r in range(ROWS)
            if c * STEP_X + BOX_X < left + width and c * STEP_X + BOX_X + BOX_W > left and
            r * STEP_Y + BOX_Y < top + height and r * STEP_Y + BOX_Y + BOX_H > top}


class Viewer(BrowserTest):
    width, height = 900, 800

    def setUp(self):
        self.browser.driver.get("about:blank")
        self.browser.driver.get(FIXTURE)
        self.browser.wait(lambda: self.browser.js("return !!window.fixture"), "the fixture")
        self.picture = self.browser.find("#picture")

    def view(self):
        """The window in picture pixels, the scale, the names of the boxes in the DOM, the
        windows asked for and where the page is scrolled to."""
        box, size, names, requests, scrolled = self.browser.js("""
            const picture = document.getElementById('picture');
            return [picture.querySelector('svg').getAttribute('viewBox').split(' ').map(Number),
                    [picture.clientWidth, picture.clientHeight],
                    Array.from(picture.querySelectorAll('rect[data-name]'),
                               (r) => r.dataset.name),
                    fixture.requests.length, scrollY];""")
        return {"box": box, "scale": size[0] / box[2], "size": size, "names": set(names),
                "requests": requests, "scrolled": scrolled}

    def at(self, left, top):
        """Whether the window's top left corner is at (left, top), to a hundredth of a pixel."""
        box = self.view()["box"]
        return abs(box[0] - left) < 0.01 and abs(box[1] - top) < 0.01

    def assert_culled(self, view):
        """The DOM holds exactly the boxes of the last window fetched, and that covers every
        box that meets the window shown."""
        fetched = self.browser.js("return fixture.requests[fixture.requests.length - 1]")
        self.assertEqual(view["names"], boxes_meeting(**fetched))
        self.assertLessEqual(boxes_meeting(*view["box"]), view["names"])

    def picture_point(self, view, x, y):
        left, top, width, _ = view["box"]
        return left + x / view["scale"], top + y / view["scale"]

    def middle(self):
        box = self.picture.rect
        return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2

    def mouse(self, kind, x, y, **more):
        self.browser.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, **more})

    def touch(self, kind, points):
        self.browser.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": n} for n, (x, y) in enumerate(points)]})

    def test_starts_at_the_top_left_corner_at_the_legible_scale_with_only_what_meets_it(self):
        view = self.view()
        self.assertEqual(view["box"][:2], [0, 0])
        self.assertAlmostEqual(view["scale"], LEGIBLE_SCALE, delta=1e-9)
        self.assert_culled(view)
        self.assertLess(len(view["names"]), COLUMNS * ROWS / 4)

    def test_dragging_with_either_button_pans_and_the_picture_stays_inside_the_window(self):
        drag = ActionChains(self.browser.driver)
        drag.move_to_element(self.picture).click_and_hold().move_by_offset(-150, -90).release()
        drag.perform()
        self.browser.wait(lambda: self.at(150 / LEGIBLE_SCALE, 90 / LEGIBLE_SCALE),
                          "the drag to pan")
        self.assert_culled(self.view())
        # Dragging past the top left corner stops there.
        drag.move_to_element(self.picture).click_and_hold().move_by_offset(300, 300).release()
        drag.perform()
        self.browser.wait(lambda: self.at(0, 0), "the pan to stop at 0, 0")
        # The right button pans as in the program, and opens no context menu.
        x, y = self.middle()
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button="right", buttons=2, clickCount=1)
        for step in range(1, 7):
            self.mouse("mouseMoved", x - 20 * step, y - 10 * step, button="right", buttons=2)
        self.mouse("mouseReleased", x - 120, y - 60, button="right", buttons=0, clickCount=1)
        self.browser.wait(lambda: self.at(120 / LEGIBLE_SCALE, 60 / LEGIBLE_SCALE),
                          "the right button's drag to pan")
        menus = self.browser.js("return fixture.menus")
        self.assertTrue(menus, "a context menu was asked for")
        self.assertTrue(all(menus), "the context menu opened")

    def test_small_pan_moves_the_window_without_fetching_again(self):
        before = self.view()["requests"]
        ActionChains(self.browser.driver).move_to_element(self.picture).click_and_hold() \
            .move_by_offset(-20, -10).release().perform()
        self.browser.wait(lambda: self.at(20 / LEGIBLE_SCALE, 10 / LEGIBLE_SCALE),
                          "the drag to pan")
        self.assertEqual(self.view()["requests"], before)

    def test_arrow_keys_pan_and_plus_and_minus_zoom(self):
        self.browser.js("document.getElementById('picture').focus()")
        step = 40 / LEGIBLE_SCALE
        keys = ActionChains(self.browser.driver)
        keys.send_keys(Keys.ARROW_RIGHT).perform()
        self.browser.wait(lambda: self.at(step, 0), "ArrowRight")
        keys.key_down(Keys.SHIFT).send_keys(Keys.ARROW_DOWN).key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: self.at(step, 4 * step), "Shift+ArrowDown")
        keys.send_keys(Keys.ARROW_UP).send_keys(Keys.ARROW_LEFT).perform()
        self.browser.wait(lambda: self.at(0, 3 * step), "ArrowUp, ArrowLeft")
        before = self.view()
        keys.send_keys("+").perform()
        self.browser.wait(lambda: abs(self.view()["scale"] - 1.25 * LEGIBLE_SCALE) < 1e-6,
                          "+ to zoom in")
        after = self.view()
        middle = [s / 2 for s in before["size"]]
        for a, b in zip(self.picture_point(before, *middle), self.picture_point(after, *middle)):
            self.assertAlmostEqual(a, b, delta=0.5)
        keys.send_keys("-").perform()
        self.browser.wait(lambda: abs(self.view()["scale"] - LEGIBLE_SCALE) < 1e-6,
                          "- to zoom out")

    def test_wheel_scrolls_the_page_and_ctrl_with_the_wheel_zooms_about_the_pointer(self):
        before = self.view()
        x, y = self.middle()
        self.mouse("mouseWheel", x, y, deltaX=0, deltaY=100)
        self.browser.wait(lambda: self.view()["scrolled"] > 0, "the wheel to scroll the page")
        self.assertEqual(self.view()["box"], before["box"], "the picture kept its view")
        self.assertEqual(len(self.browser.js("return fixture.wheels")), 1, "the hint asked for")
        self.browser.js("scrollTo(0, 0)")
        self.browser.wait(lambda: self.view()["scrolled"] == 0, "the page back at its top")
        # The pointer: 200 and 150 px left of and above the middle of the picture's box.
        self.mouse("mouseWheel", x - 200, y - 150, deltaX=0, deltaY=-100, modifiers=CTRL)
        self.browser.wait(lambda: self.view()["scale"] > 1.1 * LEGIBLE_SCALE,
                          "Ctrl and the wheel to zoom in")
        after = self.view()
        self.assertEqual(after["scrolled"], 0, "the page stayed")
        pointer = [s / 2 - d for s, d in zip(before["size"], (200, 150))]
        for a, b in zip(self.picture_point(before, *pointer), self.picture_point(after, *pointer)):
            self.assertAlmostEqual(a, b, delta=1)
        self.assert_culled(after)

    def test_one_finger_scrolls_the_page_and_two_fingers_pinch_and_pan(self):
        self.browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                "maxTouchPoints": 2})
        cx, cy = self.middle()
        before = self.view()
        self.touch("touchStart", [(cx, cy)])
        for step in range(1, 10):
            self.touch("touchMove", [(cx, cy - 20 * step)])
        # Held still before it is lifted, so that the page does not fling on.
        for _ in range(5):
            self.touch("touchMove", [(cx, cy - 180)])
        self.touch("touchEnd", [])
        self.browser.wait(lambda: self.view()["scrolled"] > 0, "one finger to scroll the page")
        self.assertEqual(self.view()["box"], before["box"])
        # The page's scrolling comes to rest (the same place over 10 polls) before it goes back.
        seen = []
        self.browser.wait(lambda: seen.append(self.view()["scrolled"]) or
                          (len(seen) > 10 and len(set(seen[-10:])) == 1), "the scroll to rest")
        self.browser.js("scrollTo(0, 0)")
        self.browser.wait(lambda: self.view()["scrolled"] == 0, "the page back at its top")

        before = self.view()
        cx, cy = self.middle()
        self.touch("touchStart", [(cx - 50, cy), (cx + 50, cy)])
        for spread in (60, 80, 100):
            self.touch("touchMove", [(cx - spread, cy), (cx + spread, cy)])
        self.touch("touchEnd", [])
        self.browser.wait(lambda: abs(self.view()["scale"] - 2 * LEGIBLE_SCALE) < 0.01,
                          "the pinch to zoom 2 x")
        middle = [s / 2 for s in before["size"]]
        for a, b in zip(self.picture_point(before, *middle),
                        self.picture_point(self.view(), *middle)):
            self.assertAlmostEqual(a, b, delta=1)
        # Two fingers moved together pan.
        before = self.view()
        self.touch("touchStart", [(cx - 50, cy), (cx + 50, cy)])
        for step in range(1, 5):
            self.touch("touchMove", [(cx - 50 - 10 * step, cy - 10 * step),
                                     (cx + 50 - 10 * step, cy - 10 * step)])
        self.touch("touchEnd", [])
        left, top = before["box"][:2]
        self.browser.wait(lambda: self.at(left + 40 / before["scale"], top + 40 / before["scale"]),
                          "two fingers to pan")
        self.assertEqual(self.view()["scrolled"], 0, "the page stayed")

    def test_whole_picture_and_1_to_1(self):
        self.browser.find("#fit").click()
        self.browser.wait(lambda: self.view()["scale"] < 0.5, "the whole picture")
        view = self.view()
        left, top, width, height = view["box"]
        content_bottom = (ROWS - 1) * STEP_Y + BOX_Y + BOX_H + 20
        self.assertTrue(left <= 0 and top <= 0 and left + width >= WIDTH - 1e-6 and
                        top + height >= content_bottom - 1e-6, view["box"])
        self.assertAlmostEqual(min(width / WIDTH, height / content_bottom), 1, delta=1e-6)
        self.assertEqual(len(view["names"]), COLUMNS * ROWS)
        self.browser.find("#actual").click()
        self.browser.wait(lambda: abs(self.view()["scale"] - 1) < 1e-6, "1:1")
        self.assert_culled(self.view())


if __name__ == "__main__":
    unittest.main()
