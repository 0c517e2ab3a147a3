// The picture's viewer: a window onto a picture of any size, panned and zoomed about the tree it
// holds, holding in its DOM only the items that meet the window and a margin, as the program
// draws only its window.
"use strict";

const VornViewer = (() => {
  const SVG = "http://www.w3.org/2000/svg";
  const MAX_SCALE = 8;
  const LEGIBLE_SCALE = 0.6; // a new tree is fitted down to this scale, its labels some 7 px high
  const KEY_STEP = 40;       // screen pixels an arrow key pans, four times that with Shift
  const ZOOM_STEP = 1.25;    // the factor of one key press
  const WHEEL_RATE = 0.002;  // zoom per wheel pixel: a notch of 100 px is about 1.22 x
  const LINE_PIXELS = 16;    // a wheel's line, when it counts in lines
  const MARGIN = 0.5;        // the fetched area reaches this many views beyond each side
  const REFETCH_AREA = 9;    // a fetched area this many times the view's is fetched again
  const REUSE_RATIO = 4;     // items are matched with the last ones unless this many times more
                             // or fewer
  const CONTENT_MARGIN = 20; // paper kept right of and below the last box and the header: the
                             // picture's own margin once the tree is wider or taller than its
                             // least size
  const HEADER_X = 10;       // where the header starts (picture/picture.h)
  const KEEP = 20;           // picture pixels of a box a pan leaves in the window at least
  const TEXT_LEAST_SCALE = 0.25; // below it the 12 px texts would be 3 px specks: neither asked
                                 // for nor drawn, so that the whole of a large tree is parsed,
                                 // laid out and painted within a frame
  const CLICK_SLOP = 4;      // screen pixels a press may move and still be a click, not a pan

  // An SVG attribute written with the value it holds lays its whole picture out again.
  function setAttribute(element, name, value) {
    if (element.getAttribute(name) !== value)
      element.setAttribute(name, value);
  }

  // An element's key among its siblings: a group's is its own attributes, whose children are
  // matched one by one; any other element's is its whole markup.
  function keyOf(element) {
    if (element.vornKey === undefined) {
      element.vornKey = element.localName === "g"
        ? Array.from(element.attributes, (a) => `${a.name}=${a.value}`).join(" ")
        : element.outerHTML;
    }
    return element.vornKey;
  }

  // Makes live's children those of fresh, in fresh's order, keeping every child of live that
  // has its twin in fresh: an element left in place is not laid out again, so a window that
  // differs little from the last costs little. Between two windows of very different sizes
  // (the whole tree and 1:1) few could be kept, and fresh's children simply take the place.
  function replaceItems(live, fresh) {
    const counts = [live.childElementCount, fresh.childElementCount];
    if (Math.min(...counts) * REUSE_RATIO < Math.max(...counts)) {
      live.replaceChildren(...fresh.children);
      return;
    }
    const old = new Map();
    for (const child of live.children) {
      const twins = old.get(keyOf(child));
      if (twins)
        twins.push(child);
      else
        old.set(keyOf(child), [child]);
    }
    const wanted = Array.from(fresh.children, (child) => {
      const twins = old.get(keyOf(child));
      if (!twins || twins.length === 0)
        return child;
      const kept = twins.shift();
      if (kept.localName === "g")
        replaceItems(kept, child);
      return kept;
    });
    for (const twins of old.values()) {
      for (const child of twins)
        child.remove();
    }
    let next = live.firstElementChild;
    for (const node of wanted) {
      if (node === next)
        next = next.nextElementSibling;
      else
        live.insertBefore(node, next);
    }
  }

  // What of a picture is worth seeing: from its top left corner to the end of its header and of
  // its last box, and a margin; the whole picture when its boxes are not given. The window
  // shows the paper up to there: a rule under the header that runs on past the tree to the
  // picture's least width would be cut by the window's edge.
  function contentOf(source) {
    if (!source.boxes || source.boxes.length === 0)
      return { left: 0, top: 0, right: source.width, bottom: source.height };
    let right = HEADER_X + (source.headerWidth || 0);
    let bottom = 0;
    for (const box of source.boxes) {
      right = Math.max(right, box[2] + 1);
      bottom = Math.max(bottom, box[3] + 1);
    }
    return { left: 0, top: 0, right: Math.min(source.width, Math.ceil(right) + CONTENT_MARGIN),
             bottom: Math.min(source.height, bottom + CONTENT_MARGIN) };
  }

  // source: { width, height, title, description, windowSvg(left, top, width, height, texts),
  // boxes, headerWidth }, in picture pixels; the string holds the SVG elements of the items
  // that meet that rectangle (with texts false, the texts may be left out), boxes (optional)
  // the nodes' boxes, [left, top, right, bottom] inclusive, the root first, and headerWidth
  // (optional) how far the header's text reaches. Read aloud, the picture is its title and its
  // description.
  // events: { hover(index), plainWheel(), enter(), click(index) }, each optional: the pointer
  // over a node's box (-1 off every box), a wheel turned without Ctrl (which scrolls the page),
  // Enter pressed on the picture, and a click (the left button, a pen or a finger, pressed and
  // let go without moving more than CLICK_SLOP) on a node's box (-1 off every box).
  function create(container, first, events = {}) {
    const svg = document.createElementNS(SVG, "svg");
    svg.setAttribute("class", "viewer");
    svg.setAttribute("role", "img");
    const title = document.createElementNS(SVG, "title");
    const description = document.createElementNS(SVG, "desc");
    title.id = `${container.id}-title`;
    description.id = `${container.id}-description`;
    svg.setAttribute("aria-labelledby", title.id);
    svg.setAttribute("aria-describedby", description.id);
    // The picture's own viewport cuts off what reaches past its edges (a header wider than the
    // picture), as the document's viewBox does.
    const paper = document.createElementNS(SVG, "svg");
    paper.setAttribute("overflow", "hidden");
    const items = document.createElementNS(SVG, "g");
    const parsed = document.createElementNS(SVG, "g"); // never in the page
    const marker = document.createElementNS(SVG, "rect");
    marker.setAttribute("class", "highlight");
    marker.setAttribute("visibility", "hidden");
    paper.append(items, marker);
    svg.append(title, description, paper);
    container.replaceChildren(svg);
    // Focusable, so that the keys reach it.
    container.tabIndex = 0;

    let source = first;
    let content = contentOf(first);
    // How a new picture is shown: "place" fits a larger tree to the window, down to a legible
    // scale, and centres a smaller one at 1:1; "whole" shows the whole tree; "user" keeps the
    // view the user made as far as the new picture lets it.
    let mode = "place";
    const view = { scale: 1, left: 0, top: 0 };
    let fetched = null; // { left, top, width, height, texts } whose items the DOM holds
    let drag = null;    // { id, x, y, start, button, panning } of the mouse or pen button that
                        // pans once it has moved more than CLICK_SLOP from where it was pressed
    let rightPressed = false;
    let pinch = null;   // { distance, x, y } of the two fingers that pan and zoom

    // The window's size, read when the viewer starts and whenever it changes: reading it on
    // every update would lay the page out once more.
    let windowSize = null;

    function measure() {
      windowSize = { width: container.clientWidth || 1, height: container.clientHeight || 1 };
    }

    function size() {
      return windowSize;
    }

    function fitScale() {
      const s = size();
      return Math.min(s.width / (content.right - content.left),
                      s.height / (content.bottom - content.top));
    }

    function minScale() {
      return Math.min(fitScale(), 1);
    }

    // Where along one axis the window starts: a tree narrower than the window stands in its
    // middle, moved by whole screen pixels so that its one-pixel strokes stay on the screen's
    // pixels; a wider one is kept inside the window.
    function along(start, low, high, shownExtent) {
      if (shownExtent >= high - low)
        return Math.round((low + high - shownExtent) / 2 * view.scale) / view.scale;
      return Math.min(high - shownExtent, Math.max(low, start));
    }

    function shown() {
      const s = size();
      return { left: view.left, top: view.top, width: s.width / view.scale,
               height: s.height / view.scale };
    }

    function meets(box, seen) {
      return box[0] < seen.left + seen.width && box[2] + 1 > seen.left &&
             box[1] < seen.top + seen.height && box[3] + 1 > seen.top;
    }

    // A window that meets no box (between the branches of a wide tree) is moved the least way
    // that brings the box nearest to its middle into it: no view is of empty paper alone.
    function nudge() {
      if (!source.boxes || source.boxes.length === 0)
        return;
      const seen = shown();
      if (source.boxes.some((box) => meets(box, seen)))
        return;
      const middleX = seen.left + seen.width / 2;
      const middleY = seen.top + seen.height / 2;
      let nearest = null;
      let best = Infinity;
      for (const box of source.boxes) {
        const d = Math.hypot((box[0] + box[2]) / 2 - middleX, (box[1] + box[3]) / 2 - middleY);
        if (d < best) {
          best = d;
          nearest = box;
        }
      }
      const into = (start, extent, low, high) =>
        low < start ? low : high + 1 > start + extent ? high + 1 - extent : start;
      view.left = into(seen.left, seen.width, nearest[0], nearest[2]);
      view.top = into(seen.top, seen.height, nearest[1], nearest[3]);
    }

    function clamp() {
      view.scale = Math.min(MAX_SCALE, Math.max(minScale(), view.scale));
      const seen = shown();
      view.left = along(view.left, content.left, content.right, seen.width);
      view.top = along(view.top, content.top, content.bottom, seen.height);
      nudge();
    }

    function covers(outer, inner) {
      return inner.left >= outer.left && inner.top >= outer.top &&
             inner.left + inner.width <= outer.left + outer.width &&
             inner.top + inner.height <= outer.top + outer.height;
    }

    // Rebuilds the items only when the window leaves the fetched area, has become much smaller
    // than it, or is to show texts that it was fetched without; every other change moves the
    // viewBox alone.
    function update() {
      clamp();
      const seen = shown();
      const texts = view.scale >= TEXT_LEAST_SCALE;
      setAttribute(svg, "viewBox", `${seen.left} ${seen.top} ${seen.width} ${seen.height}`);
      setAttribute(svg, "class", texts ? "viewer" : "viewer textless");
      const needed = {
        left: Math.max(0, seen.left), top: Math.max(0, seen.top),
        width: Math.min(source.width, seen.width), height: Math.min(source.height, seen.height),
      };
      if (fetched && covers(fetched, needed) && (fetched.texts || !texts) &&
          fetched.width * fetched.height <= REFETCH_AREA * needed.width * needed.height)
        return;
      const left = Math.max(0, Math.floor(needed.left - MARGIN * needed.width));
      const top = Math.max(0, Math.floor(needed.top - MARGIN * needed.height));
      const right = Math.min(source.width, Math.ceil(needed.left + (1 + MARGIN) * needed.width));
      const bottom = Math.min(source.height,
                              Math.ceil(needed.top + (1 + MARGIN) * needed.height));
      fetched = { left, top, width: right - left, height: bottom - top, texts };
      parsed.innerHTML = source.windowSvg(left, top, right - left, bottom - top, texts);
      replaceItems(items, parsed);
      parsed.replaceChildren();
    }

    // A larger tree fitted to the window, but not below a legible scale, and then its top shown
    // about its root; a smaller one at 1:1, in the middle.
    function place() {
      const fit = fitScale();
      view.scale = Math.min(1, Math.max(LEGIBLE_SCALE, fit));
      if (fit < LEGIBLE_SCALE && source.boxes && source.boxes.length > 0) {
        const root = source.boxes[0];
        view.left = (root[0] + root[2] + 1) / 2 - size().width / view.scale / 2;
        view.top = content.top;
      }
      update();
    }

    function whole() {
      view.scale = minScale();
      update();
    }

    function apply() {
      if (mode === "place")
        place();
      else if (mode === "whole")
        whole();
      else
        update();
    }

    // Scales by factor about the point (x, y) of the container, which stays where it is as far
    // as the tree lets it.
    function zoomAbout(factor, x, y) {
      mode = "user";
      const pictureX = view.left + x / view.scale;
      const pictureY = view.top + y / view.scale;
      view.scale = Math.min(MAX_SCALE, Math.max(minScale(), view.scale * factor));
      view.left = pictureX - x / view.scale;
      view.top = pictureY - y / view.scale;
      update();
    }

    // How far along a move of the window by (dx, dy) picture pixels it still shows KEEP pixels
    // of some box each way: 1 the whole move, less where the move would leave every box behind
    // (to empty paper).
    function reach(dx, dy) {
      const seen = shown();
      // The part of [0, 1] in which start + t * step < limit (below) or > limit (above).
      const within = (start, step, limit, below) => {
        if (step === 0)
          return (below ? start < limit : start > limit) ? [0, 1] : null;
        const t = (limit - start) / step;
        return (step > 0) === below ? [0, t] : [t, 1];
      };
      let best = 0;
      for (const box of source.boxes) {
        let low = 0;
        let high = 1;
        const keepX = Math.min(KEEP, (box[2] + 1 - box[0]) / 2, seen.width / 2);
        const keepY = Math.min(KEEP, (box[3] + 1 - box[1]) / 2, seen.height / 2);
        for (const part of [within(seen.left, dx, box[2] + 1 - keepX, true),
                            within(seen.left + seen.width, dx, box[0] + keepX, false),
                            within(seen.top, dy, box[3] + 1 - keepY, true),
                            within(seen.top + seen.height, dy, box[1] + keepY, false)]) {
          if (part === null) {
            high = -1;
            break;
          }
          low = Math.max(low, part[0]);
          high = Math.min(high, part[1]);
        }
        if (low < high)
          best = Math.max(best, high);
      }
      return best;
    }

    // A pan stops where the window would meet no box any more.
    function panBy(dx, dy) {
      mode = "user";
      const seen = shown();
      let moveX = along(view.left - dx / view.scale, content.left, content.right, seen.width) -
                  view.left;
      let moveY = along(view.top - dy / view.scale, content.top, content.bottom, seen.height) -
                  view.top;
      if (source.boxes && source.boxes.length > 0) {
        const t = reach(moveX, moveY);
        moveX *= t;
        moveY *= t;
      }
      view.left += moveX;
      view.top += moveY;
      update();
    }

    // Where (clientX, clientY) is in the window's own pixels (inside the container's border).
    function point(clientX, clientY) {
      const box = svg.getBoundingClientRect();
      return { x: clientX - box.left, y: clientY - box.top };
    }

    // The index in source.boxes of the box under (clientX, clientY), or -1.
    function boxAt(clientX, clientY) {
      if (!source.boxes)
        return -1;
      const p = point(clientX, clientY);
      const x = view.left + p.x / view.scale;
      const y = view.top + p.y / view.scale;
      return source.boxes.findIndex((b) => x >= b[0] && x < b[2] + 1 && y >= b[1] && y < b[3] + 1);
    }

    let hovered = -1;
    function hover(index) {
      if (index !== hovered && events.hover) {
        hovered = index;
        events.hover(index);
      }
    }

    // The mouse's left button and a pen pan, and so does the right button as in the program; a
    // finger is the page's, which scrolls (two fingers are the picture's, below).
    svg.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "touch" || (event.button !== 0 && event.button !== 2))
        return;
      rightPressed = event.button === 2;
      svg.setPointerCapture(event.pointerId);
      drag = { id: event.pointerId, x: event.clientX, y: event.clientY,
               start: [event.clientX, event.clientY], button: event.button, panning: false };
      container.classList.add("panning");
      event.preventDefault();
    });

    svg.addEventListener("pointermove", (event) => {
      if (event.pointerType === "touch")
        return;
      if (!drag || drag.id !== event.pointerId) {
        hover(boxAt(event.clientX, event.clientY));
        return;
      }
      if (!drag.panning && Math.hypot(event.clientX - drag.start[0],
                                      event.clientY - drag.start[1]) <= CLICK_SLOP)
        return;
      drag.panning = true;
      const dx = event.clientX - drag.x;
      const dy = event.clientY - drag.y;
      drag.x = event.clientX;
      drag.y = event.clientY;
      panBy(dx, dy);
    });

    function release(event) {
      if (!drag || drag.id !== event.pointerId)
        return;
      const pressed = drag;
      drag = null;
      container.classList.remove("panning");
      if (event.type === "pointerup" && !pressed.panning && pressed.button === 0 && events.click)
        events.click(boxAt(...pressed.start));
    }
    svg.addEventListener("pointerup", release);
    svg.addEventListener("pointercancel", release);
    svg.addEventListener("pointerleave", () => hover(-1));
    // A finger's tap is the page's (it may scroll it) until it ends as a click.
    svg.addEventListener("click", (event) => {
      if (event.pointerType === "touch" && events.click)
        events.click(boxAt(event.clientX, event.clientY));
    });

    // The context menu would open at the right button's press (or release): the drag is a pan.
    svg.addEventListener("contextmenu", (event) => {
      if (rightPressed)
        event.preventDefault();
      rightPressed = false;
    });

    function fingers(touches) {
      const [a, b] = [touches[0], touches[1]];
      const pa = point(a.clientX, a.clientY);
      const pb = point(b.clientX, b.clientY);
      return { distance: Math.hypot(pa.x - pb.x, pa.y - pb.y) || 1,
               x: (pa.x + pb.x) / 2, y: (pa.y + pb.y) / 2 };
    }

    // Two fingers pan and zoom the picture; one finger scrolls the page (touch-action), so the
    // picture never traps the page's scrolling.
    function touched(event) {
      if (event.touches.length < 2) {
        pinch = null;
        return;
      }
      if (event.cancelable)
        event.preventDefault();
      const now = fingers(event.touches);
      if (pinch) {
        zoomAbout(now.distance / pinch.distance, now.x, now.y);
        panBy(now.x - pinch.x, now.y - pinch.y);
      }
      pinch = now;
    }
    svg.addEventListener("touchstart", touched, { passive: false });
    svg.addEventListener("touchmove", touched, { passive: false });
    svg.addEventListener("touchend", touched);
    svg.addEventListener("touchcancel", touched);

    // Ctrl and the wheel zoom (a touchpad's pinch comes as that too); the wheel alone scrolls
    // the page, as on maps.
    svg.addEventListener("wheel", (event) => {
      if (!event.ctrlKey) {
        if (events.plainWheel)
          events.plainWheel();
        return;
      }
      const p = point(event.clientX, event.clientY);
      const pixels = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? event.deltaY * LINE_PIXELS
        : event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? event.deltaY * size().height
        : event.deltaY;
      zoomAbout(Math.exp(-pixels * WHEEL_RATE), p.x, p.y);
      event.preventDefault();
    }, { passive: false });

    // Taken off the container with the viewer.
    const containerListeners = new AbortController();
    container.addEventListener("keydown", (event) => {
      if (event.target !== container || event.altKey || event.ctrlKey || event.metaKey)
        return;
      const step = event.shiftKey ? 4 * KEY_STEP : KEY_STEP;
      const s = size();
      const moves = {
        ArrowLeft: [step, 0], ArrowRight: [-step, 0], ArrowUp: [0, step], ArrowDown: [0, -step],
      };
      if (moves[event.key])
        panBy(...moves[event.key]);
      else if (event.key === "+" || event.key === "=")
        zoomAbout(ZOOM_STEP, s.width / 2, s.height / 2);
      else if (event.key === "-")
        zoomAbout(1 / ZOOM_STEP, s.width / 2, s.height / 2);
      else if (event.key === "Enter" && events.enter)
        events.enter();
      else
        return;
      event.preventDefault();
    }, { signal: containerListeners.signal });

    // A new picture in the same window. fresh (a tree from a link, a file or the history) is
    // placed anew; any other is shown as the last one was: placed, whole, or in the user's view
    // as far as the new picture lets it.
    function show(next, fresh = false) {
      source = next;
      content = contentOf(next);
      if (fresh)
        mode = "place";
      title.textContent = source.title;
      description.textContent = source.description;
      setAttribute(paper, "width", String(content.right));
      setAttribute(paper, "height", String(content.bottom));
      fetched = null;
      apply();
    }

    const resized = new ResizeObserver(() => {
      measure();
      apply();
    });
    resized.observe(container);
    measure();

    show(first, true);
    return {
      show,
      fit() {
        mode = "whole";
        whole();
      },
      actualSize() {
        const s = size();
        zoomAbout(1 / view.scale, s.width / 2, s.height / 2);
      },
      view: () => ({ ...view, mode }),
      boxAt,
      // Marks box ([left, top, right, bottom], or null for none); focused draws it as the
      // focus, else as a tint.
      highlight(box, focused = false) {
        if (!box) {
          setAttribute(marker, "visibility", "hidden");
          return;
        }
        setAttribute(marker, "x", String(box[0] - 2));
        setAttribute(marker, "y", String(box[1] - 2));
        setAttribute(marker, "width", String(box[2] - box[0] + 5));
        setAttribute(marker, "height", String(box[3] - box[1] + 5));
        setAttribute(marker, "class", focused ? "highlight focused" : "highlight");
        setAttribute(marker, "visibility", "visible");
      },
      // Brings box into the window, its middle in the window's middle, when it is not wholly
      // in it.
      reveal(box) {
        const seen = shown();
        if (box[0] >= seen.left && box[2] + 1 <= seen.left + seen.width &&
            box[1] >= seen.top && box[3] + 1 <= seen.top + seen.height)
          return;
        mode = "user";
        view.left = (box[0] + box[2] + 1) / 2 - seen.width / 2;
        view.top = (box[1] + box[3] + 1) / 2 - seen.height / 2;
        update();
      },
      close() {
        resized.disconnect();
        containerListeners.abort();
        container.removeAttribute("tabindex");
        container.replaceChildren();
      },
    };
  }

  return { create };
})();
