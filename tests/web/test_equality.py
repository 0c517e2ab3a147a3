"""The page and vorn-render agree: for 500 propositions from a seeded generator (valid ones,
their mutations, and the limits: 509 characters, 15-character names, 128 atoms, the deepest
and the widest trees, bytes outside ASCII), the page's refusal words, error position, reason and
formula equal vorn-render's, and its SVG, DOT, TikZ and JSON downloads are vorn-render's bytes."""

import random
import string
import unittest

from browser import DOCUMENTS, BrowserTest, rendered_document, rendered_verdict

SEED = 1789
BATCH = 25  # propositions typed in one script: their documents come back together
COUNT = 500
MAX_LENGTH = 509
NAMES = ["a", "b", "c", "p", "q1", "x_2", "alfa", "Beta", "gama", "delta", "prsi_vonku",
         "abcdefghijklmno", "a b"]
# Every kind of byte the program meets: its alphabet, blanks, other ASCII, control bytes and
# bytes of 128 and more (the characters outside ASCII on the page).
MUTATION_BYTES = (b"ab_Z09&|!() " + b"$#,;~" + bytes([1, 9, 13, 31, 127]) +
                  bytes([128, 160, 195, 233, 255]))


def random_formula(rng, depth):
    """A random proposition as text: a tree of connectives over names, each operand
    parenthesised where grouping needs it and sometimes where it does not."""
    if depth == 0 or rng.random() < 0.25:
        return rng.choice(NAMES)
    kind = rng.choice("&|!")
    if kind == "!":
        operand = random_formula(rng, depth - 1)
        return "!" + (f"({operand})" if rng.random() < 0.7 else operand)
    left, right = random_formula(rng, depth - 1), random_formula(rng, depth - 1)
    gap = rng.choice(["", " "])
    return f"({left}){gap}{kind}{gap}({right})"


def limits():
    """The texts at the program's limits."""
    chain = "&".join(["a"] * 255)
    names = list(string.ascii_lowercase) + [f"{l}{d}" for l in string.ascii_lowercase
                                            for d in string.digits]
    texts = [
        chain, "|".join(["a"] * 255), chain[:-1], chain[:-1] + "b",
        "!" * 508 + "a", "!" * 509, "(" * 254 + "a" + ")" * 254, "(" * 253 + "a" + ")" * 255,
        "abcdefghijklmno", "abcdefghijklmnop", "a&abcdefghijklmnop&b", "a b c d e f g h",
        "&".join(names[:128]), "&".join(names[:129]), "|".join(names[:128]) + "|" + names[0],
        " ", "   a   ", "()", "(a))", "((a)", "!", "a!", "!a!", "a&!", "x" * 509,
    ]
    texts = [t.encode("ascii") for t in texts]
    texts += [b"\x80", b"\xff", b"a&\xe9", b"\x01", b"\x7f", b"a\tb", b"a\rb", b"\xc3\xa9"]
    return texts


def propositions():
    """COUNT different texts: the limits, then generated ones."""
    rng = random.Random(SEED)
    texts = dict.fromkeys(limits())
    while len(texts) < COUNT:
        text = bytearray(random_formula(rng, rng.randint(1, 6)).encode("ascii"))
        if len(text) > MAX_LENGTH:
            continue
        # About half stay valid; the others get from one to three mutations.
        for _ in range(rng.choice([0, 0, 0, 1, 1, 2, 3])):
            where = rng.randrange(len(text) + 1)
            kind = rng.choice(["insert", "delete", "replace"])
            byte = rng.choice(MUTATION_BYTES)
            if kind == "insert" and len(text) < MAX_LENGTH:
                text.insert(where, byte)
            elif kind == "delete" and where < len(text) and len(text) > 1:
                del text[where]
            elif where < len(text):
                text[where] = byte
        texts[bytes(text)] = None
    return list(texts)


def field_value(text):
    """What the field shows for text's bytes: one character a byte, a control byte as its
    picture (the field holds no line end), a byte of 128 or more as that code point."""
    return "".join(chr(0x2421) if b == 127 else chr(0x2400 + b) if b < 32 else chr(b)
                   for b in text)


def utf8_at(text, position):
    """Whether the bytes of text from position (from 1) start a character of UTF-8 beyond
    ASCII, which vorn-render names as that character; the page has each byte a character."""
    if position > len(text) or text[position - 1] < 0x80:
        return False
    for length in (2, 3, 4):
        try:
            text[position - 1:position - 1 + length].decode("utf-8")
            return True
        except UnicodeDecodeError:
            continue
    return False


# Types each text of arguments[0] and, while its picture is shown, clicks every document's
# download, in DOCUMENTS' order (arguments[1]); what the DOM contract showed of each.
TYPE_AND_DOWNLOAD = """
const field = document.getElementById('proposition');
const refusal = document.getElementById('refusal');
const picture = document.getElementById('picture');
return arguments[0].map((value) => {
  field.value = value;
  field.dispatchEvent(new Event('input', {bubbles: true}));
  const shown = picture.hasAttribute('data-formula');
  if (shown)
    for (const format of arguments[1])
      document.querySelector(`[data-download="${format}"]`).click();
  return {field: field.value, refusal: refusal.textContent,
          position: refusal.getAttribute('data-position'),
          reason: document.getElementById('reason').textContent,
          formula: document.getElementById('formula').textContent, shown};
});
"""


class Equality(BrowserTest):
    def test_page_says_and_writes_what_vorn_render_does(self):
        texts = propositions()
        refused = 0
        self.browser.open()
        self.browser.keep_downloads()
        differences = []
        for start in range(0, len(texts), BATCH):
            batch = texts[start:start + BATCH]
            downloads, shown = self.browser.kept_downloads(
                TYPE_AND_DOWNLOAD, [field_value(t) for t in batch], list(DOCUMENTS))
            for text, page in zip(batch, shown):
                expected = rendered_verdict(text)
                refused += expected["refusal"] != ""
                if expected["position"] and utf8_at(text, int(expected["position"])):
                    del expected["reason"]
                got = {key: page[key] for key in expected}
                if page["field"] != field_value(text) or got != expected:
                    differences.append((text, page, expected))
                if not page["shown"]:
                    continue
                for format_name in DOCUMENTS:
                    name, data = downloads.pop(0)
                    if (name, data) != (f"Vorn.{format_name}",
                                        rendered_document(text, format_name)):
                        differences.append((text[:60], name, data[:80]))
            self.assertEqual(downloads, [], "downloads of no picture")
        self.assertEqual(differences[:5], [], f"{len(differences)} of {len(texts)} differ")
        # The generator gave both kinds in good numbers.
        self.assertTrue(COUNT / 4 < refused < 3 * COUNT / 4, refused)


if __name__ == "__main__":
    unittest.main()
