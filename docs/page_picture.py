#!/usr/bin/python3
"""Makes the README's picture of the page: the page in headless Chromium, opened from the file
system by a link to one proposition, its tree shown, the window saved as a PNG.

    docs/page_picture.py build-web/index.html docs/web-page.png
"""

import os
import sys
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser  # noqa: E402

PROPOSITION = "alfa & (b | !gama)"  # the one of the formats' pictures
WIDTH, HEIGHT = 900, 720


def main():
    if len(sys.argv) != 3 or not os.path.isfile(sys.argv[1]):
        sys.exit(f"usage: {sys.argv[0]} build-web/index.html OUT.png (after make web)")
    browser = Browser(WIDTH, HEIGHT, page=sys.argv[1])
    try:
        browser.open("#p=" + urllib.parse.quote(PROPOSITION, safe=""))
        browser.wait(lambda: browser.js(
            "return document.querySelector('#picture rect') !== null"), "the picture")
        with open(sys.argv[2], "wb") as out:
            out.write(browser.driver.get_screenshot_as_png())
    finally:
        browser.close()
    print(f"docs: the page with {PROPOSITION} written to {sys.argv[2]}")


if __name__ == "__main__":
    main()
