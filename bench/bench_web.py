#!/usr/bin/python3
"""The page in headless Chromium, each row the median of 50 runs with its goal beside it: from an
input event to the page's DOM updated and laid out (a forced layout, no wait for a frame), the
picture's window included, for a typical proposition and the largest, beside the same event on a
bare field; from the largest proposition pasted over a small one, its tree fitted anew, and
from a click on "Cely strom" over it, to the next frame painted (the event's work and the
frame's own, not the wait for the frame to begin); from opening
index.html#p=... to its picture shown; what a proposition means: a click on a leaf of the
largest tree to its picture and the page's values drawn again, a scroll of one screen of a table
of 65,536 rows, each to the next frame painted as above, the first rows of a 16-atom table from
the input that makes its text valid to the frame that shows them, and from opening a link to
them; the kind with both first rows in the page's second module for each of the 2,000 seeded
propositions of up to 128 atoms that bench_meaning measures in-process (the least of three runs
each, the worst the figure); and the page's size compressed with gzip. It measures and prints;
it fails only when it cannot run.

    bench/bench_web.py build-web/index.html     (after make web)
"""

import gzip
import os
import re
import statistics
import sys
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser  # noqa: E402
from meaning_oracle import atom_name, seeded_propositions  # noqa: E402

SMALL = "a & (b | !c)"
LARGEST = "&".join(["a"] * 255)  # 509 characters, the picture of 509 boxes
# Each input alternates between a text and its other: valid both, of the same tree's shape with
# another name in its last leaf.
SMALL_OTHER = "a & (b | !d)"
LARGEST_OTHER = LARGEST[:-1] + "b"
RUNS = 50                        # measured per row, after as many to warm up (loads: after 2)
WARM_LOADS = 2
# The largest proposition of 16 atoms: 255 of them joined by '&', 65,536 rows and 270 columns;
# its other, of the same shape with another atom in its last leaf; and one of few columns.
SIXTEEN = "&".join(atom_name(k % 16) for k in range(255))
SIXTEEN_OTHER = SIXTEEN[:-1] + "a"
SIXTEEN_BALANCED = "(" + "|".join(f"({atom_name(2 * k)}&{atom_name(2 * k + 1)})"
                                  for k in range(8)) + ")"
KIND_SEED = 31201                # bench/bench_meaning.cpp's propositions
KIND_COUNT = 2000
KIND_PASSES = 3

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

# A frame's own work, from its start (requestAnimationFrame) to a task queued in it, which runs
# once it is painted; installed as window.vornFrame.
FRAME = """
window.vornFrame = () => new Promise((resolve) => requestAnimationFrame(() => {
  const begun = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now() - begun);
  channel.port2.postMessage(null);
}));
"""

# Each click on a leaf, from its button's release (the capturing listener, before the picture's
# own) to the end of its work (the bubbling one, after it), and the next frame after it.
CLICK_TIMES = FRAME + """
window.vornClicks = [];
window.addEventListener('pointerup', () => { window.vornUpAt = performance.now(); }, true);
window.addEventListener('pointerup', () => {
  const work = performance.now() - window.vornUpAt;
  vornFrame().then((painted) => window.vornClicks.push(work + painted));
});
"""

# A scroll of one screen down the table: the scroll's work (its event handled at once) and its
# layout, then the next frame.
SCROLL_LOOP = FRAME + """
const [count] = arguments;
const done = arguments[arguments.length - 1];
const table = document.getElementById('table');
const times = [];
(async () => {
  for (let i = 0; i < 2 * count; ++i) {
    const start = performance.now();
    table.scrollTop += table.clientHeight;
    table.dispatchEvent(new Event('scroll'));
    table.getBoundingClientRect();
    table.querySelector('.table-body').offsetHeight;
    const work = performance.now() - start;
    const painted = await vornFrame();
    if (i >= count)
      times.push(work + painted);
  }
  done(times);
})();
"""

# From the input that makes a text valid to the frame painted after its table's first rows are
# in the DOM; alternating between two texts.
FIRST_ROWS_LOOP = FRAME + """
const [texts, count] = arguments;
const done = arguments[arguments.length - 1];
const field = document.getElementById('proposition');
const formula = document.getElementById('formula');
const table = document.getElementById('table');
const times = [];
(async () => {
  for (let i = 0; i < 2 * count; ++i) {
    await vornFrame();
    const start = performance.now();
    field.value = texts[i % 2];
    field.dispatchEvent(new Event('input', {bubbles: true}));
    const shown = formula.textContent;
    while (!(table.dataset.formula === shown && table.querySelector('[aria-rowindex="1"]')))
      await new Promise((resolve) => setTimeout(resolve, 0));
    await vornFrame();
    if (i >= count)
      times.push(performance.now() - start);
  }
  done(times);
})();
"""

# The kind with both first rows of each text, in a second module of the page's own build: the
# least of passes runs of each.
KIND_LOOP = """
const [texts, passes] = arguments;
const done = arguments[arguments.length - 1];
createVornMeaning().then((module) => {
  const set = module.cwrap('vorn_meaning_set_proposition', 'number', ['array']);
  const classify = module.cwrap('vorn_classify', 'number', []);
  const witness = module.cwrap('vorn_witness', 'string', ['number', 'number']);
  const bytes = texts.map((t) => Uint8Array.from(t + '\0', (c) => c.charCodeAt(0)));
  const least = texts.map(() => Infinity);
  for (let pass = 0; pass < passes; ++pass) {
    bytes.forEach((b, k) => {
      set(b);
      const start = performance.now();
      if (classify() < 0)
        throw new Error('no memory for the solver');
      witness(1, 0);
      witness(0, 0);
      least[k] = Math.min(least[k], performance.now() - start);
    });
  }
  done(least);
}, (error) => done(String(error)));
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


def leaf_click_row(browser):
    browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": CLICK_TIMES})
    browser.open("#p=" + urllib.parse.quote(LARGEST, safe=""))
    # The tree of nodes made, so that its 509 items follow each click too.
    browser.wait(lambda: browser.js("return document.querySelectorAll("
                                    "'#nodes [role=treeitem]').length === 509"), "the nodes")
    x, y = browser.js("""const label = Array.from(document.querySelectorAll('#picture text'))
        .find((t) => t.textContent === 'a').getBoundingClientRect();
        return [label.left + label.width / 2, label.top + label.height / 2];""")
    for k in range(2 * RUNS):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            browser.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left",
                "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})
        browser.wait(lambda: browser.js("return window.vornClicks.length") > k, "the click")
    marks = browser.js("return document.querySelector('#atoms [data-atom]').dataset.value")
    if marks != "?10"[(2 * RUNS) % 3]:
        raise RuntimeError(f"a click was lost: the atom is {marks}")
    return milliseconds(browser.js("return window.vornClicks")[RUNS:])


def scroll_row(browser, text):
    browser.open("#p=" + urllib.parse.quote(text, safe=""))
    browser.wait(lambda: browser.js("return document.querySelector("
                                    "'#table [aria-rowindex=\"1\"]') !== null"), "the table")
    return milliseconds(browser.driver.execute_async_script(SCROLL_LOOP, RUNS))


def first_rows_row(browser):
    browser.open("#p=a")
    return milliseconds(browser.driver.execute_async_script(
        FIRST_ROWS_LOOP, [SIXTEEN, SIXTEEN_OTHER], RUNS))


def kind_row(browser):
    browser.open()
    texts = seeded_propositions(KIND_SEED, KIND_COUNT, 128)
    least = browser.driver.execute_async_script(KIND_LOOP, texts, KIND_PASSES)
    if isinstance(least, str):
        raise RuntimeError(least)
    worst = max(range(len(least)), key=lambda k: least[k])
    atoms = {name.lower() for name in re.findall(r"[A-Za-z0-9_]+", texts[worst])}
    return least[worst], statistics.mean(least), len(atoms)


# From opening a link to the first rows of its table shown: installed before the page's scripts.
TABLE_OBSERVER = """
new MutationObserver((changes, observer) => {
  const table = document.getElementById('table');
  if (table && table.querySelector('[aria-rowindex="1"]')) {
    document.body.getBoundingClientRect();
    window.vornRowsAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {childList: true, subtree: true});
"""


def open_rows_row(browser, text):
    fragment = "#p=" + urllib.parse.quote(text, safe="")
    times = []
    for _ in range(RUNS + WARM_LOADS):
        browser.open(fragment)
        browser.wait(lambda: browser.js("return window.vornRowsAt !== undefined"),
                     "the table's rows")
        times.append(browser.js("return window.vornRowsAt - window.vornShownAt"))
    return milliseconds(times[WARM_LOADS:])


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
            ("a scroll of one screen, 65,536 rows of 270 columns, to the next frame",
             scroll_row(browser, SIXTEEN), "<= 16 ms"),
            ("a scroll of one screen, 65,536 rows of 31 columns, to the next frame",
             scroll_row(browser, SIXTEEN_BALANCED), "<= 16 ms"),
            ("16 atoms, 270 columns: the text valid to its first rows shown",
             first_rows_row(browser), "<= 50 ms"),
        ]
        worst, mean, atoms = kind_row(browser)
        kind = (f"the kind with both first rows, worst of {KIND_COUNT:,} seeded propositions "
                f"(mean {mean:.2f} ms; the worst of {atoms} atoms)", worst)
        browser.driver.execute_cdp_cmd("Page.enable", {})
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": SHOWN_OBSERVER})
        rows += [
            (f"open index.html#p=... to picture shown, '{SMALL}'", open_row(browser, SMALL), ""),
            ("open index.html#p=... to picture shown, largest", open_row(browser, LARGEST),
             "<= 300 ms"),
        ]
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": TABLE_OBSERVER})
        rows += [
            ("open #p=... (16 atoms): picture shown to its table's first rows",
             open_rows_row(browser, SIXTEEN), "<= 50 ms"),
            ("a click on a leaf of the largest to its values and picture drawn",
             leaf_click_row(browser), "<= 16 ms"),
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
    print(f"{kind[0]}: {kind[1]:.2f} ms (goal <= 50 ms)")
    print(f"{'page with script and WebAssembly, gzip -9':{width}}  {compressed / 1000:6.1f} kB"
          f"  {'':9}  {'':9}  <= 200 kB ({len(content) / 1000:.1f} kB uncompressed, the "
          f"second module with the SAT solver in it)")


if __name__ == "__main__":
    main()
