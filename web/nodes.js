// The tree read node by node: one tree item a node of the picture (the WAI-ARIA tree pattern),
// beside the viewer's window, moved through by the arrow keys; each names its connective or
// atom, its sub-formula and its value where it has one, and an atom's item changes the atom's
// value on Enter or Space, as a click on its leaf does.
"use strict";

const VornNodes = (() => {
  // The module's node kinds (NodeKind: 1 an atom, then and, or, not), as a tree item names
  // them: an atom by its name, a connective by its name and symbol, then its sub-formula.
  const ATOM = 1;
  const CONNECTIVES = { 2: "konjunkcia \u2227", 3: "disjunkcia \u2228", 4: "negacia \u00ac" };
  const BUILD_DELAY = 150; // ms without a new tree after which its items are made

  // events: { focus(index), leave(), activate(index) }: a node got the focus; Escape gave it
  // back to the picture; Enter or Space was pressed on a node.
  function create(element, events) {
    let nodes = [];     // [{ kind, left, right, parent, formula: [first, last] }], the root first
    let text = "";      // the formula the nodes' spans index
    let items = [];
    let current = 0;    // the item that Enter on the picture enters at
    let built = false;  // whether items match nodes
    let pending = 0;    // the timer that makes them
    let values = [];    // each node's value as words ("" for none), by index

    function label(node, index) {
      const part = text.slice(node.formula[0], node.formula[1] + 1);
      const named = node.kind === ATOM ? `atom ${part}` : `${CONNECTIVES[node.kind]}: ${part}`;
      return values[index] ? `${named}, ${values[index]}` : named;
    }

    function children(node) {
      return [node.left, node.right].filter((child) => child >= 0);
    }

    // The items in the order of the tree's indices, which is its order read from the root, left
    // before right: one flat list whose levels, positions and sizes say the structure.
    function build() {
      clearTimeout(pending);
      // A parent's index is below its children's: its level is known first.
      const levels = [];
      items = nodes.map((node, index) => {
        const item = document.createElement("div");
        item.setAttribute("role", "treeitem");
        item.dataset.node = String(index);
        item.tabIndex = -1;
        const siblings = node.parent < 0 ? [index] : children(nodes[node.parent]);
        levels.push(node.parent < 0 ? 1 : levels[node.parent] + 1);
        item.setAttribute("aria-level", String(levels[index]));
        item.setAttribute("aria-setsize", String(siblings.length));
        item.setAttribute("aria-posinset", String(siblings.indexOf(index) + 1));
        if (children(node).length > 0)
          item.setAttribute("aria-expanded", "true");
        item.textContent = label(node, index);
        return item;
      });
      element.replaceChildren(...items);
      built = true;
      current = Math.min(current, items.length - 1);
    }

    // The items are made when the page rests, or at once when the tree is entered: typing into
    // the largest proposition would otherwise make 509 elements a key.
    function set(next, formula) {
      nodes = next;
      text = formula;
      values = [];
      built = false;
      current = 0;
      clearTimeout(pending);
      pending = setTimeout(build, BUILD_DELAY);
    }

    // Each node's value as words, by index ("" for none); the items made say it at once.
    function setValues(next) {
      values = next;
      if (!built)
        return;
      items.forEach((item, index) => {
        const named = label(nodes[index], index);
        if (item.textContent !== named)
          item.textContent = named;
      });
    }

    function clear() {
      clearTimeout(pending);
      nodes = [];
      values = [];
      built = false;
      element.replaceChildren();
      items = [];
    }

    function focusNode(index) {
      if (!built)
        build();
      if (index < 0 || index >= items.length)
        return;
      items[current].removeAttribute("aria-selected");
      current = index;
      items[index].setAttribute("aria-selected", "true");
      items[index].focus({ preventScroll: true });
    }

    function sibling(index, step) {
      const parent = nodes[index].parent;
      if (parent < 0)
        return -1;
      const row = children(nodes[parent]);
      const at = row.indexOf(index) + step;
      return at >= 0 && at < row.length ? row[at] : -1;
    }

    // Up to the parent, down to the first child, left and right to the siblings, as the tree is
    // drawn; Home and End to the first and the last node.
    element.addEventListener("keydown", (event) => {
      const item = event.target.closest("[role=treeitem]");
      if (!item || event.altKey || event.ctrlKey || event.metaKey)
        return;
      const index = Number(item.dataset.node);
      const node = nodes[index];
      const moves = {
        ArrowUp: () => node.parent,
        ArrowDown: () => (children(node)[0] ?? -1),
        ArrowLeft: () => sibling(index, -1),
        ArrowRight: () => sibling(index, 1),
        Home: () => 0,
        End: () => nodes.length - 1,
      };
      if (moves[event.key]) {
        focusNode(moves[event.key]());
      } else if (event.key === "Escape") {
        events.leave();
      } else if ((event.key === "Enter" || event.key === " ") && events.activate) {
        events.activate(index);
      } else {
        return;
      }
      event.preventDefault();
    });

    element.addEventListener("focusin", (event) => {
      const item = event.target.closest("[role=treeitem]");
      if (item)
        events.focus(Number(item.dataset.node));
    });

    return {
      set,
      setValues,
      clear,
      // Into the tree at the node it was left at, the root at first.
      enter: () => focusNode(nodes.length > 0 ? current : -1),
      focused: () => element.contains(document.activeElement),
    };
  }

  return { create };
})();
