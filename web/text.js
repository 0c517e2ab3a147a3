// The proposition's text as the program sees it: one byte a character, the field's limit, the
// line of a proposition file, and the link's fragment.
"use strict";

const VornText = (() => {
  const PICTURES = 0x2400;       // U+2401..U+241F show the control characters 1..31
  const DELETE_PICTURE = 0x2421; // and U+2421 shows DEL
  const NO_BYTE = 0xff;          // the byte that stands for a character above U+00FF

  // The module, which holds the limit and the file-line rule once it has started (useModule):
  // until then no limit is known and no file is read.
  let module = null;
  let maxLength = Infinity;

  function useModule(started) {
    module = started;
    maxLength = module.ccall("vorn_max_length", "number", [], []);
  }

  // The longest proposition: what a proposition file's line holds, and the field with it.
  function limit() {
    return maxLength;
  }

  // The field cannot hold a line end and shows no other control character, so each is shown
  // as its picture; the text itself keeps the character.
  function fieldFromText(text) {
    return text.replace(/[\u0001-\u001f\u007f]/g, (ch) => {
      const code = ch.charCodeAt(0);
      return String.fromCharCode(code === 0x7f ? DELETE_PICTURE : PICTURES + code);
    });
  }

  function textFromField(field) {
    return field.replace(/[\u2401-\u241f\u2421]/g, (ch) => {
      const code = ch.charCodeAt(0);
      return String.fromCharCode(code === DELETE_PICTURE ? 0x7f : code - PICTURES);
    });
  }

  // The bytes that validation reads, NUL-terminated: each character one byte, so that the
  // program's positions and limits hold. A character outside ASCII is a byte of 128 or more,
  // which the program refuses where it stands; U+0000 never reaches the text (see endAtNul).
  function validationBytes(text) {
    const characters = Array.from(text);
    const bytes = new Uint8Array(characters.length + 1);
    characters.forEach((ch, i) => {
      const code = ch.codePointAt(0);
      bytes[i] = code > 0 && code <= 0xff ? code : NO_BYTE;
    });
    return bytes;
  }

  // A text handed to the page from outside ends at a NUL, as a C string does.
  function endAtNul(text) {
    const nul = text.indexOf("\u0000");
    return nul < 0 ? { text, cut: false } : { text: text.slice(0, nul), cut: true };
  }

  // At most limit() characters of a text handed to the page from outside.
  function limited(text) {
    const characters = Array.from(text);
    if (characters.length <= maxLength)
      return { text, cut: false };
    return { text: characters.slice(0, maxLength).join(""), cut: true };
  }

  // An edit that made the field longer than the limit keeps only as much of what it inserted
  // as fits, where it was inserted. before and after are field values; caret is in UTF-16 units.
  function fitEdit(before, after) {
    const old = Array.from(before);
    const now = Array.from(after);
    if (now.length <= maxLength)
      return null;
    let prefix = 0;
    while (prefix < old.length && prefix < now.length && old[prefix] === now[prefix])
      ++prefix;
    let suffix = 0;
    while (suffix < old.length - prefix && suffix < now.length - prefix &&
           old[old.length - 1 - suffix] === now[now.length - 1 - suffix])
      ++suffix;
    const inserted = now.slice(prefix, now.length - suffix);
    const room = Math.max(0, maxLength - (now.length - inserted.length));
    const head = now.slice(0, prefix).concat(inserted.slice(0, room));
    const value = head.concat(now.slice(now.length - suffix)).slice(0, maxLength).join("");
    return { value, caret: Math.min(head.join("").length, value.length) };
  }

  // The bytes of a proposition file: the line and LF, as the program's Save writes on Linux.
  // A character up to U+00FF is its byte, as a file read by fileLine gave it; one above has no
  // byte of the program's and is kept as its UTF-8.
  function fileBytes(text) {
    const out = [];
    const utf8 = new TextEncoder();
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code <= 0xff)
        out.push(code);
      else
        out.push(...utf8.encode(ch));
    }
    out.push(0x0a);
    return new Uint8Array(out);
  }

  // The proposition at the start of a file, by the program's loading rules, which the module
  // applies: start holds the file's start, size its whole size. empty: the file holds nothing
  // (or the byte-order mark alone), and the proposition stays as it was; text: the line, each
  // byte one character (U+0000..U+00FF); cut: the line held more than was taken; otherLines:
  // something follows the line. Null while there is no module, or no memory in it for the start.
  function fileLine(start, size) {
    if (module === null)
      return null;
    const address = module.ccall("vorn_file_start", "number", ["number"], [start.length]);
    if (address === 0)
      return null;
    module.HEAPU8.set(start, address);
    const text = module.ccall("vorn_file_line", "number", ["number", "number"],
                              [start.length, size <= start.length ? 1 : 0]);
    const heap = module.HEAPU8;
    return {
      empty: text === 0,
      text: text === 0 ? "" : String.fromCharCode(...heap.subarray(text, heap.indexOf(0, text))),
      cut: module.ccall("vorn_file_line_cut", "number", [], []) !== 0,
      otherLines: module.ccall("vorn_file_line_other_lines", "number", [], []) !== 0,
    };
  }

  // "#p=" and the text percent-encoded as UTF-8, and "&v=" and the atoms' values where some are
  // given (a=1,b=0, which needs no escape); "" for the empty text.
  function fragmentFromText(text, values = "") {
    if (text === "")
      return "";
    return "#p=" + encodeURIComponent(text) + (values === "" ? "" : "&v=" + values);
  }

  // Percent-escapes as UTF-8 bytes; escapes that do not make UTF-8 are read one byte a
  // character, as a file's bytes are.
  function unescaped(part) {
    const utf8 = new TextEncoder();
    const bytes = [];
    for (const piece of part.match(/%[0-9a-fA-F]{2}|[^%]+|%/g) || []) {
      if (piece.length === 3 && piece[0] === "%")
        bytes.push(parseInt(piece.slice(1), 16));
      else
        bytes.push(...utf8.encode(piece));
    }
    const raw = Uint8Array.from(bytes);
    try {
      return new TextDecoder("utf-8", { fatal: true }).decode(raw);
    } catch (notUtf8) {
      return Array.from(raw, (b) => String.fromCharCode(b)).join("");
    }
  }

  // What a fragment holds: { text, values }, the proposition and the atoms' values ("" for
  // none), the empty text for no fragment, null for one that is not "#p=". The values follow
  // the last "&v=", which no proposition holds (it has no "="), so that "#p=a&b" stays a&b.
  function fromFragment(fragment) {
    if (fragment === "")
      return { text: "", values: "" };
    if (!fragment.startsWith("#p="))
      return null;
    const split = fragment.lastIndexOf("&v=");
    const values = split < 0 ? "" : unescaped(fragment.slice(split + 3));
    return { text: unescaped(fragment.slice(3, split < 0 ? undefined : split)), values };
  }

  // The text a fragment holds: "" for none, null for one that is not "#p=".
  function textFromFragment(fragment) {
    const held = fromFragment(fragment);
    return held === null ? null : held.text;
  }

  return {
    useModule,
    limit,
    fieldFromText,
    textFromField,
    validationBytes,
    endAtNul,
    limited,
    fitEdit,
    fileBytes,
    fileLine,
    fragmentFromText,
    fromFragment,
    textFromFragment,
  };
})();
