// The truth table's window: a grid of any number of rows (the ARIA grid pattern) that holds in
// its DOM only the rows and columns in view and a margin round them, as the picture's viewer
// holds only what meets its window; its heading row stays at the top while the rows scroll.
"use strict";

const VornTable = (() => {
  const MARGIN_ROWS = 8;      // rows made beyond each edge of the view
  const MARGIN_PIXELS = 240;  // and columns as far as this beyond each side
  const CELL_PADDING = 10;    // pixels each side of a heading's text
  const LEAST_CELL = 34;      // the least width of a column, so that a mark has room
  const PAGE_OVERLAP = 1;     // rows that PageUp and PageDown keep in view

  // The first index of sorted whose value exceeds x.
  function after(sorted, x) {
    let low = 0;
    let high = sorted.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (sorted[middle] > x)
        high = middle;
      else
        low = middle + 1;
    }
    return low;
  }

  // events: { apply(marks) }: a row was clicked, or chosen by Enter or Space: the marks of its
  // atoms ('1' and '0', one a character, in the atoms' order).
  function create(element, events) {
    const head = document.createElement("div");
    head.className = "table-head";
    head.setAttribute("role", "rowgroup");
    const heading = document.createElement("div");
    heading.className = "table-row table-heading";
    heading.setAttribute("role", "row");
    head.append(heading);
    const body = document.createElement("div");
    body.className = "table-body";
    body.setAttribute("role", "rowgroup");
    element.replaceChildren(head, body);
    const measuring = document.createElement("canvas").getContext("2d");

    // { rows, headings, atoms, read(first, count) }: the rows shown, the shown columns' headings
    // (the atoms' first), and the marks of count rows from first (from 0), one a shown column,
    // row after row.
    let source = null;
    let offsets = [0];   // each column's left edge, and last the grid's width, in pixels
    let rowHeight = 1;
    let made = new Map(); // the rows in the DOM by their index (from 0)
    let range = null;     // { first, last, left, right }: the rows and columns made
    let active = -1;      // the row that the keys move, -1 before any
    let current = "";     // the marks of the atoms of the tree's valuation, "" unless whole

    // The columns that meet the pixels from left to right: [first, last], last < first for none.
    function columnsBetween(left, right) {
      const count = offsets.length - 1;
      const first = Math.max(0, after(offsets, left) - 1);
      const last = Math.min(count - 1, after(offsets, right) - 1);
      return [first, last];
    }

    function placeCell(cell, column) {
      cell.style.left = `${offsets[column]}px`;
      cell.style.width = `${offsets[column + 1] - offsets[column]}px`;
      if (column === source.atoms - 1 && column < source.headings.length - 1)
        cell.classList.add("last-atom");
      if (column === source.headings.length - 1)
        cell.classList.add("formula");
    }

    function makeHeading(left, right) {
      const cells = [];
      for (let c = left; c <= right; ++c) {
        const cell = document.createElement("span");
        cell.setAttribute("role", "columnheader");
        cell.setAttribute("aria-colindex", String(c + 1));
        cell.textContent = source.headings[c];
        placeCell(cell, c);
        cells.push(cell);
      }
      heading.replaceChildren(...cells);
    }

    function markRow(row, index) {
      const isCurrent = current !== "" && row.dataset.atoms === current;
      if (row.classList.contains("current") !== isCurrent) {
        row.classList.toggle("current", isCurrent);
        if (isCurrent)
          row.setAttribute("aria-selected", "true");
        else
          row.removeAttribute("aria-selected");
      }
      row.classList.toggle("active", index === active);
    }

    // Row index from marks, which hold its marks from at on.
    function makeRow(index, marks, at, left, right) {
      const row = document.createElement("div");
      row.className = "table-row";
      row.id = `table-row-${index + 1}`;
      row.setAttribute("role", "row");
      row.setAttribute("aria-rowindex", String(index + 1));
      row.style.top = `${index * rowHeight}px`;
      row.dataset.atoms = marks.slice(at, at + source.atoms);
      for (let c = left; c <= right; ++c) {
        const cell = document.createElement("span");
        cell.setAttribute("role", "gridcell");
        cell.setAttribute("aria-colindex", String(c + 1));
        cell.textContent = marks[at + c];
        placeCell(cell, c);
        row.append(cell);
      }
      markRow(row, index);
      return row;
    }

    // Makes the rows and columns in view and the margin round them, and takes away the others;
    // the rows already made stay as they are while the columns in view do.
    function update() {
      if (source === null)
        return;
      const count = source.headings.length;
      const top = element.scrollTop;
      const height = element.clientHeight;
      const first = Math.max(0, Math.floor(top / rowHeight) - 1 - MARGIN_ROWS);
      const last = Math.min(source.rows - 1, Math.ceil((top + height) / rowHeight) + MARGIN_ROWS);
      const [left, right] = columnsBetween(element.scrollLeft - MARGIN_PIXELS,
                                           element.scrollLeft + element.clientWidth +
                                           MARGIN_PIXELS);
      if (range && range.first === first && range.last === last && range.left === left &&
          range.right === right)
        return;
      if (!range || range.left !== left || range.right !== right) {
        makeHeading(left, right);
        body.replaceChildren();
        made = new Map();
      }
      for (const [index, row] of made) {
        if (index < first || index > last) {
          row.remove();
          made.delete(index);
        }
      }
      // The rows missing come in at most two runs, before and after those kept, each read from
      // the module at once and put in its place, so that the rows stay in their order.
      for (let k = first; k <= last;) {
        if (made.has(k)) {
          ++k;
          continue;
        }
        let end = k;
        while (end < last && !made.has(end + 1))
          ++end;
        const marks = source.read(k, end - k + 1);
        const run = document.createDocumentFragment();
        for (let r = k; r <= end; ++r) {
          const row = makeRow(r, marks, (r - k) * count, left, right);
          made.set(r, row);
          run.append(row);
        }
        body.insertBefore(run, made.get(end + 1) || null);
        k = end + 1;
      }
      range = { first, last, left, right };
    }

    // How wide each column is: its heading's text in the grid's own font, and the room beside
    // it. Each character is measured once and its widths added up: the headings of the largest
    // table hold some 130,000 characters, which the canvas would take a frame or two to measure
    // whole, and its kerning moves a heading by less than the room beside it.
    let font = "";
    let widths = null; // by UTF-16 code unit: the headings hold no character beyond them
    function textWidth(text) {
      let width = 0;
      for (let k = 0; k < text.length; ++k) {
        const code = text.charCodeAt(k);
        let w = widths[code];
        if (w < 0) {
          w = measuring ? measuring.measureText(text[k]).width : 8;
          widths[code] = w;
        }
        width += w;
      }
      return width;
    }

    // The row's height and the font are read from the page once, and again after the window
    // changed its size (which a change of the font's size comes with): reading them lays the
    // page out.
    let measured = false;
    function measure() {
      if (!measured) {
        measured = true;
        rowHeight = head.getBoundingClientRect().height || 1;
        const style = getComputedStyle(heading).font;
        if (style !== font || widths === null) {
          font = style;
          widths = new Float64Array(0x10000).fill(-1);
          if (measuring)
            measuring.font = font;
        }
      }
      offsets = [0];
      for (const text of source.headings) {
        offsets.push(offsets[offsets.length - 1] +
                     Math.max(LEAST_CELL, Math.ceil(textWidth(text)) + 2 * CELL_PADDING));
      }
    }

    // A new table in the window: each time the proposition or the options change.
    function show(next) {
      source = next;
      range = null;
      if (active >= source.rows)
        active = source.rows - 1;
      if (!measured) {
        // The heading's height is a row's: measured with a cell in it.
        const probe = document.createElement("span");
        probe.setAttribute("role", "columnheader");
        probe.textContent = source.headings[0] || "";
        heading.replaceChildren(probe);
      }
      measure();
      const width = `${offsets[offsets.length - 1]}px`;
      heading.style.width = width;
      body.style.width = width;
      body.style.height = `${source.rows * rowHeight}px`;
      element.setAttribute("aria-rowcount", String(source.rows));
      element.setAttribute("aria-colcount", String(source.headings.length));
      update();
      setActiveDescendant();
    }

    function setActiveDescendant() {
      if (active >= 0 && made.has(active))
        element.setAttribute("aria-activedescendant", `table-row-${active + 1}`);
      else
        element.removeAttribute("aria-activedescendant");
    }

    // The row that the keys move to, brought into view.
    function moveTo(index) {
      if (source === null || source.rows === 0)
        return;
      const previous = active;
      active = Math.max(0, Math.min(source.rows - 1, index));
      const top = active * rowHeight;
      // The rows' own part of the view, below the heading that covers its top.
      const headHeight = head.getBoundingClientRect().height;
      if (top < element.scrollTop)
        element.scrollTop = top;
      else if (top + rowHeight + headHeight > element.scrollTop + element.clientHeight)
        element.scrollTop = top + rowHeight + headHeight - element.clientHeight;
      update();
      for (const index2 of [previous, active]) {
        if (made.has(index2))
          markRow(made.get(index2), index2);
      }
      setActiveDescendant();
    }

    function apply(index) {
      if (!made.has(index))
        moveTo(index);
      const row = made.get(index);
      if (row)
        events.apply(row.dataset.atoms);
    }

    body.addEventListener("click", (event) => {
      const row = event.target.closest("[role=row]");
      if (!row || !body.contains(row))
        return;
      const index = Number(row.getAttribute("aria-rowindex")) - 1;
      moveTo(index);
      apply(index);
    });

    element.addEventListener("keydown", (event) => {
      if (source === null || event.altKey || event.ctrlKey || event.metaKey)
        return;
      const page = Math.max(1, Math.floor(element.clientHeight / rowHeight) - 1 - PAGE_OVERLAP);
      const from = active < 0 ? 0 : active;
      const moves = {
        ArrowDown: from + (active < 0 ? 0 : 1), ArrowUp: from - 1, PageDown: from + page,
        PageUp: from - page, Home: 0, End: source.rows - 1,
      };
      if (event.key in moves) {
        moveTo(moves[event.key]);
      } else if ((event.key === "Enter" || event.key === " ") && active >= 0) {
        apply(active);
      } else {
        return;
      }
      event.preventDefault();
    });

    element.addEventListener("scroll", update, { passive: true });
    const resized = new ResizeObserver(() => {
      measured = false;
      if (source !== null)
        show(source);
    });
    resized.observe(element);

    return {
      show,
      update,
      // The atoms' marks of the tree's valuation when every atom has a value, else "": its row
      // is marked as the current one.
      setCurrent(marks) {
        current = marks;
        for (const [index, row] of made)
          markRow(row, index);
      },
      clear() {
        source = null;
        range = null;
        made = new Map();
        active = -1;
        heading.replaceChildren();
        body.replaceChildren();
        body.style.height = "0px";
        element.setAttribute("aria-rowcount", "0");
        element.removeAttribute("aria-activedescendant");
      },
    };
  }

  return { create };
})();
