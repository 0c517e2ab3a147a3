"""The page's viewer on a picture of the test's own (a grid of 60 x 40 boxes, 6,000 x 3,250
pixels): it holds only the items that meet its window and a margin, pans by dragging and by
the arrow keys, zooms by the wheel, a pinch and the keys, shows the whole picture and 1:1."""

import os
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

from browser import BrowserTest

FIXTURE = "file://" + urllib.parse.quote(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "viewer_fixture.html"))
# The grid as the fixture draws it, computed here on its own.
COLUMNS, ROWS, STEP_X, STEP_Y, BOX_X, BOX_Y, BOX_W, BOX_H = 60, 40, 100, 80, 20, 50, 60, 30
WIDTH, HEIGHT = COLUMNS * STEP_X, ROWS * STEP_Y + BOX_Y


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
        """The window in picture pixels, the scale, and the names of the boxes in the DOM."""
        box, size, names, requests = self.browser.js("""
            const picture = document.getElementById('picture');
            return [picture.querySelector('svg').getAttribute('viewBox').split(' ').map(Number),
                    [picture.clientWidth, picture.clientHeight],
                    Array.from(picture.querySelectorAll('rect'), (r) => r.dataset.name),
                    fixture.requests.length];""")
        return {"box": box, "scale": size[0] / box[2], "size": size, "names": set(names),
                "requests": requests}

    def assert_culled(self, view):
        """The DOM holds exactly the boxes of the last window fetched, and that covers every
        box that meets the window shown."""
        fetched = self.browser.js("return fixture.requests[fixture.requests.length - 1]")
        self.assertEqual(view["names"], boxes_meeting(**fetched))
        self.assertLessEqual(boxes_meeting(*view["box"]), view["names"])

    def picture_point(self, view, x, y):
        left, top, width, _ = view["box"]
        return left + x / view["scale"], top + y / view["scale"]

    def test_starts_at_the_top_left_corner_at_1_to_1_with_only_what_meets_the_window(self):
        view = self.view()
        self.assertEqual(view["box"], [0, 0] + view["size"])
        self.assert_culled(view)
        self.assertLess(len(view["names"]), COLUMNS * ROWS / 4)

    def test_dragging_pans_and_the_picture_stays_inside_the_window(self):
        drag = ActionChains(self.browser.driver)
        drag.move_to_element(self.picture).click_and_hold().move_by_offset(-150, -90).release()
        drag.perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [150, 90], "the drag to pan")
        self.assert_culled(self.view())
        # Dragging past the top left corner stops there.
        drag.move_to_element(self.picture).click_and_hold().move_by_offset(300, 300).release()
        drag.perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [0, 0], "the pan to stop at 0, 0")

    def test_small_pan_moves_the_window_without_fetching_again(self):
        before = self.view()["requests"]
        ActionChains(self.browser.driver).move_to_element(self.picture).click_and_hold() \
            .move_by_offset(-20, -10).release().perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [20, 10], "the drag to pan")
        self.assertEqual(self.view()["requests"], before)

    def test_arrow_keys_pan_and_plus_and_minus_zoom(self):
        self.browser.js("document.getElementById('picture').focus()")
        keys = ActionChains(self.browser.driver)
        keys.send_keys(Keys.ARROW_RIGHT).perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [40, 0], "ArrowRight")
        keys.key_down(Keys.SHIFT).send_keys(Keys.ARROW_DOWN).key_up(Keys.SHIFT).perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [40, 160], "Shift+ArrowDown")
        keys.send_keys(Keys.ARROW_UP).send_keys(Keys.ARROW_LEFT).perform()
        self.browser.wait(lambda: self.view()["box"][:2] == [0, 120], "ArrowUp, ArrowLeft")
        before = self.view()
        keys.send_keys("+").perform()
        self.browser.wait(lambda: abs(self.view()["scale"] - 1.25) < 1e-6, "+ to zoom in")
        after = self.view()
        middle = [s / 2 for s in before["size"]]
        for a, b in zip(self.picture_point(before, *middle), self.picture_point(after, *middle)):
            self.assertAlmostEqual(a, b, delta=0.5)
        keys.send_keys("-").perform()
        self.browser.wait(lambda: abs(self.view()["scale"] - 1) < 1e-6, "- to zoom out")

    def test_wheel_zooms_about_the_pointer(self):
        before = self.view()
        origin = ScrollOrigin.from_element(self.picture, -200, -150)
        ActionChains(self.browser.driver).scroll_from_origin(origin, 0, -100).perform()
        self.browser.wait(lambda: self.view()["scale"] > 1.1, "the wheel to zoom in")
        after = self.view()
        # The pointer: 200 and 150 px left of and above the middle of the picture's box.
        pointer = [s / 2 - d for s, d in zip(before["size"], (200, 150))]
        for a, b in zip(self.picture_point(before, *pointer), self.picture_point(after, *pointer)):
            self.assertAlmostEqual(a, b, delta=1)
        self.assert_culled(after)

    def test_pinch_zooms_about_its_middle(self):
        box = self.picture.rect
        cx, cy = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
        before = self.view()

        def touch(kind, spread):
            points = [] if kind == "touchEnd" else [
                {"x": cx - spread, "y": cy, "id": 1}, {"x": cx + spread, "y": cy, "id": 2}]
            self.browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                {"type": kind, "touchPoints": points})
        touch("touchStart", 50)
        for spread in (60, 80, 100):
            touch("touchMove", spread)
        touch("touchEnd", 0)
        self.browser.wait(lambda: abs(self.view()["scale"] - 2) < 0.01, "the pinch to zoom 2 x")
        middle = [s / 2 for s in before["size"]]
        for a, b in zip(self.picture_point(before, *middle),
                        self.picture_point(self.view(), *middle)):
            self.assertAlmostEqual(a, b, delta=1)

    def test_whole_picture_and_1_to_1(self):
        self.browser.find("#fit").click()
        self.browser.wait(lambda: self.view()["scale"] < 0.5, "the whole picture")
        view = self.view()
        left, top, width, height = view["box"]
        self.assertTrue(left <= 0 and top <= 0 and left + width >= WIDTH and top + height >= HEIGHT,
                        view["box"])
        self.assertAlmostEqual(min(width / WIDTH, height / HEIGHT), 1, delta=1e-6)
        self.assertEqual(len(view["names"]), COLUMNS * ROWS)
        self.browser.find("#actual").click()
        self.browser.wait(lambda: abs(self.view()["scale"] - 1) < 1e-6, "1:1")
        self.assert_culled(self.view())


if __name__ == "__main__":
    unittest.main()
