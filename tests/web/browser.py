"""A headless Chromium of the test's own, driven through chromium-driver: a new empty profile,
a port of its own, downloads into a folder of the test's, and waits with a time limit; and what
vorn-render writes, to compare the page with."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.environ.get("VORN_WEB_PAGE", "")
OUTPUT = os.environ.get("VORN_WEB_OUTPUT", tempfile.gettempdir())
RENDER = os.environ.get("VORN_RENDER", "")
TIMEOUT = 20  # seconds any condition may take, also on a loaded machine
DOCUMENTS = ("svg", "dot", "tex", "json")

# Installed in the page: each download's name and bytes are kept in window.vornDownloads instead
# of reaching the downloads folder, so that many can be compared quickly.
KEEP_DOWNLOADS = """
window.vornDownloads = [];
const blobs = new Map();
const makeAddress = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  const address = makeAddress(blob);
  blobs.set(address, blob);
  return address;
};
HTMLAnchorElement.prototype.click = function () {
  window.vornDownloads.push({ name: this.download, blob: blobs.get(this.href) });
};
window.vornTakeDownloads = () => Promise.all(window.vornDownloads.splice(0).map((d) =>
  d.blob.arrayBuffer().then((buffer) => {
    let text = '';
    for (const byte of new Uint8Array(buffer))
      text += String.fromCharCode(byte);
    return { name: d.name, data: btoa(text) };
  })));
"""


def chromium_program(variable, names):
    path = os.environ.get(variable) or next(filter(None, map(shutil.which, names)), None)
    if not path:
        raise RuntimeError(f"no {names[0]} found (make test installs it; or set {variable})")
    return path


class Browser:
    """One browser of the page at path page: width x height CSS pixels, optionally in dark
    mode."""

    def __init__(self, width=1000, height=900, dark=False, page=PAGE):
        if not page or not os.path.exists(page):
            raise RuntimeError(f"no page at '{page}': build it with make web")
        self.page = page
        self.profile = tempfile.mkdtemp(prefix="vorn-web-profile-")
        self.downloads = tempfile.mkdtemp(prefix="vorn-web-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_program("VORN_CHROMIUM", ["chromium", "chromium-browser"])
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--hide-scrollbars", f"--user-data-dir={self.profile}",
                         f"--window-size={width},{height}"):
            options.add_argument(argument)
        # Chromium's sandbox cannot start as root; for everyone else it stays on.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(chromium_program("VORN_CHROMEDRIVER", ["chromedriver"]))
        self.driver = webdriver.Chrome(service=service, options=options)
        try:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
                "behavior": "allow", "downloadPath": self.downloads})
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})
        except Exception:
            self.close()
            raise

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)

    def open(self, fragment="", page=None):
        """Opens the page (or another file) with fragment and waits until the module works."""
        address = page or "file://" + urllib.parse.quote(os.path.abspath(self.page))
        # From another document, so that the page loads anew even when only the fragment differs.
        self.driver.get("about:blank")
        self.driver.get(address + fragment)
        self.wait(lambda: self.js("return document.getElementById('notice').textContent")
                  != "Vorn sa nacitava...", "the module to load")
        # The second module comes after the first picture, and with it the parts beside and
        # under the tree.
        self.wait(lambda: self.js("const values = document.getElementById('values');"
                                  "return values === null || !values.hidden"),
                  "the second module to load")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, what, timeout=TIMEOUT):
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(
                lambda _: condition())
        except TimeoutException:
            raise AssertionError(f"waited {timeout} s for {what}") from None

    def find(self, selector):
        return self.driver.find_element("css selector", selector)

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def open_export_menu(self):
        """Opens the export menu, where the downloads are."""
        if self.find("#export").get_attribute("aria-expanded") != "true":
            self.find("#export").click()
        self.wait(lambda: self.find("#export-menu").is_displayed(), "the export menu")

    def grant_clipboard(self):
        """Lets the page read and write the clipboard, as a user's permission would."""
        self.cdp("Browser.grantPermissions",
                 {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def picture_view(self):
        """The picture's window in picture pixels (left, top, width, height) and its scale."""
        box, width = self.js("""const picture = document.getElementById('picture');
            const svg = picture.querySelector('svg');
            return svg === null ? [null, 0]
              : [svg.getAttribute('viewBox').split(' ').map(Number), picture.clientWidth];""")
        return (box, width / box[2]) if box else (None, None)

    def state(self):
        """What the DOM contract shows: the field, the refusal and its position, the formula
        line, the hint and the notice."""
        return self.js("""
            const get = (id) => document.getElementById(id);
            return {
              field: get('proposition').value,
              refusal: get('refusal').textContent,
              position: get('refusal').getAttribute('data-position'),
              formula: get('formula').textContent,
              hint: !get('hint').hidden,
              notice: get('notice').textContent,
              echo: get('echo').hidden ? null : get('echo').textContent,
              reason: get('reason').textContent,
            };""")

    def set_field(self, value):
        """The field's value as an edit gives it, then the input event the edit fires."""
        self.js("""const field = document.getElementById('proposition');
                   field.value = arguments[0];
                   field.dispatchEvent(new Event('input', {bubbles: true}));""", value)

    def screenshot(self, name, element=None):
        """A PNG of the element or the whole view, kept in the output folder; as an image."""
        png = element.screenshot_as_png if element else self.driver.get_screenshot_as_png()
        with open(os.path.join(OUTPUT, name), "wb") as kept:
            kept.write(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    def choose_table(self, order="true-first", columns="all", rows="all"):
        """Chooses the truth table's order, columns and rows, and waits for the table they make,
        that of the formula shown."""
        self.js("""const [order, columns, rows] = arguments;
            for (const [id, value] of [['table-order', order], ['table-columns', columns],
                                       ['table-rows', rows]]) {
              const select = document.getElementById(id);
              select.value = value;
              select.dispatchEvent(new Event('change'));
            }
            document.getElementById('table').removeAttribute('data-formula');""",
                order, columns, rows)
        self.wait(lambda: self.js("return document.getElementById('table').dataset.formula === "
                                  "document.getElementById('formula').textContent"),
                  "the table chosen")

    def keep_downloads(self):
        """From now until the page loads again, downloads are kept in the page (KEEP_DOWNLOADS)."""
        self.js(KEEP_DOWNLOADS)

    def kept_downloads(self, script="", *args):
        """Runs script (which may click downloads), then gives the downloads kept since the last
        call: [(name, bytes)], and what script returned."""
        result = self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
               const value = (() => {""" + script + """})();
               window.vornTakeDownloads().then((kept) => done([kept, value]));""", *args)
        return [(d["name"], base64.b64decode(d["data"])) for d in result[0]], result[1]

    def downloaded(self, name):
        """The bytes of the download named name, once it is complete. Chromium starts at most
        ten downloads a second from a page and drops the eleventh without a trace, so a test
        that saves more files than that in a row compares them in the page instead
        (keep_downloads). An eleventh download here within a second fails at once and says why,
        rather than after a wait for a file that never comes."""
        now = time.monotonic()
        self.download_times = [t for t in getattr(self, "download_times", []) if now - t < 1.0]
        self.download_times.append(now)
        if len(self.download_times) > 10:
            raise AssertionError("more than ten downloads within a second: Chromium drops the "
                                 "eleventh; keep them in the page (keep_downloads)")
        path = os.path.join(self.downloads, name)
        self.wait(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload"),
                  f"the download {name}")
        with open(path, "rb") as data:
            content = data.read()
        os.remove(path)
        return content


class BrowserTest(unittest.TestCase):
    """A test case class with one browser for all its tests."""

    width, height, dark = 1000, 900, False

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(cls.width, cls.height, cls.dark)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()


def dark(pixel):
    return sum(pixel) < 3 * 110


def light(pixel):
    return sum(pixel) > 3 * 200


# The rule under a one-line header on the fitted page: its row, and its ends' distance from the
# page's edges.
RULE_ROW = 34
MARGIN = 10


def picture_origin(image):
    """Where the tree picture's (0, 0) is in image (RGB), for a picture whose header is one line:
    the rule under the header is the longest run of ink on a row, RULE_ROW rows down and MARGIN
    columns in from the page's corner; and the page's width, the run's and its two margins."""
    width, height = image.size
    pixels = image.load()
    best = (0, 0, 0)
    for y in range(height):
        run = start = 0
        for x in range(width + 1):
            if x < width and dark(pixels[x, y]):
                if run == 0:
                    start = x
                run += 1
            else:
                if run > best[0]:
                    best = (run, start, y)
                run = 0
    run, left, y = best
    return left - MARGIN, y - RULE_ROW, run + 2 * MARGIN


def wait_until(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {timeout} s for {what}")
        time.sleep(0.02)


def vorn_render(*arguments):
    """vorn-render's run with arguments: (status, standard output, standard error) as bytes."""
    if not os.access(RENDER, os.X_OK):
        raise AssertionError(f"no vorn-render at '{RENDER}'")
    run = subprocess.run([RENDER, *arguments], capture_output=True, timeout=60)
    return run.returncode, run.stdout, run.stderr


def rendered_document(text, format_name, *options):
    """The document vorn-render writes to standard output for the proposition text (bytes or
    str), with options (--page screen, --no-header)."""
    status, out, err = vorn_render("--format", format_name, *options, "-o", "-", "--", text)
    if status != 0:
        raise AssertionError(f"vorn-render --format {format_name} {text!r}: {status} {err!r}")
    return out


def rendered_tree(text):
    """vorn-render's JSON of the proposition's tree: its size, and each node with its box."""
    return json.loads(rendered_document(text, "json"))


def rendered_verdict(text):
    """What vorn-render says of text (bytes or str): its refusal's words, position and reason
    (the line under its caret), or its formula."""
    status, out, err = vorn_render("--", text)
    if status == 0:
        return {"refusal": "", "position": None, "reason": "",
                "formula": out.decode().split("\n")[0]}
    if status != 1:
        raise AssertionError(f"vorn-render {text!r}: status {status}, {err!r}")
    lines = err.decode("ascii").split("\n")
    at = len(lines) > 3 and "^" in lines[2]
    return {"refusal": lines[0], "position": str(lines[2].index("^") + 1) if at else None,
            "reason": lines[3] if at else "", "formula": ""}


def boxes_of(tree):
    """The boxes of vorn-render's JSON tree, [left, top, right, bottom] by node index."""
    return [[n["box"]["left"], n["box"]["top"], n["box"]["right"], n["box"]["bottom"]]
            for n in tree["nodes"]]
