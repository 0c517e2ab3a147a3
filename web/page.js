// The page: the field checked on every input through the module, the refusal with its caret,
// the formula and the picture, the link's fragment and the history, and the files.
"use strict";

(() => {
  const COMMIT_DELAY = 1000;  // ms without typing after which the text becomes a history entry
  const URL_INTERVAL = 200;   // ms between two changes of the address while typing
  const FILE_START = 65536;   // bytes of an opened file read: its first line and what follows
  const PNG_SCALES = [1, 2, 3, 4];
  const CANVAS_SIDE = 32767;  // the browsers' largest canvas side and area
  const CANVAS_AREA = 268435456;
  // The formats the module writes, by name: a download's extension and media type (the module
  // gives them once it has started).
  const DOCUMENTS = {};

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
    pngFailed: "Obrazok PNG sa v tomto prehliadaci nepodarilo nakreslit.",
    noPng: "Obrazok je na PNG v tomto prehliadaci prilis velky.",
  };

  const field = document.getElementById("proposition");
  const hint = document.getElementById("hint");
  const refusal = document.getElementById("refusal");
  const echo = document.getElementById("echo");
  const notice = document.getElementById("notice");
  const formula = document.getElementById("formula");
  const picture = document.getElementById("picture");
  const fileInput = document.getElementById("file");
  const pngScale = document.getElementById("png-scale");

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
      // A document's bytes as the module wrote them, up to its NUL; null for none.
      const bytesAt = (pointer) => pointer === 0 ? null
        : module.HEAPU8.slice(pointer, module.HEAPU8.indexOf(0, pointer));
      vorn = {
        validate: (bytes) => validate(bytes) === 0,
        title: text("vorn_refusal_title"),
        reason: text("vorn_refusal_reason"),
        position: module.cwrap("vorn_refusal_position", "number", []),
        formula: text("vorn_formula"),
        shownFormula: text("vorn_shown_formula"),
        width: module.cwrap("vorn_picture_width", "number", []),
        height: module.cwrap("vorn_picture_height", "number", []),
        // "" when there was no memory for them: the items are never empty, they hold their
        // groups.
        windowSvg: module.cwrap("vorn_window_svg", "string",
                                ["number", "number", "number", "number"]),
        documentBytes: (format) =>
          bytesAt(module.ccall("vorn_document", "number", ["string"], [format])),
        setDocument: module.cwrap("vorn_set_document", "number", ["number", "number"]),
      };
      applyDocumentChoice();
    });
  }

  function guarded(work) {
    try {
      return work();
    } catch (trap) {
      vorn = null;
      say(WORDS.restarted);
      startModule().then(() => show(currentText()), () => say(WORDS.noModule));
      return null;
    }
  }

  // ---- What the page shows ----

  let viewer = null;
  let lastView = null; // where the window was when the text was last refused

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

  function clearPicture() {
    if (viewer) {
      lastView = viewer.view();
      viewer.close();
      viewer = null;
    }
    picture.removeAttribute("data-formula");
    setHidden(picture, true);
    setDocumentsEnabled(false);
  }

  const pictureControls = Array.from(document.querySelectorAll("[data-download], [data-view]"))
    .filter((control) => control.dataset.download !== "vrn");
  let documentsEnabled = null;

  function setDocumentsEnabled(enabled) {
    if (enabled === documentsEnabled)
      return;
    documentsEnabled = enabled;
    for (const control of pictureControls)
      control.disabled = !enabled;
    pngScale.disabled = !enabled;
  }

  // The text as vorn-render prints it under a refusal: the proposition, and a caret under the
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

  // The viewer's items; none while a new instance of the module starts.
  function windowSvg(left, top, width, height) {
    if (vorn === null)
      return "";
    const part = guarded(() => vorn.windowSvg(left, top, width, height));
    if (part === "")
      say(WORDS.noMemory);
    return part || "";
  }

  // The picture of the text just validated, in the window of the last one, which keeps its place
  // and scale while the text is typed, across refused texts too.
  function showPicture(text, parenthesised) {
    const source = {
      width: vorn.width(), height: vorn.height(), title: text,
      description: vorn.shownFormula(), windowSvg,
    };
    setHidden(picture, false);
    if (viewer)
      viewer.show(source);
    else
      viewer = VornViewer.create(picture, source, lastView);
    picture.dataset.formula = parenthesised;
    setDocumentsEnabled(true);
    offerPngScales(source.width, source.height);
  }

  // The empty text: the hint; a refused one: the refusal and its echo; a valid one: its formula
  // and its picture.
  function show(text) {
    const valid = text === "" || vorn === null ? null
      : guarded(() => vorn.validate(VornText.validationBytes(text)));
    const position = valid === false ? vorn.position() : 0;
    setHidden(hint, text !== "");
    setText(refusal, valid === false ? `${vorn.title()}: ${vorn.reason()}` : "");
    if (position > 0) {
      refusal.dataset.position = String(position);
      showEcho(text, position);
    } else {
      refusal.removeAttribute("data-position");
      setHidden(echo, true);
      echo.replaceChildren();
    }
    const parenthesised = valid ? vorn.formula() : "";
    setText(formula, parenthesised);
    setHidden(formula.parentElement, !valid);
    if (valid)
      showPicture(text, parenthesised);
    else
      clearPicture();
  }

  // ---- The address and the history ----

  // Each history entry holds a committed proposition: one typed and followed by Enter or by
  // COMMIT_DELAY without typing, opened from a file or from a link. While typing, the address
  // shows the text typed; a commit puts the entry's own text back before it pushes the new one.
  let committed = "";
  let commitTimer = 0;
  let urlTimer = 0;
  let urlShownAt = 0;

  function addressOf(text) {
    return location.pathname + location.search + VornText.fragmentFromText(text);
  }

  // The browser may refuse history changes that come too fast; the page goes on without them.
  function changeHistory(push, text) {
    try {
      if (push)
        history.pushState(null, "", addressOf(text));
      else
        history.replaceState(null, "", addressOf(text));
    } catch (refused) {
      return;
    }
  }

  function showTypedAddress() {
    clearTimeout(urlTimer);
    urlTimer = 0;
    urlShownAt = performance.now();
    changeHistory(false, currentText());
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

  function commitText(text) {
    stopTimers();
    if (text === committed) {
      changeHistory(false, text);
      return;
    }
    changeHistory(false, committed);
    changeHistory(true, text);
    committed = text;
  }

  // A text from outside (a link, a history entry, a file) into the field and shown, its picture
  // from the top left corner at 1:1; returns the text kept and whether a NUL or the limit cut it.
  function takeText(text) {
    clearPicture();
    lastView = null;
    const ended = VornText.endAtNul(text);
    const kept = VornText.limited(ended.text);
    field.value = VornText.fieldFromText(kept.text);
    lastValue = field.value;
    show(kept.text);
    return { text: kept.text, nul: ended.cut, cut: kept.cut };
  }

  // The text of the address's fragment (none is the empty text) becomes the current entry's.
  function takeAddress() {
    const text = VornText.textFromFragment(location.hash);
    if (text === null)
      return;
    stopTimers();
    if (text === currentText()) {
      committed = text;
      return;
    }
    const taken = takeText(text);
    say([taken.nul ? WORDS.linkNul : "", taken.cut ? WORDS.linkCut : ""]
      .filter(Boolean).join(" "));
    committed = taken.text;
    if (taken.text !== text)
      changeHistory(false, taken.text);
  }

  // ---- Typing ----

  let lastValue = "";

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
    say(fitted ? WORDS.typedCut : "");
    show(VornText.textFromField(value));
    typedAddressLater();
    clearTimeout(commitTimer);
    commitTimer = setTimeout(() => commitText(currentText()), COMMIT_DELAY);
  });

  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      commitText(currentText());
    }
  });

  window.addEventListener("popstate", takeAddress);
  window.addEventListener("hashchange", takeAddress);

  // ---- Files ----

  let baseName = "Vorn";

  function download(name, bytes, type) {
    const address = URL.createObjectURL(new Blob([bytes], { type }));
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
      const taken = takeText(line.text);
      say([line.cut ? WORDS.fileCut : "", line.otherLines ? WORDS.fileOtherLines : ""]
        .filter(Boolean).join(" "));
      commitText(taken.text);
      field.focus();
    }, () => say(WORDS.fileUnreadable));
  }

  fileInput.addEventListener("change", () => {
    if (fileInput.files.length > 0)
      openFile(fileInput.files[0]);
    fileInput.value = "";
  });
  document.getElementById("open").addEventListener("click", () => fileInput.click());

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

  const documentPage = document.getElementById("document-page");
  const documentHeader = document.getElementById("document-header");

  // The module draws every picture (the one shown and the downloads) on the page and with the
  // header chosen, as vorn-render's --page and --no-header.
  function applyDocumentChoice() {
    if (vorn)
      guarded(() => vorn.setDocument(documentPage.value === "screen" ? 1 : 0,
                                     documentHeader.checked ? 1 : 0));
  }

  for (const control of [documentPage, documentHeader]) {
    control.addEventListener("change", () => {
      applyDocumentChoice();
      show(currentText());
    });
  }

  // ---- Downloads ----

  // The scales whose canvas the browser can draw; the one chosen stays while it is offered.
  function offerPngScales(width, height) {
    const fitting = PNG_SCALES.filter((scale) => width * scale <= CANVAS_SIDE &&
      height * scale <= CANVAS_SIDE && width * height * scale * scale <= CANVAS_AREA);
    const offered = Array.from(pngScale.options, (option) => Number(option.value));
    if (offered.join() !== fitting.join()) {
      const chosen = Number(pngScale.value);
      pngScale.replaceChildren(...fitting.map((scale) =>
        new Option(`${scale} x`, String(scale), false, scale === chosen)));
    }
    const png = document.querySelector('[data-download="png"]');
    png.title = fitting.length > 0 ? "" : WORDS.noPng;
    png.disabled = fitting.length === 0;
    pngScale.disabled = fitting.length === 0;
  }

  function downloadPng() {
    const scale = Number(pngScale.value);
    const svg = guarded(() => vorn.documentBytes("svg"));
    if (!svg || !scale) {
      if (vorn)
        say(svg ? WORDS.noPng : WORDS.noMemory);
      return;
    }
    const width = vorn.width() * scale;
    const height = vorn.height() * scale;
    const image = new Image();
    // An SVG drawn as an image sees no font of the page: it carries the pictures' own, under
    // the name it asks for.
    const fontFace = document.getElementById("picture-font").textContent
      .replace(/font-family: "[^"]*"/, "font-family: \"DejaVu Sans\"");
    const text = new TextDecoder().decode(svg).replace(/(<svg[^>]*>)/,
      (opening) => `${opening}\n<style>${fontFace}</style>`);
    const address = URL.createObjectURL(new Blob([text], { type: DOCUMENTS.svg.type }));
    image.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext("2d");
      if (context)
        context.drawImage(image, 0, 0, width, height);
      URL.revokeObjectURL(address);
      canvas.toBlob((blob) => {
        if (!context || !blob)
          say(WORDS.pngFailed);
        else
          download(`${baseName}.png`, blob, "image/png");
      }, "image/png");
    };
    image.onerror = () => {
      URL.revokeObjectURL(address);
      say(WORDS.pngFailed);
    };
    image.src = address;
  }

  for (const control of document.querySelectorAll("[data-download]")) {
    control.addEventListener("click", () => {
      const format = control.dataset.download;
      if (format === "vrn") {
        download(`${baseName}.vrn`, VornText.fileBytes(currentText()), "text/plain");
      } else if (format === "png") {
        downloadPng();
      } else if (vorn) {
        const bytes = guarded(() => vorn.documentBytes(format));
        if (bytes)
          download(baseName + DOCUMENTS[format].extension, bytes, DOCUMENTS[format].type);
        else if (vorn)
          say(WORDS.noMemory);
      }
    });
  }

  document.querySelector('[data-view="fit"]').addEventListener("click", () => viewer && viewer.fit());
  document.querySelector('[data-view="actual"]').addEventListener("click",
    () => viewer && viewer.actualSize());

  // ---- Start ----

  say(WORDS.loading);
  clearPicture();
  startModule().then(() => {
    say("");
    committed = currentText();
    show(committed);
    if (location.hash !== "")
      takeAddress();
  }, () => say(WORDS.noModule));
})();
