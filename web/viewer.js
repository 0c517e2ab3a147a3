// The picture's viewer: a window onto a picture of any size, panned and zoomed, holding in its
// DOM only the items that meet the window and a margin, as the program draws only its window.
"use strict";

const VornViewer = (() => {
  const SVG = "http://www.w3.org/2000/svg";
  const MAX_SCALE = 8;
  const KEY_STEP = 40;       // screen pixels an arrow key pans, four times that with Shift
  const ZOOM_STEP = 1.25;    // the factor of one key press
  const WHEEL_RATE = 0.002;  // zoom per wheel pixel: a notch of 100 px is about 1.22 x
  const MARGIN = 0.5;        // the fetched area reaches this many views beyond each side
  const REFETCH_AREA = 9;    // a fetched area this many times the view's is fetched again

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
  // differs little from the last costs little.
  function replaceItems(live, fresh) {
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

  // source: { width, height, title, description, windowSvg(left, top, width, height) }, in
  // picture pixels; the string holds the SVG elements of the items that meet that rectangle.
  // Read aloud, the picture is its title and its description. start is where the window begins
  // (a view() of another viewer), else at the top left corner at 1:1.
  function create(container, first, start) {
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
    paper.appendChild(items);
    svg.append(title, description, paper);
    container.replaceChildren(svg);
    // Focusable, so that the keys reach it.
    container.tabIndex = 0;

    let source = first;
    const view = start ? { ...start } : { scale: 1, left: 0, top: 0 };
    let fetched = null; // { left, top, width, height } whose items the DOM holds
    const pointers = new Map();
    let gesture = null;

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
      return Math.min(s.width / source.width, s.height / source.height);
    }

    function minScale() {
      return Math.min(fitScale(), 1);
    }

    // Keeps the picture in the window: a picture narrower than the window stands in its middle,
    // moved by whole screen pixels, so that its one-pixel strokes stay on the screen's pixels.
    function clamp() {
      const s = size();
      view.scale = Math.min(MAX_SCALE, Math.max(minScale(), view.scale));
      const shownWidth = s.width / view.scale;
      const shownHeight = s.height / view.scale;
      const middle = (extent, shownExtent) =>
        Math.round((extent - shownExtent) / 2 * view.scale) / view.scale;
      view.left = shownWidth >= source.width ? middle(source.width, shownWidth)
        : Math.min(source.width - shownWidth, Math.max(0, view.left));
      view.top = shownHeight >= source.height ? middle(source.height, shownHeight)
        : Math.min(source.height - shownHeight, Math.max(0, view.top));
    }

    function shown() {
      const s = size();
      return { left: view.left, top: view.top, width: s.width / view.scale,
               height: s.height / view.scale };
    }

    function covers(outer, inner) {
      return inner.left >= outer.left && inner.top >= outer.top &&
             inner.left + inner.width <= outer.left + outer.width &&
             inner.top + inner.height <= outer.top + outer.height;
    }

    // Rebuilds the items only when the window leaves the fetched area or has become much
    // smaller than it; every other change moves the viewBox alone.
    function update() {
      clamp();
      const seen = shown();
      setAttribute(svg, "viewBox", `${seen.left} ${seen.top} ${seen.width} ${seen.height}`);
      const needed = {
        left: Math.max(0, seen.left), top: Math.max(0, seen.top),
        width: Math.min(source.width, seen.width), height: Math.min(source.height, seen.height),
      };
      if (fetched && covers(fetched, needed) &&
          fetched.width * fetched.height <= REFETCH_AREA * needed.width * needed.height)
        return;
      const left = Math.max(0, Math.floor(needed.left - MARGIN * needed.width));
      const top = Math.max(0, Math.floor(needed.top - MARGIN * needed.height));
      const right = Math.min(source.width, Math.ceil(needed.left + (1 + MARGIN) * needed.width));
      const bottom = Math.min(source.height,
                              Math.ceil(needed.top + (1 + MARGIN) * needed.height));
      fetched = { left, top, width: right - left, height: bottom - top };
      parsed.innerHTML = source.windowSvg(left, top, right - left, bottom - top);
      replaceItems(items, parsed);
      parsed.replaceChildren();
    }

    // Scales by factor about the point (x, y) of the container, which stays where it is.
    function zoomAbout(factor, x, y) {
      const pictureX = view.left + x / view.scale;
      const pictureY = view.top + y / view.scale;
      view.scale *= factor;
      clamp();
      view.left = pictureX - x / view.scale;
      view.top = pictureY - y / view.scale;
      update();
    }

    function panBy(dx, dy) {
      view.left -= dx / view.scale;
      view.top -= dy / view.scale;
      update();
    }

    // Where event happened in the window's own pixels (inside the container's border).
    function point(event) {
      const box = svg.getBoundingClientRect();
      return { x: event.clientX - box.left, y: event.clientY - box.top };
    }

    function startGesture() {
      const [a, b] = Array.from(pointers.values());
      gesture = b ? { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1,
                      x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }
        : { distance: 0, x: a.x, y: a.y };
    }

    svg.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "mouse" && event.button !== 0)
        return;
      svg.setPointerCapture(event.pointerId);
      pointers.set(event.pointerId, point(event));
      startGesture();
      container.classList.add("panning");
      event.preventDefault();
    });

    svg.addEventListener("pointermove", (event) => {
      if (!pointers.has(event.pointerId))
        return;
      pointers.set(event.pointerId, point(event));
      const before = gesture;
      startGesture();
      if (gesture.distance > 0 && before.distance > 0)
        zoomAbout(gesture.distance / before.distance, gesture.x, gesture.y);
      panBy(gesture.x - before.x, gesture.y - before.y);
    });

    function release(event) {
      if (!pointers.delete(event.pointerId))
        return;
      if (pointers.size > 0)
        startGesture();
      else
        container.classList.remove("panning");
    }
    svg.addEventListener("pointerup", release);
    svg.addEventListener("pointercancel", release);

    svg.addEventListener("wheel", (event) => {
      const p = point(event);
      const pixels = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? event.deltaY * 16
        : event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? event.deltaY * size().height
        : event.deltaY;
      zoomAbout(Math.exp(-pixels * WHEEL_RATE), p.x, p.y);
      event.preventDefault();
    }, { passive: false });

    // Taken off the container with the viewer, which the page keeps for the next one.
    const containerListeners = new AbortController();
    container.addEventListener("keydown", (event) => {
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
      else
        return;
      event.preventDefault();
    }, { signal: containerListeners.signal });

    // A new picture in the same window, which keeps its place and scale as far as the picture
    // lets it.
    function show(next) {
      source = next;
      title.textContent = source.title;
      description.textContent = source.description;
      setAttribute(paper, "width", String(source.width));
      setAttribute(paper, "height", String(source.height));
      fetched = null;
      update();
    }

    const resized = new ResizeObserver(() => {
      measure();
      update();
    });
    resized.observe(container);
    measure();

    show(first);
    return {
      show,
      fit() {
        view.scale = fitScale();
        update();
      },
      actualSize() {
        const s = size();
        zoomAbout(1 / view.scale, s.width / 2, s.height / 2);
      },
      view: () => ({ ...view }),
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
