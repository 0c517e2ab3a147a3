"""The address: a link's "#p=" fragment opens its proposition and its tree (from the file system
and from a static server), text from it is only ever shown as text, typing changes the fragment,
and Back and Forward step between the valid propositions committed by Enter or by a second
without typing, never through refused ones."""

import functools
import http.server
import os
import shutil
import tempfile
import threading
import unittest
import urllib.parse

from selenium.webdriver.common.keys import Keys

from browser import PAGE, BrowserTest

COMMIT_DELAY = 1.0  # seconds without typing after which a valid text is committed

AT = "Validator: Chyba je pri {}. znaku vyroku."

# The fragment, and what the page then shows: the field, the refusal's position (None for a
# valid text) and whether it says that it cut the text.
LINKS = [
    ("#p=a%20%26%20(b%20%7C%20!c)", "a & (b | !c)", None, False),
    ("#p=a%C3%A9", "a\u00e9", 2, False),        # UTF-8
    ("#p=a%E9", "a\u00e9", 2, False),           # one byte that is no UTF-8, read as Latin-1
    ("#p=a%0Db", "a\u240db", 2, False),         # a CR, shown as its picture
    ("#p=a%26b%00%7Cc", "a&b", None, True),     # a NUL ends the text
    ("#p=" + "a%26" * 300 + "a", "a&" * 254 + "a", None, True),  # 601 characters: 509 stay
    ("#p=a%2", "a%2", 2, False),                # an escape cut short is text
]

MARKUP = ('<img src=x onerror="document.title=\'owned\'">'
          '<script>document.title="owned"</script><b>bold</b>&amp;')


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def shown_tree(browser):
    """The formula of the picture shown and its title, or None."""
    return browser.js("""const picture = document.getElementById('picture');
        const title = picture.querySelector('svg title');
        return picture.querySelector('rect') === null ? null
          : [picture.getAttribute('data-formula'), title.textContent];""")


class Links(BrowserTest):
    def test_link_opens_its_proposition_and_its_tree(self):
        for fragment, field, position, cut in LINKS:
            with self.subTest(fragment=fragment[:40]):
                self.browser.open(fragment)
                state = self.browser.wait(lambda: (s := self.browser.state())["field"] and s,
                                          "the link's text in the field")
                self.assertEqual(state["field"], field)
                if position is None:
                    self.assertEqual(state["refusal"], "")
                    self.assertNotEqual(state["formula"], "")
                    self.assertEqual(shown_tree(self.browser), [state["formula"], field])
                else:
                    self.assertIsNone(shown_tree(self.browser))
                    self.assertEqual((state["refusal"], state["position"]),
                                     (AT.format(position), str(position)))
                self.assertEqual("509" in state["notice"] or "kodom 0" in state["notice"], cut,
                                 state["notice"])

    def test_markup_in_the_fragment_is_shown_as_text(self):
        self.browser.open("#p=" + urllib.parse.quote(MARKUP, safe=""))
        state = self.browser.wait(lambda: (s := self.browser.state())["refusal"] and s,
                                  "the refusal of the markup")
        self.assertEqual(state["field"], MARKUP)
        self.assertEqual(state["position"], "1")
        self.assertTrue(state["echo"].startswith(MARKUP + "\n"))
        self.assertEqual(self.browser.js("""return [document.title,
            document.querySelectorAll('main img, main script, main b').length]"""), ["Vorn", 0])

    def test_page_works_from_a_static_server(self):
        handler = functools.partial(QuietHandler, directory=os.path.dirname(os.path.abspath(PAGE)))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            address = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(PAGE)}"
            self.browser.open("#p=!a%7Cb", page=address)
            self.browser.wait(lambda: self.browser.state()["formula"] == "((!a)|b)",
                              "the formula served over HTTP")
        finally:
            server.shutdown()
            server.server_close()


class History(BrowserTest):
    def entries(self):
        return self.browser.js("return history.length")

    def fragment(self):
        return self.browser.js("return location.hash")

    def shows(self, field, what):
        self.browser.wait(lambda: self.browser.state()["field"] == field, what)

    def test_back_and_forward_step_between_committed_propositions(self):
        self.browser.open()
        field = self.browser.find("#proposition")
        start = self.entries()
        # Typed and committed by Enter: one entry, however many keys were typed.
        field.send_keys("a&b")
        self.browser.wait(lambda: self.fragment() == "#p=a%26b", "the fragment to follow typing")
        field.send_keys(Keys.ENTER)
        self.browser.wait(lambda: self.entries() == start + 1, "Enter to commit")
        # Committed by a second without typing.
        field.send_keys("|c")
        self.browser.wait(lambda: self.entries() == start + 2, "the pause to commit")
        self.assertEqual(self.fragment(), "#p=a%26b%7Cc")
        # Enter on a committed text adds nothing.
        field.send_keys(Keys.ENTER)
        field.send_keys(Keys.BACK_SPACE * 2, "&d", Keys.ENTER)
        self.browser.wait(lambda: self.entries() == start + 3, "the third commit")

        self.browser.driver.back()
        self.shows("a&b|c", "Back to the second proposition")
        self.assertEqual(self.browser.state()["formula"], "(a&(b|c))")
        self.assertEqual(shown_tree(self.browser), ["(a&(b|c))", "a&b|c"])
        self.browser.driver.back()
        self.shows("a&b", "Back to the first proposition")
        self.browser.driver.back()
        self.shows("", "Back to the empty field")
        self.assertTrue(self.browser.state()["hint"])
        self.browser.driver.forward()
        self.shows("a&b", "Forward to the first proposition")
        self.browser.driver.forward()
        self.browser.driver.forward()
        self.shows("a&b&d", "Forward to the last proposition")
        self.assertEqual(self.browser.state()["formula"], "(a&(b&d))")
        self.assertEqual(shown_tree(self.browser), ["(a&(b&d))", "a&b&d"])

    def test_typing_after_back_commits_a_new_entry_in_place_of_the_later_ones(self):
        self.browser.open("#p=x")
        self.shows("x", "the link's text")
        field = self.browser.find("#proposition")
        start = self.entries()
        field.send_keys("1", Keys.ENTER)
        self.browser.wait(lambda: self.entries() == start + 1, "the commit of x1")
        self.browser.driver.back()
        self.shows("x", "Back to x")
        field.send_keys("2", Keys.ENTER)
        self.browser.wait(lambda: self.fragment() == "#p=x2", "the commit of x2")
        self.browser.driver.back()
        self.shows("x", "Back to x again")
        self.browser.driver.forward()
        self.shows("x2", "Forward to x2, the entry typed last")

    def test_back_to_an_entry_that_holds_the_text_typed_makes_it_the_committed_one(self):
        self.browser.open("#p=a")
        self.shows("a", "the link's text")
        field = self.browser.find("#proposition")
        start = self.entries()
        field.send_keys("b", Keys.ENTER)
        self.browser.wait(lambda: self.entries() == start + 1, "the commit of ab")
        # Typed back to the first entry's text, and Back before the pause commits it.
        field.send_keys(Keys.BACK_SPACE)
        self.browser.driver.back()
        self.browser.wait(lambda: self.fragment() == "#p=a", "Back to a")
        field.send_keys("c", Keys.ENTER)
        self.browser.wait(lambda: self.fragment() == "#p=ac", "the commit of ac")
        self.browser.driver.back()
        self.browser.wait(lambda: self.fragment() == "#p=a", "Back to a again")
        self.shows("a", "the first entry's own text")

    def pause(self):
        """A pause in typing longer than the one that commits a valid text."""
        start = self.browser.js("return performance.now()")
        self.browser.wait(lambda: self.browser.js("return performance.now()") - start >
                          1500 * COMMIT_DELAY, "the pause")

    def test_refused_texts_are_never_committed_nor_stepped_through(self):
        self.browser.open()
        field = self.browser.find("#proposition")
        start = self.entries()
        field.send_keys("a & b", Keys.ENTER)
        self.browser.wait(lambda: self.entries() == start + 1, "Enter to commit a & b")
        # Refused: neither the pause nor Enter commits it; the address shows it all the same.
        field.send_keys(" |")
        self.pause()
        field.send_keys(Keys.ENTER)
        self.browser.wait(lambda: self.fragment() == "#p=a%20%26%20b%20%7C", "the address")
        field.send_keys(" c")
        self.browser.wait(lambda: self.entries() == start + 2, "the pause to commit a & b | c")
        # Typed on to a refused text, then Back: the entry left keeps its own proposition.
        field.send_keys(" &")
        self.browser.wait(lambda: self.fragment() == "#p=a%20%26%20b%20%7C%20c%20%26",
                          "the address of the refused text")
        self.browser.driver.back()
        self.shows("a & b", "Back to a & b")
        self.browser.driver.back()
        self.shows("", "Back to the empty field")
        self.browser.driver.forward()
        self.shows("a & b", "Forward to a & b")
        self.browser.driver.forward()
        self.shows("a & b | c", "Forward to a & b | c, not to the refused text typed after it")
        self.assertEqual(self.fragment(), "#p=a%20%26%20b%20%7C%20c")
        self.assertEqual(self.browser.state()["formula"], "(a&(b|c))")
        self.assertEqual(self.entries(), start + 2)

    def test_reload_shows_the_text_the_address_shows(self):
        self.browser.open()
        field = self.browser.find("#proposition")
        field.send_keys("a & b", Keys.ENTER)
        field.send_keys(" &")
        self.browser.wait(lambda: self.fragment() == "#p=a%20%26%20b%20%26", "the address")
        self.browser.driver.refresh()
        self.browser.wait(lambda: self.browser.state()["field"] == "a & b &", "the reloaded text")
        self.assertEqual(self.browser.state()["position"], "8")

    def test_refused_file_makes_no_entry(self):
        folder = tempfile.mkdtemp(prefix="vorn-web-history-")
        try:
            self.browser.open()
            start = self.entries()
            self.browser.find("#proposition").send_keys("x", Keys.ENTER)
            self.browser.wait(lambda: self.entries() == start + 1, "Enter to commit x")
            path = os.path.join(folder, "refused.vrn")
            with open(path, "wb") as file:
                file.write(b"a&\n")
            self.browser.find("#file").send_keys(path)
            self.shows("a&", "the file's text")
            self.assertEqual(self.fragment(), "#p=a%26")
            self.assertEqual(self.entries(), start + 1)
            self.browser.driver.back()
            self.shows("", "Back to the empty field")
            self.browser.driver.forward()
            self.shows("x", "Forward to x, the entry's own")
        finally:
            shutil.rmtree(folder, ignore_errors=True)

if __name__ == "__main__":
    unittest.main()
