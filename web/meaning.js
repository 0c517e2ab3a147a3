// What the picture's proposition means, on the page: the atoms as switches beside the tree and
// every node's value, the kind under the formula with its first rows, the comparison with a
// second proposition, and the truth table with its downloads. The picture's module holds the
// valuation; the second module (the kind, the comparison, the table, the link's valuation and
// these parts' words) is made after the first picture has been shown, so that it never delays
// it.
"use strict";

const VornMeaning = (() => {
  const TABLE_TYPES = {
    txt: "text/plain", csv: "text/csv", md: "text/markdown", tex: "application/x-tex",
    json: "application/json",
  };
  const TABLE_FORMAT_NAMES = { txt: "TXT", csv: "CSV", md: "Markdown", tex: "LaTeX", json: "JSON" };
  // The kinds (PropositionKind's order) as the table's JSON names them.
  const KIND_NAMES = ["tautology", "contradiction", "neither"];
  const MARKS = ["?", "0", "1"];                      // a TruthValue's mark
  const NEXT_MARK = { "?": "1", "1": "0", "0": "?" }; // a click's cycle, as on the desktop
  const LIMIT_WORDS = { 1: "limitAtoms", 2: "limitColumns", 3: "limitHeadings" }; // TableLimitKind
  const IGNORED_NAMED = 5;   // the ignored values of a link that the module names
  const VALUES_LIMIT = 4096; // characters of a link's values read (128 atoms of 15 characters
                             // take some 2,300); the rest is ignored

  const byId = (id) => document.getElementById(id);

  // parts: { picture() (the picture's module, page.js's, or null), guarded(work) (runs work on
  // the picture's module, which the page starts again after a trap), say(message) and
  // note(message) (the notice, said anew or added to), download(name, bytes, type),
  // baseName(), valuesChanged(changed) (the valuation changed: the picture follows it, and the
  // address too when changed, the user's doing), nodes (the tree of nodes), fieldBytes(text) (the bytes that validation reads) }.
  function create(parts) {
    const meaningLine = byId("meaning");
    const kindText = byId("kind");
    const witnesses = Array.from(document.querySelectorAll("[data-witness]"));
    const valuesPart = byId("values");
    const atomSwitches = byId("atoms");
    const formulaValue = byId("formula-value");
    const comparing = byId("comparing");
    const compareField = byId("compare");
    const comparison = byId("comparison");
    const tablePart = byId("truth-table");
    const grid = byId("table");
    const tableNote = byId("table-note");
    const tableOptions = { order: byId("table-order"), columns: byId("table-columns"),
                           rows: byId("table-rows") };
    const tableDownloads = Array.from(document.querySelectorAll("[data-download^=table-]"));
    const sections = [valuesPart, comparing, tablePart];

    let words = null;       // by name, from the second module once it has started
    let shown = "none";     // "valid", "dimmed" (the last valid tree, while the text is refused)
                            // or "none"
    let wanted = null;      // { text, fresh } of a picture shown whose atoms are still to come
    let pictureText = null; // the text of the picture whose atoms are shown
    let atoms = [];         // its atoms' names as first written
    let marks = "";         // the valuation's marks, one an atom
    let linkValues = null;  // { text, values } of a link, to be given to text's atoms
    let clicks = [];        // the atoms clicked before the atoms were there
    let meaning = null;     // the second module's functions while it works
    let starting = null;    // the promise of it while it is made
    let meaningText = null; // the text it was handed last
    let pending = false;    // a refresh is to come
    let begun = false;      // the first picture has been painted: the second module may come
    let tableAtoms = 0;     // the atoms of the table shown

    // A word with its values filled in; "" before the second module has given the words.
    function word(name, ...values) {
      if (words === null)
        return "";
      if (!(name in words))
        throw new Error(`the page has no word ${name}`);
      let k = 0;
      return words[name].replace(/%[sd]/g, () => String(values[k++]));
    }

    function setText(element, text) {
      if (element.textContent !== text)
        element.textContent = text;
    }

    // ---- The second module ----

    // Its script is in the page as data, compressed, until it is first needed: unpacked, it
    // defines createVornMeaning.
    function runMeaningScript() {
      if (typeof createVornMeaning === "function")
        return Promise.resolve();
      const packedScript = byId("meaning-module").textContent.replace(/\s/g, "");
      return fetch(`data:application/gzip;base64,${packedScript}`)
        .then((response) => new Response(response.body.pipeThrough(
          new DecompressionStream("gzip"))).text())
        .then((code) => {
          const script = document.createElement("script");
          script.textContent = code;
          document.head.append(script);
        });
    }

    // A trap in the module (a bug, or memory it could not get) leaves that instance unusable,
    // and the next need makes a new one.
    function startMeaning() {
      if (starting)
        return starting;
      starting = runMeaningScript().then(() => createVornMeaning()).then((module) => {
        const text = (name, args = []) => module.cwrap(name, "string", args);
        const number = (name, args = []) => module.cwrap(name, "number", args);
        const writeDocument = number("vorn_table_document", ["string"]);
        meaning = {
          words: () => JSON.parse(text("vorn_page_words")()),
          setProposition: number("vorn_meaning_set_proposition", ["array"]),
          valuationText: text("vorn_valuation_text", ["string"]),
          readValuation: text("vorn_read_valuation", ["string"]),
          ignoredCount: number("vorn_ignored_count"),
          ignoredValues: text("vorn_ignored_values"),
          classify: number("vorn_classify"),
          kindWord: text("vorn_kind_word", ["number"]),
          witness: text("vorn_witness", ["number", "number"]),
          compare: number("vorn_compare", ["array"]),
          follows: number("vorn_comparison_follows"),
          difference: text("vorn_difference", ["number"]),
          differenceValue: number("vorn_difference_value", ["number"]),
          refusal: text("vorn_compared_refusal"),
          refusalPosition: number("vorn_compared_refusal_position"),
          refusalCause: text("vorn_compared_refusal_cause", ["number"]),
          tableAtomLimit: number("vorn_table_atom_limit"),
          setTable: number("vorn_set_table", ["string", "string", "string"]),
          headings: () => text("vorn_table_headings")().split("\n").slice(0, -1),
          rows: text("vorn_table_rows", ["number", "number"]),
          counts: text("vorn_table_counts"),
          limit: number("vorn_table_limit", ["string"]),
          limitCount: number("vorn_table_limit_count"),
          limitMost: number("vorn_table_limit_most"),
          // The document's pieces, as the module gives them.
          document(format) {
            module.tableBytes = [];
            const status = writeDocument(format);
            const pieces = module.tableBytes;
            module.tableBytes = [];
            return status === 0 ? pieces : null;
          },
        };
        // The second field takes a proposition's length, which the picture's module gives.
        compareField.maxLength = VornText.limit();
        meaningText = null;
        starting = null;
      }, (failure) => {
        starting = null;
        throw failure;
      });
      return starting;
    }

    // Runs work with the second module, handed the picture's text first; null when the module
    // is not there (it is made for the next refresh) or trapped (a new one is made).
    function withMeaning(work) {
      if (meaning === null) {
        schedule();
        return null;
      }
      try {
        if (meaningText !== pictureText && pictureText !== null) {
          meaning.setProposition(parts.fieldBytes(pictureText));
          meaningText = pictureText;
        }
        return work(meaning);
      } catch (trap) {
        meaning = null;
        meaningText = null;
        parts.say(word("noMeaningMemory"));
        schedule();
        return null;
      }
    }

    // ---- The valuation ----

    function valueWord(mark) {
      return mark === "?" ? word("unknownValue") : mark;
    }

    function makeSwitches() {
      const buttons = atoms.map((name, index) => {
        const button = document.createElement("button");
        button.type = "button";
        button.dataset.atom = String(index + 1);
        button.dataset.name = name;
        return button;
      });
      atomSwitches.replaceChildren(...buttons);
    }

    // The switches, the proposition's value and every node's, as the picture's module has them.
    function showValues(value) {
      const vorn = parts.picture();
      Array.from(atomSwitches.children).forEach((button, index) => {
        const mark = marks[index] || "?";
        if (button.dataset.value === mark)
          return;
        button.dataset.value = mark;
        button.textContent = `${button.dataset.name} = ${mark}`;
        button.setAttribute("aria-label", word("atomValue", button.dataset.name, valueWord(mark)));
      });
      const mark = MARKS[value] || "?";
      formulaValue.dataset.value = mark;
      setText(formulaValue, word("formulaValue", mark));
      if (vorn) {
        const said = MARKS.map((m) => m === "?" ? "" : word("nodeValue", m));
        parts.nodes.setValues(Array.from(vorn.nodeValues(), (v) => said[v]));
      }
      table.setCurrent(tableAtoms === atoms.length && !marks.includes("?") ? marks : "");
    }

    // The valuation from marks, one an atom ('1', '0', '?'); changed says that it is the user's
    // doing (or a link's), which the address and the picture follow.
    function setMarks(next, changed = true) {
      const vorn = parts.picture();
      if (!vorn || pictureText === null)
        return;
      const value = parts.guarded(() => vorn.setValuation(next));
      if (value === null || value < 0)
        return;
      marks = vorn.valuationMarks();
      showValues(value);
      parts.valuesChanged(changed);
    }

    // A link's values for the atoms shown: the note of the entries it ignored, or "".
    function giveLinkValues(values) {
      const read = withMeaning((m) => {
        const valuation = m.readValuation(values.slice(0, VALUES_LIMIT));
        return { valuation, ignored: m.ignoredCount(), named: m.ignoredValues() };
      });
      if (read === null)
        return "";
      setMarks(read.valuation);
      if (read.ignored === 0)
        return "";
      const more = read.ignored - IGNORED_NAMED;
      return word("linkValuesIgnored", more > 0 ? word("moreValues", read.named, more)
        : read.named);
    }

    function newPicture(text, fresh) {
      const vorn = parts.picture();
      const names = vorn && parts.guarded(() => {
        const list = [];
        for (let n = 1; n <= vorn.atomCount(); ++n)
          list.push(vorn.atomName(n));
        return list;
      });
      if (!names)
        return;
      const before = new Map(atoms.map((name, index) => [name.toLowerCase(), marks[index]]));
      pictureText = text;
      atoms = names;
      marks = "";
      makeSwitches();
      // An edit keeps the values of the atoms that the new text keeps; a text from outside (a
      // link, a file, the history) starts with its own or none.
      const carried = fresh ? "" : atoms.map((name) => before.get(name.toLowerCase()) || "?")
        .join("");
      setMarks(carried, carried.replace(/\?/g, "") !== "");
      if (linkValues !== null && linkValues.text === text) {
        const note = giveLinkValues(linkValues.values);
        if (note)
          parts.note(note);
      }
      linkValues = null;
      for (const atom of clicks)
        cycle(atom);
      clicks = [];
      schedule();
    }

    // The atoms of the picture shown last, made now if they are still to come and the words
    // are there.
    function ensurePicture() {
      if (wanted === null || words === null || meaning === null)
        return;
      const next = wanted;
      wanted = null;
      newPicture(next.text, next.fresh);
    }

    function cycle(atom) {
      ensurePicture();
      if (shown !== "valid")
        return;
      if (wanted !== null) {
        clicks.push(atom);
        return;
      }
      if (atom < 1 || atom > atoms.length)
        return;
      const current = marks[atom - 1] || "?";
      setMarks(marks.slice(0, atom - 1) + NEXT_MARK[current] + marks.slice(atom));
    }

    atomSwitches.addEventListener("click", (event) => {
      const button = event.target.closest("[data-atom]");
      if (button)
        cycle(Number(button.dataset.atom));
    });
    byId("values-clear").addEventListener("click", () => setMarks(""));

    // ---- The kind ----

    function showKind() {
      const kind = withMeaning((m) => m.classify());
      if (kind === null)
        return;
      for (const button of witnesses)
        button.parentElement.hidden = true;
      if (kind < 0) {
        setText(kindText, word("noMeaningMemory"));
        meaningLine.removeAttribute("data-kind");
      } else {
        setText(kindText, word("kind", meaning.kindWord(kind)));
        meaningLine.dataset.kind = KIND_NAMES[kind];
        for (const button of witnesses) {
          const value = Number(button.dataset.witness);
          const valuation = meaning.witness(value, 0);
          button.parentElement.hidden = valuation === "";
          setText(button, valuation);
          button.dataset.valuation = valuation;
          button.dataset.marks = meaning.witness(value, 1);
          button.title = word("applyValuation", valuation);
          button.setAttribute("aria-label", button.title);
        }
      }
      meaningLine.dataset.formula = parts.picture().formula();
    }

    for (const button of witnesses)
      button.addEventListener("click", () => setMarks(button.dataset.marks));

    // ---- The comparison ----

    function valuationButton(valuation, valuationMarks) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.difference = "";
      button.dataset.valuation = valuation;
      button.dataset.marks = valuationMarks;
      button.textContent = valuation;
      button.title = word("applyValuation", valuation);
      button.setAttribute("aria-label", button.title);
      return button;
    }

    function showComparison() {
      // No more than validation reads: a longer text is refused at the character after the
      // longest proposition's.
      const other = Array.from(VornText.textFromField(compareField.value))
        .slice(0, VornText.limit() + 1).join("");
      if (other === "") {
        comparison.removeAttribute("data-position");
        comparison.dataset.answer = "";
        comparison.replaceChildren(Object.assign(document.createElement("p"),
          { className: "help-line", textContent: word("compareHint") }));
        comparison.dataset.formula = parts.picture().formula();
        return;
      }
      const answer = withMeaning((m) => m.compare(parts.fieldBytes(other)));
      if (answer === null)
        return;
      const lines = [];
      const line = (...content) => {
        const p = document.createElement("p");
        p.append(...content);
        lines.push(p);
        return p;
      };
      comparison.removeAttribute("data-position");
      if (answer === 2) {
        comparison.dataset.answer = "refused";
        const position = meaning.refusalPosition();
        const character = Array.from(other)[position - 1];
        const cause = meaning.refusalCause(character === undefined ? 0
          : character.codePointAt(0));
        if (position > 0)
          comparison.dataset.position = String(position);
        line(word("compareRefused", meaning.refusal()) + (cause ? ` ${cause}` : ""))
          .className = "refusal-line";
      } else if (answer === 0) {
        comparison.dataset.answer = "equivalent";
        line(word("equivalent"));
      } else if (answer === 1) {
        comparison.dataset.answer = "different";
        const valuation = meaning.difference(0);
        line(word("different"), " ", valuationButton(valuation, meaning.difference(1)),
             word("differentValues", MARKS[meaning.differenceValue(0)],
                  MARKS[meaning.differenceValue(1)]));
        const follows = meaning.follows();
        line(word(follows === 1 ? "firstFollows" : follows === 2 ? "otherFollows"
          : "noneFollows"));
      } else {
        comparison.dataset.answer = "";
        line(word("noMeaningMemory"));
      }
      comparison.replaceChildren(...lines);
      comparison.dataset.formula = parts.picture().formula();
    }

    comparison.addEventListener("click", (event) => {
      const button = event.target.closest("[data-difference]");
      if (button)
        setMarks(button.dataset.marks);
    });
    compareField.addEventListener("input", () => {
      if (shown !== "none")
        schedule();
    });

    // ---- The truth table ----

    const table = VornTable.create(grid, { apply: (rowMarks) => setMarks(rowMarks) });

    // Each download's button, enabled unless the table is beyond its format's limits, which the
    // notes returned say.
    function offerDownloads(enabled) {
      const notes = [];
      for (const button of tableDownloads) {
        const format = button.dataset.download.slice("table-".length);
        const limit = enabled ? withMeaning((m) => m.limit(format)) || 0 : 0;
        if (limit !== 0)
          notes.push(word(LIMIT_WORDS[limit], TABLE_FORMAT_NAMES[format], meaning.limitMost(),
                          meaning.limitCount()));
        button.disabled = !enabled || limit !== 0;
      }
      return notes;
    }

    // The formats' limits are found after the table is shown: a LaTeX table's counts its
    // headings' characters, which for the largest tables takes some milliseconds.
    let offering = 0;
    function offerDownloadsLater(counts) {
      clearTimeout(offering);
      offering = setTimeout(() => {
        const formula = grid.dataset.formula;
        if (shown === "valid" && formula === parts.picture().formula())
          setText(tableNote, [counts].concat(offerDownloads(true)).join(" "));
      }, 0);
    }

    function showTable() {
      const rows = withMeaning((m) => m.setTable(tableOptions.order.value,
                                                 tableOptions.columns.value,
                                                 tableOptions.rows.value));
      if (rows === null)
        return;
      if (rows < 0) {
        table.clear();
        tableAtoms = 0;
        offerDownloads(false);
        setText(tableNote, rows === -1 ? word("tableTooLarge", meaning.tableAtomLimit(),
                                              atoms.length)
          : word("tableNoMemory"));
      } else {
        const headings = meaning.headings();
        tableAtoms = atoms.length;
        table.show({ rows, headings, atoms: atoms.length,
                     read: (first, count) => withMeaning((m) => m.rows(first, count)) || "" });
        table.setCurrent(!marks.includes("?") ? marks : "");
        const counts = [`${meaning.counts()}.`].concat(rows === 0 ? [word("tableNoRows")] : [])
          .join(" ");
        setText(tableNote, counts);
        offerDownloadsLater(counts);
      }
      grid.dataset.formula = parts.picture().formula();
    }

    for (const select of Object.values(tableOptions)) {
      select.addEventListener("change", () => {
        if (shown !== "none")
          schedule();
      });
    }

    for (const button of tableDownloads) {
      button.addEventListener("click", () => {
        const format = button.dataset.download.slice("table-".length);
        const pieces = withMeaning((m) => m.document(format));
        if (pieces)
          parts.download(`${word("tableFileName", parts.baseName())}.${format}`,
                         pieces, TABLE_TYPES[format]);
        else
          parts.say(word("tableNoMemory"));
      });
    }

    // ---- Keeping it up to date ----

    // The atoms, the kind, the comparison and the table follow the picture once the frame that
    // shows it is painted, so that the picture never waits for them; while the text changes
    // quickly, only the last is worked out.
    function schedule() {
      if (!pending) {
        pending = true;
        requestAnimationFrame(() => setTimeout(refresh, 0));
      }
    }

    function refresh() {
      pending = false;
      if (!begun)
        return;
      if (meaning === null) {
        startMeaning().then(schedule, () => parts.say(word("noMeaningMemory")));
        return;
      }
      ensurePicture();
      if (shown === "none" || pictureText === null)
        return;
      showTable();
      showKind();
      showComparison();
    }

    function setDimmed(dimmed) {
      for (const section of sections) {
        section.classList.toggle("dimmed", dimmed);
        section.inert = dimmed;
      }
    }

    function showNone() {
      wanted = null;
      pictureText = null;
      atoms = [];
      marks = "";
      tableAtoms = 0;
      clicks = [];
      atomSwitches.replaceChildren();
      setText(formulaValue, "");
      table.clear();
      grid.removeAttribute("data-formula");
      offerDownloads(false);
      setText(tableNote, word("tableEmpty"));
      comparison.replaceChildren();
      comparison.dataset.answer = "";
      comparison.removeAttribute("data-formula");
    }

    return {
      // Makes the second module once the first picture has been painted, and then shows these
      // parts in their words; resolves once they are shown.
      begin() {
        return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)))
          .then(() => {
            begun = true;
            return startMeaning();
          })
          .then(() => {
            words = meaning.words();
            for (const element of document.querySelectorAll("[data-word]"))
              element.textContent = word(element.dataset.word);
            for (const section of sections)
              section.hidden = false;
            if (shown === "none")
              showNone();
            refresh();
          });
      },
      // What the picture shows: "valid", the text in the field, whose tree is shown; "dimmed",
      // the last valid tree, while the text is refused; "none". fresh: the text came from
      // outside (a link, a file, the history). The parts beside and under the tree stay where
      // they are, inert and dimmed but for a valid text, so that nothing on the page moves.
      show(state, text, fresh = false) {
        shown = state;
        meaningLine.hidden = state !== "valid";
        setDimmed(state !== "valid");
        if (state === "none") {
          showNone();
        } else if (state === "valid" && (text !== pictureText || fresh)) {
          wanted = { text, fresh };
          schedule();
        }
      },
      // The picture's module started anew: the valuation is handed back to it.
      restart() {
        if (pictureText !== null)
          wanted = { text: pictureText, fresh: false };
        pictureText = null;
      },
      cycle,
      // The values of a link (a=1,b=0) for the tree shown, whose text is text: the note of what
      // it ignored, or "" (said later, when the atoms are still to come).
      takeValues(text, values) {
        ensurePicture();
        if (values === "" || shown !== "valid")
          return "";
        if (wanted !== null || meaning === null) {
          linkValues = { text, values };
          return "";
        }
        return giveLinkValues(values);
      },
      // The valuation as the link writes it of text, the text shown (valid): "" for none; null
      // for any other text.
      valuationText(text) {
        ensurePicture();
        if (linkValues !== null && linkValues.text === text)
          return linkValues.values;
        if (shown !== "valid" || text !== (wanted !== null ? wanted.text : pictureText))
          return null;
        if (wanted !== null || !marks.replace(/\?/g, ""))
          return "";
        return withMeaning((m) => m.valuationText(marks)) || "";
      },
    };
  }

  return { create };
})();
