#!/usr/bin/python3
"""The page in headless Chromium, each row the median of 50 runs with its goal beside it: from an
input event to the page's DOM updated and laid out (a forced layout, no wait for a frame), the
picture's window included, for a typical proposition and the largest, beside the same event on a
bare field; from the largest proposition pasted over a small one, its tree fitted anew, and
from a click on "Cely strom" over it, to the next frame painted (the event's work and the
frame's own, not the wait for the frame to begin); from opening
index.html#p=... to its picture shown; and the page's size compressed with gzip. It measures and
prints; it fails only when it cannot run.

    bench/bench_web.py build-web/index.html     (after make web)
"""

import gzip
import os
import statistics
import sys
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser  # noqa: E402

SMALL = "a & (b | !c)"
LARGEST = "&".join(["a"] * 255)  # 509 characters, the picture of 509 boxes
# Each input alternates between a text and its other: valid both, of the same tree's shape with
# another name in its last leaf.
SMALL_OTHER = "a & (b | !d)"
LARGEST_OTHER = LARGEST[:-1] + "b"
RUNS = 50                        # measured per row, after as many to warm up (loads: after 2)
WARM_LOADS = 2

# Each input alternates between two texts, so that every event changes the picture the page
# shows; the layout is forced by reading a box's size.
INPUT_LOOP = """
const [texts, count, bare] = arguments;
let field = document.getElementById('proposition');
if (bare) {
  field = document.createElement('input');
  document.body.append(field);
}
const times = [];
for (let i = 0; i < 2 * count; ++i) {
  const start = performance.now();
  field.value = texts[i % 2];
  field.dispatchEvent(new Event('input', {bubbles: true}));
  document.body.getBoundingClientRect();
  document.getElementById('picture').offsetHeight;
  if (i >= count)
    times.push(performance.now() - start);
}
if (bare)
  field.remove();
return times;
"""

# A click on "Cely strom" from the view at 1:1, to the frame that shows the whole tree: the
# click and its layout, then the next frame's own work, from its start (requestAnimationFrame) to
# a task queued in it, which runs once the frame is painted.
FIT_LOOP = """
const [count] = arguments;
const done = arguments[arguments.length - 1];
const fit = document.querySelector('[data-view=fit]');
const actual = document.querySelector('[data-view=actual]');
const picture = document.getElementById('picture');
const times = [];
const frame = () => new Promise((resolve) => requestAnimationFrame(() => {
  const begun = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now() - begun);
  channel.port2.postMessage(null);
}));
(async () => {
  for (let i = 0; i < 2 * count; ++i) {
    actual.click();
    await frame();
    const start = performance.now();
    fit.click();
    picture.getBoundingClientRect();
    picture.querySelector('svg').getBBox();
    const work = performance.now() - start;
    const painted = await frame();
    if (i >= count)
      times.push(work + painted);
  }
  done(times);
})();
"""

# The largest proposition pasted over a one-atom one, in a window that the user has not moved:
# its tree placed anew (fitted down to the legible scale, its top shown), to the frame that shows
# it, measured as the click above.
PLACE_LOOP = """
const [text, count] = arguments;
const done = arguments[arguments.length - 1];
const field = document.getElementById('proposition');
const picture = document.getElementById('picture');
const input = (value) => {
  field.value = value;
  field.dispatchEvent(new Event('input', {bubbles: true}));
};
const times = [];
const frame = () => new Promise((resolve) => requestAnimationFrame(() => {
  const begun = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now() - begun);
  channel.port2.postMessage(null);
}));
(async () => {
  for (let i = 0; i < 2 * count; ++i) {
    input('a');
    await frame();
    const start = performance.now();
    input(text);
    picture.getBoundingClientRect();
    picture.querySelector('svg').getBBox();
    const work = performance.now() - start;
    const painted = await frame();
    if (i >= count)
      times.push(work + painted);
  }
  done(times);
})();
"""

# Installed before the page's own scripts: the time from the navigation's start to the first
# moment the page shows the proposition's picture (its boxes in the DOM) or its refusal, laid out.
SHOWN_OBSERVER = """
new MutationObserver((changes, observer) => {
  const picture = document.getElementById('picture');
  const refusal = document.getElementById('refusal');
  if ((picture && picture.dataset.formula && picture.querySelector('rect')) ||
      (refusal && refusal.textContent)) {
    document.body.getBoundingClientRect();
    window.vornShownAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {childList: true, subtree: true, characterData: true});
"""


# The browser's clock may step by 0.1 ms: the mean of many events resolves finer than one.
def milliseconds(times):
    ordered = sorted(times)
    return (statistics.mean(ordered), statistics.median(ordered),
            ordered[int(0.95 * (len(ordered) - 1))])


def input_row(browser, texts, bare=False):
    browser.open()
    return milliseconds(browser.js(INPUT_LOOP, texts, RUNS, bare))


def fit_row(browser):
    browser.open("#p=" + urllib.parse.quote(LARGEST, safe=""))
    browser.wait(lambda: browser.js("return document.querySelector('#picture rect') !== null"),
                 "the largest tree")
    return milliseconds(browser.driver.execute_async_script(FIT_LOOP, RUNS))


def place_row(browser):
    browser.open("#p=a")
    browser.wait(lambda: browser.js("return document.querySelector('#picture rect') !== null"),
                 "the first tree")
    return milliseconds(browser.driver.execute_async_script(PLACE_LOOP, LARGEST, RUNS))


def open_row(browser, text):
    fragment = "#p=" + urllib.parse.quote(text, safe="")
    times = []
    for _ in range(RUNS + WARM_LOADS):
        browser.open(fragment)
        browser.wait(lambda: browser.js("return window.vornShownAt !== undefined"),
                     "the proposition to be shown")
        times.append(browser.js("return window.vornShownAt"))
    return milliseconds(times[WARM_LOADS:])


def main():
    if len(sys.argv) != 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(f"usage: {sys.argv[0]} build-web/index.html (built by make web)")
    page = sys.argv[1]
    with open(page, "rb") as built:
        content = built.read()
    compressed = len(gzip.compress(content, compresslevel=9))

    browser = Browser(1280, 800, page=page)
    try:
        browser.driver.set_script_timeout(120)
        version = browser.driver.capabilities.get("browserVersion", "?")
        rows = [
            (f"input to DOM laid out, '{SMALL}'", input_row(browser, [SMALL, SMALL_OTHER]),
             "<= 2 ms"),
            ("input to DOM laid out, bare field (yardstick)",
             input_row(browser, [SMALL, SMALL_OTHER], bare=True), ""),
            ("input to DOM laid out, largest (509 characters)",
             input_row(browser, [LARGEST, LARGEST_OTHER]), "<= 16 ms"),
            ("the largest pasted, fitted, to the next frame", place_row(browser), "<= 16 ms"),
            ("'Cely strom' of the largest to the next frame", fit_row(browser), "<= 16 ms"),
        ]
        browser.driver.execute_cdp_cmd("Page.enable", {})
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": SHOWN_OBSERVER})
        rows += [
            (f"open index.html#p=... to picture shown, '{SMALL}'", open_row(browser, SMALL), ""),
            ("open index.html#p=... to picture shown, largest", open_row(browser, LARGEST),
             "<= 300 ms"),
        ]
    finally:
        browser.close()

    print()
    print(f"The page in headless Chromium {version} at 1280 x 800, from the file system "
          f"({RUNS} runs a row)")
    width = max(len(name) for name, _, _ in rows)
    print(f"{'':{width}}  {'mean':>9}  {'median':>9}  {'95th pct':>9}  goal (median)")
    for name, (mean, median, high), goal in rows:
        print(f"{name:{width}}  {mean:6.2f} ms  {median:6.2f} ms  {high:6.2f} ms  {goal}")
    print(f"{'page with script and WebAssembly, gzip -9':{width}}  {compressed / 1000:6.1f} kB"
          f"  {'':9}  {'':9}  <= 80 kB ({len(content) / 1000:.1f} kB uncompressed)")


if __name__ == "__main__":
    main()
