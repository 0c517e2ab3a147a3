// The page: the field checked on every input through the module, the refusal with its caret and
// its reason, the formula and the picture (the last valid one dimmed while the text is
// refused), its nodes, what it means (meaning.js), the link's fragment and the history, the
// files, the export menu, the clipboard and printing.
"use strict";

(() => {
  const COMMIT_DELAY = 1000;  // ms without typing after which a valid text becomes an entry
  const URL_INTERVAL = 200;   // ms between two changes of the address while typing
  const HINT_TIME = 1500;     // ms the wheel's hint stays
  const FILE_START = 65536;   // bytes of an opened file read: its first line and what follows
  const PNG_SCALES = [1, 2, 3, 4];
  const CANVAS_SIDE = 32767;  // the browsers' largest canvas side and area
  const CANVAS_AREA = 268435456;
  // The formats the module writes, by name: a download's extension and media type (the module
  // gives them once it has started).
  const DOCUMENTS = {};
  const SVG = "http://www.w3.org/2000/svg";
  const ATOM_NODE = 1; // the module's NodeKind of an atom
  // Blanks that look like a space and are none: the no-break spaces, the spaces of other
  // widths, the zero-width ones.
  const OTHER_BLANKS = /[\u00a0\u1680\u2000-\u200b\u202f\u205f\u3000\ufeff]/;
  const CONTROLS = /[\u0001-\u001f\u007f]/;

  const scaleName = (scale) => `${String(scale).replace(".", ",")} x`;
  const WORDS = {
    loading: "Vorn sa nacitava...",
    noModule: "Vorn sa v tomto prehliadaci nepodarilo spustit.",
    restarted: "Vo Vorne nastala vnutorna chyba; spustil sa znova.",
    noMemory: "Na obrazok stromu nie je v prehliadaci dost pamate.",
    get typedCut() {
      return `Vyrok moze mat najviac ${VornText.limit()} znakov; zvysok sa nevlozil.`;
    },
    get linkCut() {
      return `Vyrok z odkazu bol dlhsi ako ${VornText.limit()} znakov; ostalo prvych ` +
             `${VornText.limit()}.`;
    },
    linkNul: "Vyrok z odkazu obsahoval znak s kodom 0; ostalo to, co je pred nim.",
    fileEmpty: "Subor je prazdny; vyrok ostava, ako bol.",
    get fileCut() {
      return `Prvy riadok suboru bol dlhsi ako ${VornText.limit()} znakov alebo obsahoval ` +
             "znak s kodom 0; nacitala sa len jeho cast.";
    },
    fileOtherLines: "Nacitany je len prvy riadok suboru.",
    fileUnreadable: "Subor sa neda precitat.",
    pastedLines: "Vlozeny text mal viac riadkov; vlozil sa len prvy, ako zo suboru.",
    pastedControls: "Vlozeny text obsahoval tabulator alebo iny riadiaci znak; v poli je " +
                    "zobrazeny ako svoj obrazok (\u2409) a vyrok ho neprijme.",
    pastedBlanks: "Vlozeny text obsahuje medzeru, ktora nie je obycajna (napriklad " +
                  "nedelitelnu); vyrok ju neprijme.",
    pngFailed: "Obrazok PNG sa v tomto prehliadaci nepodarilo nakreslit.",
    pngTooLarge: (scale) => `PNG v mierke ${scaleName(scale)} je pre tento prehliadac ` +
                            "prilis velky.",
    pngLargest: (scale) => `Pouzit ${scaleName(scale)}`,
    linkCopied: "Odkaz na vyrok je skopirovany.",
    linkCopiedHere: "Odkaz na vyrok je skopirovany; stranka je otvorena zo suboru, takze " +
                    "odkaz funguje len v tomto pocitaci.",
    linkNotCopied: "Odkaz sa nepodarilo skopirovat; je v adrese stranky.",
    pictureCopied: "Obrazok stromu je skopirovany ako PNG.",
    pictureNotCopied: "Tento prehliadac nedovoli kopirovat obrazok; pouzite Export PNG.",
    printed: "Obrazok stromu",
  };

  const byId = (id) => document.getElementById(id);
  const field = byId("proposition");
  const hint = byId("hint");
  const refusal = byId("refusal");
  const echo = byId("echo");
  const reason = byId("reason");
  const notice = byId("notice");
  const formula = byId("formula");
  const picture = byId("picture");
  const stage = picture.parentElement;
  const placeholder = byId("placeholder");
  const lastValid = byId("last-valid");
  const wheelHint = byId("wheel-hint");
  const fileInput = byId("file");
  const pngScale = byId("png-scale");
  const pngNote = byId("png-note");
  const pngFit = byId("png-fit");
  const exportButton = byId("export");
  const exportMenu = byId("export-menu");

  // ---- The module ----

  let vorn = null;

  // The module's functions; a trap inside it (a bug, or memory it could not get) leaves that
  // instance unusable, so the page makes a new one and says so.
  function startModule() {
    return createVornModule().then((module) => {
      VornText.useModule(module);
      const count = module.ccall("vorn_format_count", "number", [], []);
      for (let i = 0; i < count; ++i) {
        const about = (name) => module.ccall(name, "string", ["number"], [i]);
        if (module.ccall("vorn_format_written", "number", ["number"], [i]) !== 0)
          DOCUMENTS[about("vorn_format_name")] =
            { extension: about("vorn_format_extension"), type: about("vorn_format_media_type") };
      }
      const validate = module.cwrap("vorn_set_proposition", "number", ["array"]);
      const text = (name) => module.cwrap(name, "string", []);
      const number = (name) => module.cwrap(name, "number", []);
      // A document's bytes as the module wrote them, up to its NUL; null for none.
      const bytesAt = (pointer) => pointer === 0 ? null
        : module.HEAPU8.slice(pointer, module.HEAPU8.indexOf(0, pointer));
      const nodeCount = number("vorn_node_count");
      const nodeFields = number("vorn_node_fields");
      const nodeTable = number("vorn_nodes");
      const nodeValues = number("vorn_node_values");
      vorn = {
        validate: (bytes) => validate(bytes) === 0,
        title: text("vorn_refusal_title"),
        reason: text("vorn_refusal_reason"),
        position: number("vorn_refusal_position"),
        cause: module.cwrap("vorn_refusal_cause", "string", ["number"]),
        formula: text("vorn_formula"),
        shownFormula: text("vorn_shown_formula"),
        header: text("vorn_header_text"),
        width: number("vorn_picture_width"),
        height: number("vorn_picture_height"),
        // "" when there was no memory for them: the items are never empty, they hold their
        // groups.
        windowSvg: module.cwrap("vorn_window_svg", "string",
                                ["number", "number", "number", "number"]),
        documentBytes: (format, background) => bytesAt(module.ccall(
          "vorn_document", "number", ["string", "string"], [format, background])),
        // The picture's nodes, in the order of the fields of vorn_web.cpp's NodeField.
        nodes() {
          const fields = nodeFields();
          const count = nodeCount();
          const table = module.HEAP32.subarray(nodeTable() / 4, nodeTable() / 4 + count * fields);
          const nodes = [];
          for (let i = 0; i < count; ++i) {
            const [kind, left, right, l, t, r, b, textFirst, textLast, first, last] =
              table.subarray(i * fields, (i + 1) * fields);
            nodes.push({ kind, left, right, parent: -1, box: [l, t, r, b],
                         text: [textFirst, textLast], formula: [first, last] });
          }
          nodes.forEach((node, index) => {
            for (const child of [node.left, node.right]) {
              if (child >= 0)
                nodes[child].parent = index;
            }
          });
          return nodes;
        },
        setDocument: module.cwrap("vorn_set_document", "number", ["number", "number"]),
        // The page's valuation of the picture's atoms (meaning.js).
        atomCount: number("vorn_atom_count"),
        atomName: module.cwrap("vorn_atom_name", "string", ["number"]),
        nodeAtom: module.cwrap("vorn_node_atom", "number", ["number"]),
        setValuation: module.cwrap("vorn_set_valuation", "number", ["string"]),
        valuationMarks: text("vorn_valuation_marks"),
        // Each node's value (TruthValue: 0 unknown, 1 false, 2 true), by index.
        nodeValues: () => module.HEAPU8.slice(nodeValues(), nodeValues() + nodeCount()),
      };
      applyDocumentChoice();
    });
  }

  function guarded(work) {
    try {
      return work();
    } catch (trap) {
      vorn = null;
      meaningView.restart();
      say(WORDS.restarted);
      startModule().then(() => show(currentText()), () => say(WORDS.noModule));
      return null;
    }
  }

  // ---- What the page shows ----

  let viewer = null;
  let pictureText = ""; // the text of the picture shown, the last valid one
  let nodes = [];      // the picture's, the last valid text's
  let valid = false;   // the text in the field is the picture's

  // Each input changes only what it changes: an element written with what it already shows
  // would be laid out again all the same.
  function setText(element, text) {
    if (element.textContent !== text)
      element.textContent = text;
  }

  function setHidden(element, hidden) {
    if (element.hidden !== hidden)
      element.hidden = hidden;
  }

  function say(message) {
    setText(notice, message);
  }

  function currentText() {
    return VornText.textFromField(field.value);
  }

  const pictureControls = Array.from(document.querySelectorAll(
    "[data-download]:not([data-download=vrn]):not([data-download^=table-]), " +
    "[data-copy=picture], #png-scale"));
  const viewControls = Array.from(document.querySelectorAll("[data-view]"));
  let documentsEnabled = null;

  function setDocumentsEnabled(enabled) {
    if (enabled === documentsEnabled)
      return;
    documentsEnabled = enabled;
    for (const control of pictureControls)
      control.disabled = !enabled;
  }

  function setViewEnabled(enabled) {
    for (const control of viewControls) {
      if (control.disabled === enabled)
        control.disabled = !enabled;
    }
  }

  function clearPicture() {
    if (viewer) {
      viewer.close();
      viewer = null;
    }
    nodes = [];
    nodeTree.clear();
    picture.classList.remove("dimmed");
    picture.removeAttribute("data-formula");
    picture.removeAttribute("data-last-formula");
    setHidden(placeholder, false);
    setHidden(lastValid, true);
    setHidden(pngNote, true);
    setDocumentsEnabled(false);
    setViewEnabled(false);
    meaningView.show("none");
  }

  // The proposition as vorn-render prints it under a refusal: the text, and a caret under the
  // character at the position (one column a character: the field's characters are shown in a
  // monospaced font).
  function showEcho(text, position) {
    const characters = Array.from(VornText.fieldFromText(text));
    const line = document.createElement("span");
    line.className = "echo-text";
    line.append(characters.slice(0, position - 1).join(""));
    if (position <= characters.length) {
      const mark = document.createElement("mark");
      mark.textContent = characters[position - 1];
      line.append(mark, characters.slice(position).join(""));
    }
    const caret = document.createElement("span");
    caret.className = "caret";
    caret.textContent = "^";
    echo.replaceChildren(line, "\n", " ".repeat(position - 1), caret);
    echo.hidden = false;
    echo.scrollLeft = caret.offsetLeft - echo.clientWidth / 2;
  }

  // The viewer's items; none while a new instance of the module starts. Without texts, only
  // the first of the SVG writer's two groups (the strokes, then the texts).
  function windowSvg(left, top, width, height, texts = true) {
    if (vorn === null)
      return "";
    const part = guarded(() => vorn.windowSvg(left, top, width, height));
    if (part === "")
      say(WORDS.noMemory);
    if (!part || texts)
      return part || "";
    return part.slice(0, part.indexOf("</g>") + "</g>".length);
  }

  // How wide the header's text is set, in the documents' font and size (the SVG writer's).
  const measuring = document.createElement("canvas").getContext("2d");
  function headerWidth(text) {
    if (!measuring)
      return 0;
    measuring.font = "12px 'DejaVu Sans', sans-serif";
    return measuring.measureText(text).width;
  }

  // What the viewer draws of the module's picture of text, and its nodes.
  function pictureSource(text) {
    nodes = vorn.nodes();
    return {
      width: vorn.width(), height: vorn.height(), title: text,
      description: vorn.shownFormula(), windowSvg, boxes: nodes.map((node) => node.box),
      headerWidth: headerWidth(vorn.header()),
    };
  }

  // The picture of the text just validated; fresh (a text from outside) places it anew, else
  // the window goes on as it was.
  function showPicture(text, parenthesised, fresh) {
    pictureText = text;
    const source = pictureSource(text);
    if (viewer)
      viewer.show(source, fresh);
    else
      viewer = VornViewer.create(picture, source, viewerEvents);
    nodeTree.set(nodes, parenthesised);
    meaningView.show("valid", text, fresh);
    picture.classList.remove("dimmed");
    picture.dataset.formula = parenthesised;
    picture.removeAttribute("data-last-formula");
    setHidden(placeholder, true);
    setHidden(lastValid, true);
    setDocumentsEnabled(true);
    setViewEnabled(true);
    offerPngScales();
  }

  // The last valid text's picture stays while the text is refused, dimmed and named as what it
  // is.
  function dimPicture() {
    if (!picture.classList.contains("dimmed")) {
      const last = picture.dataset.formula;
      picture.classList.add("dimmed");
      picture.dataset.lastFormula = last;
      picture.removeAttribute("data-formula");
      setText(lastValid.lastElementChild, last);
      setHidden(lastValid, false);
    }
    setDocumentsEnabled(false);
    offerPngScales();
    meaningView.show("dimmed", pictureText);
  }

  // The character at position (from 1) of text as a code point; 0 past its end.
  function characterAt(text, position) {
    const character = Array.from(text)[position - 1];
    return character === undefined ? 0 : character.codePointAt(0);
  }

  // The empty text: the hint; a refused one: the refusal, its echo and its reason; a valid one:
  // its formula and its picture.
  function show(text, fresh = false) {
    const result = text === "" || vorn === null ? null
      : guarded(() => vorn.validate(VornText.validationBytes(text)));
    const position = result === false ? vorn.position() : 0;
    valid = result === true;
    setHidden(hint, text !== "");
    setText(refusal, result === false ? `${vorn.title()}: ${vorn.reason()}` : "");
    setText(reason, result === false ? vorn.cause(characterAt(text, position)) : "");
    if (position > 0) {
      refusal.dataset.position = String(position);
      showEcho(text, position);
    } else {
      refusal.removeAttribute("data-position");
      setHidden(echo, true);
      echo.replaceChildren();
    }
    const parenthesised = valid ? vorn.formula() : "";
    if (formula.textContent !== parenthesised) {
      formula.textContent = parenthesised;
      marked = -1;
    }
    setHidden(formula.parentElement, !valid);
    if (valid)
      showPicture(text, parenthesised, fresh);
    else if (viewer && vorn !== null && vorn.width() > 0 && !fresh)
      dimPicture();
    else
      clearPicture();
    refreshHighlight();
  }

  // ---- A node shown in the picture and in the formula ----

  // The node that the pointer is over, that has the focus in the node tree, that the field's
  // caret stands in: the first of these that there is is marked in the picture and its
  // sub-formula in the formula line.
  let hovered = -1;
  let focusedNode = -1;
  let marked = -1;

  // The deepest node whose text holds the character after the caret; -1 at the text's end (as
  // it is while typing), and unless the field has the focus and its text is the picture's.
  function caretNode() {
    if (!valid || document.activeElement !== field || field.selectionStart === null)
      return -1;
    const at = Array.from(field.value.slice(0, field.selectionStart)).length;
    let found = -1;
    nodes.forEach((node, index) => {
      if (node.text[0] <= at && at <= node.text[1] &&
          (found < 0 || node.text[1] - node.text[0] < nodes[found].text[1] - nodes[found].text[0]))
        found = index;
    });
    return found;
  }

  function markFormula(index) {
    if (index === marked)
      return;
    marked = index;
    const text = formula.textContent;
    if (index < 0 || !valid) {
      formula.replaceChildren(text);
      return;
    }
    const [first, last] = nodes[index].formula;
    const part = document.createElement("mark");
    part.textContent = text.slice(first, last + 1);
    formula.replaceChildren(text.slice(0, first), part, text.slice(last + 1));
  }

  function refreshHighlight() {
    const index = focusedNode >= 0 ? focusedNode : hovered >= 0 ? hovered : caretNode();
    if (viewer)
      viewer.highlight(index >= 0 && index < nodes.length ? nodes[index].box : null,
                       focusedNode >= 0);
    if (index >= 0 && index < nodes.length)
      picture.dataset.highlight = String(index);
    else
      picture.removeAttribute("data-highlight");
    if (valid)
      markFormula(index);
  }

  let hintTimer = 0;
  const viewerEvents = {
    hover(index) {
      hovered = index;
      refreshHighlight();
      // A leaf is clicked to change its atom's value.
      picture.classList.toggle("over-atom", valid && index >= 0 && index < nodes.length &&
                               nodes[index].kind === ATOM_NODE);
    },
    // The wheel alone scrolls the page; the hint says how to zoom.
    plainWheel() {
      setHidden(wheelHint, false);
      clearTimeout(hintTimer);
      hintTimer = setTimeout(() => setHidden(wheelHint, true), HINT_TIME);
    },
    enter: () => nodeTree.enter(),
    // A click on a leaf changes its atom's value; one elsewhere does nothing.
    click: (index) => cycleLeaf(index),
  };

  function cycleLeaf(index) {
    if (valid && vorn && index >= 0)
      meaningView.cycle(guarded(() => vorn.nodeAtom(index)) || 0);
  }

  const nodeTree = VornNodes.create(byId("nodes"), {
    focus(index) {
      focusedNode = index;
      if (viewer)
        viewer.reveal(nodes[index].box);
      refreshHighlight();
    },
    leave: () => picture.focus(),
    activate: (index) => cycleLeaf(index),
  });

  // ---- What the proposition means: its values, its kind, the comparison, the truth table ----

  const meaningView = VornMeaning.create({
    picture: () => vorn,
    guarded,
    say,
    note: (message) => say([notice.textContent, message].filter(Boolean).join(" ")),
    download: (name, bytes, type) => download(name, bytes, type),
    baseName: () => baseName,
    // The address follows the values, and the picture is drawn again (it shows them once the
    // writers draw values).
    // The module draws the values in the picture, whose page the marks may widen: the viewer
    // takes the picture again, keeping its view. changed: the user's doing, which the address
    // follows.
    valuesChanged(changed) {
      if (viewer && pictureText !== null)
        viewer.show(pictureSource(pictureText));
      if (changed)
        typedAddressLater();
    },
    nodes: nodeTree,
    fieldBytes: (text) => VornText.validationBytes(text),
  });
  byId("nodes").addEventListener("focusout", (event) => {
    if (!byId("nodes").contains(event.relatedTarget)) {
      focusedNode = -1;
      refreshHighlight();
    }
  });

  document.addEventListener("selectionchange", () => {
    if (document.activeElement === field)
      refreshHighlight();
  });
  field.addEventListener("blur", refreshHighlight);

  // ---- The address and the history ----

  // Each history entry holds a committed proposition in its state: a valid one typed and
  // followed by Enter or by COMMIT_DELAY without typing, a valid one opened from a file, or one
  // opened from a link. While typing, the address shows the text typed and the entry keeps its
  // own; coming back to an entry shows its own text.
  let committed = "";
  let commitTimer = 0;
  let urlTimer = 0;
  let urlShownAt = 0;

  // The atoms' values of text: the page's while text is the tree shown, else those that the
  // entry kept for it.
  function valuesOf(text) {
    const values = meaningView.valuationText(text);
    if (values !== null)
      return values;
    const state = history.state;
    return state && state.proposition === text && typeof state.values === "string"
      ? state.values : "";
  }

  function addressOf(text) {
    return location.pathname + location.search +
           VornText.fragmentFromText(text, valuesOf(text));
  }

  // The browser may refuse history changes that come too fast; the page goes on without them.
  // The entry keeps its proposition and its values; its address shows shown.
  function changeHistory(push, text, shown = text) {
    try {
      const entry = { proposition: text, values: valuesOf(text) };
      if (push)
        history.pushState(entry, "", addressOf(shown));
      else
        history.replaceState(entry, "", addressOf(shown));
    } catch (tooFast) {
      return;
    }
  }

  function showTypedAddress() {
    clearTimeout(urlTimer);
    urlTimer = 0;
    urlShownAt = performance.now();
    changeHistory(false, committed, currentText());
  }

  function typedAddressLater() {
    if (urlTimer !== 0)
      return;
    const wait = Math.max(0, URL_INTERVAL - (performance.now() - urlShownAt));
    urlTimer = setTimeout(showTypedAddress, wait);
  }

  function stopTimers() {
    clearTimeout(commitTimer);
    clearTimeout(urlTimer);
    commitTimer = 0;
    urlTimer = 0;
  }

  // The text in the field becomes an entry of its own. A refused text is never committed: the
  // entry keeps its own, and the address shows what was typed.
  function commitText() {
    const text = currentText();
    stopTimers();
    if (!valid) {
      changeHistory(false, committed, text);
      return;
    }
    if (text === committed) {
      changeHistory(false, text);
      return;
    }
    changeHistory(false, committed);
    changeHistory(true, text);
    committed = text;
  }

  // A text from outside (a link, a history entry, a file) into the field and shown, its picture
  // placed anew; returns the text kept and whether a NUL or the limit cut it.
  function takeText(text) {
    const ended = VornText.endAtNul(text);
    const kept = VornText.limited(ended.text);
    field.value = VornText.fieldFromText(kept.text);
    lastValue = field.value;
    show(kept.text, true);
    return { text: kept.text, nul: ended.cut, cut: kept.cut };
  }

  // The proposition of the entry come to and its atoms' values: with own, its own (the state's)
  // where it has one, else the fragment's (none is the empty text); null for a fragment that is
  // not "#p=".
  function entryText(own) {
    const state = history.state;
    if (own && state && typeof state.proposition === "string")
      return { text: state.proposition,
               values: typeof state.values === "string" ? state.values : "" };
    return VornText.fromFragment(location.hash);
  }

  function takeAddress(own) {
    const entry = entryText(own);
    if (entry === null)
      return;
    const text = entry.text;
    stopTimers();
    const notes = [];
    if (text !== currentText()) {
      const taken = takeText(text);
      notes.push(taken.nul ? WORDS.linkNul : "", taken.cut ? WORDS.linkCut : "");
      committed = taken.text;
    } else {
      committed = text;
    }
    notes.push(meaningView.takeValues(currentText(), entry.values));
    say(notes.filter(Boolean).join(" "));
    changeHistory(false, committed);
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }

  // ---- Typing and pasting ----

  let lastValue = "";
  let pasted = ""; // what the page says of the paste that the next input inserts

  field.addEventListener("input", () => {
    const start = field.selectionStart;
    let value = VornText.fieldFromText(field.value);
    let caret = start + value.length - field.value.length;
    const fitted = VornText.fitEdit(lastValue, value);
    if (fitted) {
      value = fitted.value;
      caret = fitted.caret;
    }
    if (value !== field.value) {
      field.value = value;
      field.setSelectionRange(caret, caret);
    }
    lastValue = value;
    say([fitted ? WORDS.typedCut : "", pasted].filter(Boolean).join(" "));
    pasted = "";
    show(VornText.textFromField(value));
    typedAddressLater();
    clearTimeout(commitTimer);
    commitTimer = setTimeout(commitText, COMMIT_DELAY);
  });

  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      commitText();
    }
  });

  // A pasted text takes its first line, as a proposition file gives it: up to its first LF,
  // without a CR before it. What the field shows otherwise than pasted is said.
  field.addEventListener("paste", (event) => {
    const data = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    if (data === "")
      return;
    const lf = data.indexOf("\n");
    const line = lf < 0 ? data : data.slice(0, lf).replace(/\r$/, "");
    const moreLines = lf >= 0 && /[^\r\n]/.test(data.slice(lf + 1));
    const words = [moreLines ? WORDS.pastedLines : "",
                   CONTROLS.test(line) ? WORDS.pastedControls : "",
                   OTHER_BLANKS.test(line) ? WORDS.pastedBlanks : ""].filter(Boolean).join(" ");
    if (line === data && words === "")
      return;
    event.preventDefault();
    pasted = words;
    // As typed, so that undo takes it back, and as the field shows it: an insertion would turn
    // a CR into a space. The input event fits it to the limit and shows it.
    const shown = VornText.fieldFromText(line);
    if (!document.execCommand("insertText", false, shown)) {
      field.setRangeText(shown, field.selectionStart, field.selectionEnd, "end");
      field.dispatchEvent(new Event("input", { bubbles: true }));
    }
  });

  window.addEventListener("popstate", () => takeAddress(true));
  window.addEventListener("hashchange", () => takeAddress(true));

  // ---- Files ----

  let baseName = "Vorn";

  function download(name, bytes, type) {
    const address = URL.createObjectURL(new Blob(Array.isArray(bytes) ? bytes : [bytes],
                                                 { type }));
    const link = document.createElement("a");
    link.href = address;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 60000);
  }

  function openFile(file) {
    file.slice(0, FILE_START).arrayBuffer().then((buffer) => {
      const line = VornText.fileLine(new Uint8Array(buffer), file.size);
      if (line === null) {
        say(WORDS.fileUnreadable);
        return;
      }
      if (line.empty) {
        say(WORDS.fileEmpty);
        return;
      }
      baseName = file.name.replace(/\.[^.]*$/, "") || "Vorn";
      takeText(line.text);
      say([line.cut ? WORDS.fileCut : "", line.otherLines ? WORDS.fileOtherLines : ""]
        .filter(Boolean).join(" "));
      commitText();
      field.focus();
    }, () => say(WORDS.fileUnreadable));
  }

  fileInput.addEventListener("change", () => {
    if (fileInput.files.length > 0)
      openFile(fileInput.files[0]);
    fileInput.value = "";
  });
  byId("open").addEventListener("click", () => fileInput.click());

  document.addEventListener("dragover", (event) => {
    if (!event.dataTransfer.types.includes("Files"))
      return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", (event) => {
    if (event.relatedTarget === null)
      document.body.classList.remove("dropping");
  });
  document.addEventListener("drop", (event) => {
    document.body.classList.remove("dropping");
    if (event.dataTransfer.files.length === 0)
      return;
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });

  // ---- The page and the header of the pictures ----

  const documentPage = byId("document-page");
  const documentHeader = byId("document-header");

  // The module draws every picture (the one shown and the downloads) on the page and with the
  // header chosen, as vorn-render's --page and --no-header.
  function applyDocumentChoice() {
    if (vorn)
      guarded(() => vorn.setDocument(documentPage.value === "screen" ? 1 : 0,
                                     documentHeader.checked ? 1 : 0));
  }

  // The module has drawn the last valid text's picture anew: it takes the window's place, and
  // the text in the field is shown as ever (dimming that picture while it is refused).
  for (const control of [documentPage, documentHeader]) {
    control.addEventListener("change", () => {
      applyDocumentChoice();
      if (viewer && vorn && vorn.width() > 0)
        showPicture(pictureText, vorn.formula(), false);
      show(currentText());
    });
  }

  // ---- The export menu ----

  function background() {
    return document.querySelector("input[name=background]:checked").value;
  }

  function setMenuOpen(open) {
    setHidden(exportMenu, !open);
    exportButton.setAttribute("aria-expanded", String(open));
  }

  exportButton.addEventListener("click", () => setMenuOpen(exportMenu.hidden));
  exportMenu.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      setMenuOpen(false);
      exportButton.focus();
    }
  });
  document.addEventListener("pointerdown", (event) => {
    if (!exportMenu.hidden && !exportMenu.parentElement.contains(event.target))
      setMenuOpen(false);
  });

  // The largest scale at which the browser can draw the picture's canvas: a whole one up to the
  // largest offered, else below 1 in hundredths.
  function largestPngScale(width, height) {
    const most = Math.min(PNG_SCALES[PNG_SCALES.length - 1], CANVAS_SIDE / width,
                          CANVAS_SIDE / height, Math.sqrt(CANVAS_AREA / (width * height)));
    return most >= 1 ? Math.floor(most) : Math.floor(most * 100) / 100;
  }

  function pngFits(scale) {
    const width = Math.floor(vorn.width() * scale);
    const height = Math.floor(vorn.height() * scale);
    return width > 0 && height > 0 && width <= CANVAS_SIDE && height <= CANVAS_SIDE &&
           width * height <= CANVAS_AREA;
  }

  // The scales offered are always the same; one beyond the browser's canvas gets a note that
  // offers the largest that fits. A scale below 1 is offered once the note's button chose it.
  function offerPngScales() {
    if (!valid) {
      setHidden(pngNote, true);
      return;
    }
    const chosen = Number(pngScale.value) || 1;
    const wanted = PNG_SCALES.includes(chosen) || !pngFits(chosen) ? PNG_SCALES
      : [chosen, ...PNG_SCALES];
    if (Array.from(pngScale.options, (o) => Number(o.value)).join() !== wanted.join()) {
      pngScale.replaceChildren(...wanted.map((scale) =>
        new Option(scaleName(scale), String(scale), false, scale === chosen)));
      if (!wanted.includes(chosen))
        pngScale.value = "1";
    }
    const scale = Number(pngScale.value);
    const fits = pngFits(scale);
    const largest = largestPngScale(vorn.width(), vorn.height());
    document.querySelector("[data-download=png]").disabled = !fits;
    setHidden(pngNote, fits);
    if (!fits) {
      setText(pngNote.firstElementChild, WORDS.pngTooLarge(scale));
      setText(pngFit, WORDS.pngLargest(largest));
      pngFit.dataset.scale = String(largest);
    }
  }

  pngScale.addEventListener("change", offerPngScales);
  pngFit.addEventListener("click", () => {
    const scale = Number(pngFit.dataset.scale);
    if (!PNG_SCALES.includes(scale))
      pngScale.prepend(new Option(scaleName(scale), String(scale)));
    pngScale.value = String(scale);
    offerPngScales();
    document.querySelector("[data-download=png]").focus();
  });

  // The PNG of the picture at scale on background, drawn by the browser from its SVG; null
  // (said) when it cannot be.
  function drawPng(scale, paper) {
    const svg = guarded(() => vorn.documentBytes("svg", paper));
    if (!svg || !pngFits(scale)) {
      if (vorn)
        say(svg ? WORDS.pngTooLarge(scale) : WORDS.noMemory);
      return null;
    }
    const width = Math.floor(vorn.width() * scale);
    const height = Math.floor(vorn.height() * scale);
    // An SVG drawn as an image sees no font of the page: it carries the pictures' own, under
    // the name it asks for.
    const fontFace = byId("picture-font").textContent
      .replace(/font-family: "[^"]*"/, "font-family: \"DejaVu Sans\"");
    const text = new TextDecoder().decode(svg).replace(/(<svg[^>]*>)/,
      (opening) => `${opening}\n<style>${fontFace}</style>`);
    return new Promise((resolve, reject) => {
      const image = new Image();
      const address = URL.createObjectURL(new Blob([text], { type: DOCUMENTS.svg.type }));
      image.onload = () => {
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext("2d");
        if (context)
          context.drawImage(image, 0, 0, width, height);
        URL.revokeObjectURL(address);
        canvas.toBlob((blob) => (context && blob ? resolve(blob) : reject()), "image/png");
      };
      image.onerror = () => {
        URL.revokeObjectURL(address);
        reject();
      };
      image.src = address;
    });
  }

  // The picture's documents; the table's are meaning.js's.
  const pictureDownloads = "[data-download]:not([data-download^=table-])";
  for (const control of document.querySelectorAll(pictureDownloads)) {
    control.addEventListener("click", () => {
      const format = control.dataset.download;
      if (format === "vrn") {
        download(`${baseName}.vrn`, VornText.fileBytes(currentText()), "text/plain");
      } else if (format === "png") {
        const drawn = drawPng(Number(pngScale.value), background());
        if (drawn)
          drawn.then((blob) => download(`${baseName}.png`, blob, "image/png"),
                     () => say(WORDS.pngFailed));
      } else if (vorn) {
        const bytes = guarded(() => vorn.documentBytes(format, background()));
        if (bytes)
          download(baseName + DOCUMENTS[format].extension, bytes, DOCUMENTS[format].type);
        else if (vorn)
          say(WORDS.noMemory);
      }
    });
  }

  // ---- The clipboard ----

  // The link of the text in the field: from the file system it opens only on this computer.
  document.querySelector("[data-copy=link]").addEventListener("click", () => {
    const link = location.href.replace(/#.*$/, "") +
                 VornText.fragmentFromText(currentText(), valuesOf(currentText()));
    const copied = navigator.clipboard ? navigator.clipboard.writeText(link)
      : Promise.reject(new Error("no clipboard"));
    copied.then(() => say(location.protocol === "file:" ? WORDS.linkCopiedHere : WORDS.linkCopied),
                () => say(WORDS.linkNotCopied));
  });

  // The picture as a PNG on white paper, at 1:1 or the largest scale the canvas takes.
  document.querySelector("[data-copy=picture]").addEventListener("click", () => {
    if (!valid || !vorn)
      return;
    const drawn = drawPng(Math.min(1, largestPngScale(vorn.width(), vorn.height())), "white");
    if (!drawn)
      return;
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem !== "function") {
      say(WORDS.pictureNotCopied);
      return;
    }
    // The item is made at once, within the click, with the picture to come.
    navigator.clipboard.write([new ClipboardItem({ "image/png": drawn })])
      .then(() => say(WORDS.pictureCopied), () => say(WORDS.pictureNotCopied));
  });

  // ---- The view ----

  document.querySelector("[data-view=fit]").addEventListener("click", () => viewer && viewer.fit());
  document.querySelector("[data-view=actual]").addEventListener("click",
    () => viewer && viewer.actualSize());

  // ---- Printing: the whole tree, fitted to the paper by the style sheet ----

  let printed = null;
  window.addEventListener("beforeprint", () => {
    if (!viewer || vorn === null)
      return;
    printed = document.createElementNS(SVG, "svg");
    printed.setAttribute("class", "print-picture");
    printed.setAttribute("role", "img");
    printed.setAttribute("aria-label", WORDS.printed);
    printed.setAttribute("viewBox", `0 0 ${vorn.width()} ${vorn.height()}`);
    if (picture.classList.contains("dimmed"))
      printed.classList.add("dimmed");
    printed.innerHTML = windowSvg(0, 0, vorn.width(), vorn.height());
    stage.after(printed);
  });
  window.addEventListener("afterprint", () => {
    if (printed)
      printed.remove();
    printed = null;
  });

  // ---- Installable where served: a manifest and a service worker beside the page ----

  function offerInstall() {
    if (location.protocol !== "http:" && location.protocol !== "https:")
      return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if ("serviceWorker" in navigator)
      navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  // ---- Start ----

  say(WORDS.loading);
  clearPicture();
  pngScale.replaceChildren(...PNG_SCALES.map((scale) =>
    new Option(scaleName(scale), String(scale))));
  field.focus();
  offerInstall();
  // A page reloaded shows what its address shows, the text typed last; one come back to
  // through the history (and loaded again) its entry's own proposition.
  const arrival = performance.getEntriesByType("navigation")[0];
  startModule().then(() => {
    say("");
    committed = currentText();
    show(committed);
    if (location.hash !== "")
      takeAddress(arrival !== undefined && arrival.type === "back_forward");
    else
      changeHistory(false, committed, committed);
    // What the proposition means comes once its picture has been painted.
    meaningView.begin().catch(() => say(WORDS.noModule));
  }, () => say(WORDS.noModule));
})();
