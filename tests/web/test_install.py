"""The page installable where it is served: over HTTP its manifest and its service worker,
beside index.html, make it installable (as Chromium judges it) and let it open and work with
the server gone; from the file system it registers nothing and asks for no manifest."""

import functools
import http.server
import os
import threading
import unittest

from browser import PAGE, BrowserTest

FOLDER = os.path.dirname(os.path.abspath(PAGE))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(port=0):
    handler = functools.partial(QuietHandler, directory=FOLDER)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()


class Installable(BrowserTest):
    def registrations(self):
        """The service workers registered for the page; none where it cannot have any (the
        browser refuses to list them for a file)."""
        return self.browser.driver.execute_async_script("""const done = arguments[0];
            if (!('serviceWorker' in navigator))
              done(0);
            else
              navigator.serviceWorker.getRegistrations().then((found) => done(found.length),
                                                              () => done(0));""")

    def test_served_page_is_installable_and_opens_with_the_server_gone(self):
        for name in ("manifest.webmanifest", "sw.js"):
            self.assertTrue(os.path.isfile(os.path.join(FOLDER, name)), f"{name} beside the page")
        server = serve()
        port = server.server_address[1]
        address = f"http://127.0.0.1:{port}/{os.path.basename(PAGE)}"
        try:
            self.browser.open("#p=a%26b", page=address)
            self.browser.wait(lambda: self.browser.state()["formula"] == "(a&b)", "the page")
            controlled = self.browser.driver.execute_async_script("""const done = arguments[0];
                navigator.serviceWorker.ready.then(() => {
                  if (navigator.serviceWorker.controller)
                    done(true);
                  else
                    navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
                });""")
            self.assertTrue(controlled)
            manifest = self.browser.cdp("Page.getAppManifest")
            self.assertEqual(manifest["errors"], [])
            self.assertIn('"name": "Vorn"', manifest["data"])
            self.browser.wait(lambda: self.browser.cdp("Page.getInstallabilityErrors")
                              ["installabilityErrors"] == [], "no installability error")
        finally:
            stop(server)
        # The server is gone: the page comes from what its worker kept, and works.
        self.browser.open("#p=!a%7Cb", page=address)
        self.browser.wait(lambda: self.browser.state()["formula"] == "((!a)|b)",
                          "the page offline")
        self.assertTrue(self.browser.js("return document.querySelector('#picture rect') !== null"))

    def test_page_from_the_file_system_registers_nothing(self):
        self.browser.open("#p=a")
        self.browser.wait(lambda: self.browser.state()["formula"] == "a", "the page")
        self.assertEqual(self.registrations(), 0)
        self.assertIsNone(self.browser.js("return document.querySelector('link[rel=manifest]')"))
        policy = self.browser.js("""return document.querySelector(
            'meta[http-equiv=Content-Security-Policy]').content""")
        for directive in ("manifest-src 'self'", "worker-src 'self'", "default-src 'none'"):
            self.assertIn(directive, policy)
        self.assertEqual([entry for entry in self.browser.driver.get_log("browser")
                          if entry["level"] == "SEVERE"], [])


if __name__ == "__main__":
    unittest.main()
