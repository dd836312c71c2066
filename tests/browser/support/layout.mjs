// Layout faults a user would see on the screen the page shows now: interactive elements that
// overlap, more than one back control, text that runs out of its box without an ellipsis,
// identified texts and values that are cut, and lists whose last row cannot be scrolled into view.
export function layoutProblems(page) {
  return page.evaluate(findLayoutProblems);
}

// Runs inside the page; self-contained.
function findLayoutProblems() {
  const slack = 1; // sub-pixel rounding
  const problems = [];

  // Only the topmost layer takes input; what lies under a sheet or an alert is covered.
  const layers = [...document.querySelectorAll(".window-content, .sheet-layer")].filter((l) => !l.closest("[inert]"));
  const scope = layers[layers.length - 1] || document.body;

  const describe = (el) => {
    const id = el.getAttribute("data-testid");
    const name = el.getAttribute("aria-label") || (el.value ?? "") || el.textContent.trim();
    return `<${el.tagName.toLowerCase()}${id ? ` data-testid="${id}"` : ""}> "${String(name).slice(0, 40)}"`;
  };

  const clips = (el) => {
    const style = getComputedStyle(el);
    return { x: style.overflowX !== "visible", y: style.overflowY !== "visible" };
  };

  // The part of `rect` left visible by the ancestors that clip it, and the viewport.
  const visibleRect = (el, rect = el.getBoundingClientRect(), from = el.parentElement) => {
    let { left, top, right, bottom } = rect;
    for (let a = from; a; a = a.parentElement) {
      const clip = clips(a);
      if (!clip.x && !clip.y) continue;
      const box = a.getBoundingClientRect();
      if (clip.x) { left = Math.max(left, box.left); right = Math.min(right, box.right); }
      if (clip.y) { top = Math.max(top, box.top); bottom = Math.min(bottom, box.bottom); }
    }
    left = Math.max(left, 0); top = Math.max(top, 0);
    right = Math.min(right, innerWidth); bottom = Math.min(bottom, innerHeight);
    return { left, top, right, bottom, width: right - left, height: bottom - top };
  };

  // Width and height of the area two rectangles share (negative when they share none).
  const overlap = (r, q) => [Math.min(r.right, q.right) - Math.max(r.left, q.left), Math.min(r.bottom, q.bottom) - Math.max(r.top, q.top)];

  const shown = (el) => {
    if (el.closest("[hidden], [inert]")) return false;
    const style = getComputedStyle(el);
    if (style.visibility === "hidden" || style.display === "none" || Number(style.opacity) === 0) return false;
    const rect = el.getBoundingClientRect();
    if (rect.width < 2 || rect.height < 2) return false;
    const seen = visibleRect(el, rect);
    return seen.width > slack && seen.height > slack;
  };

  // 1. No two interactive elements overlap (one inside the other is a single control).
  const interactive = [...scope.querySelectorAll(
    "button, input, textarea, select, a[href], [role=button], [role=link], [role=switch], [role=tab], [tabindex='0']",
  )].filter(shown);
  const rects = interactive.map((el) => visibleRect(el));
  for (let i = 0; i < interactive.length; i++) {
    for (let j = i + 1; j < interactive.length; j++) {
      const a = interactive[i];
      const b = interactive[j];
      if (a.contains(b) || b.contains(a)) continue;
      const [w, h] = overlap(rects[i], rects[j]);
      if (w > slack && h > slack) problems.push(`${describe(a)} overlaps ${describe(b)} by ${Math.round(w)}×${Math.round(h)} px`);
    }
  }

  // A screen has one way back: a collapsed split view and a screen pushed inside it share a bar.
  const backs = interactive.filter((el) => el.matches(".back-button"));
  if (backs.length > 1) problems.push(`${backs.length} back controls on one screen: ${backs.map(describe).join(", ")}`);

  // Elements that draw text of their own (form fields are checked by their values below).
  const owners = new Set();
  const walker = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const owner = node.parentElement;
    if (node.textContent.trim() && owner && !owner.closest("select, option, textarea, style, script")) owners.add(owner);
  }

  // A text drawn over a control it does not belong to takes the control's clicks.
  for (const el of owners) {
    if (!shown(el)) continue;
    const range = document.createRange();
    range.selectNodeContents(el);
    const text = visibleRect(el, range.getBoundingClientRect(), el);
    interactive.forEach((control, i) => {
      if (control.contains(el) || el.contains(control)) return;
      const [w, h] = overlap(text, rects[i]);
      if (w > slack && h > slack) problems.push(`text of ${describe(el)} lies over ${describe(control)}`);
    });
  }

  // 2. Text stays inside its box and inside every box that clips it, unless it ends in an ellipsis.
  const ellipsized = (el) => {
    for (let a = el; a && a !== scope.parentElement; a = a.parentElement) {
      const style = getComputedStyle(a);
      if (style.textOverflow === "ellipsis" && style.overflowX !== "visible") return true;
    }
    return false;
  };
  for (const el of owners) {
    if (!shown(el)) continue;
    const range = document.createRange();
    range.selectNodeContents(el);
    const text = range.getBoundingClientRect();
    let cutBy = null;
    let scrolls = false; // text scrolled out of view is not cut off
    for (let a = el; a && a !== document.body && !cutBy; a = a.parentElement) {
      const box = a.getBoundingClientRect();
      const overflowY = getComputedStyle(a).overflowY;
      const outside = (a === el || clips(a).x) && (text.left < box.left - slack || text.right > box.right + slack);
      const below = a !== el && !scrolls && overflowY === "hidden" && (text.top < box.top - slack || text.bottom > box.bottom + slack);
      if (outside || below) cutBy = a;
      scrolls ||= /(auto|scroll)/.test(overflowY);
    }
    if (cutBy && !ellipsized(el)) {
      problems.push(`text of ${describe(el)} overflows ${cutBy === el ? "its box" : describe(cutBy)}`);
    }
  }

  // 3. Values with an identifier are fully visible or end in an ellipsis.
  const canvas = document.createElement("canvas").getContext("2d");
  for (const field of scope.querySelectorAll("[data-testid] input, input[data-testid], textarea[data-testid], select[data-testid], [data-testid] select")) {
    if (!shown(field)) continue;
    const style = getComputedStyle(field);
    let overflow;
    if (field.tagName === "SELECT") {
      canvas.font = style.font;
      const shownText = field.selectedOptions[0]?.textContent ?? "";
      const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      overflow = canvas.measureText(shownText).width > room + slack;
    } else {
      overflow = field.scrollWidth > field.clientWidth + slack;
    }
    const seen = visibleRect(field);
    const box = field.getBoundingClientRect();
    if (seen.width < box.width - slack) problems.push(`${describe(field)} is cut by its surroundings`);
    else if (overflow && style.textOverflow !== "ellipsis") problems.push(`value of ${describe(field)} does not fit and shows no ellipsis`);
  }

  return problems;
}

// 4. Every list can be scrolled until its last row is fully in view. Scrolls the page's scroll
// boxes to their ends, so call it after the other checks.
export function unreachableRows(page) {
  return page.evaluate(() => {
    const layers = [...document.querySelectorAll(".window-content, .sheet-layer")].filter((l) => !l.closest("[inert]"));
    const scope = layers[layers.length - 1] || document.body;
    const scroller = (el) => {
      for (let a = el.parentElement; a; a = a.parentElement) if (/(auto|scroll)/.test(getComputedStyle(a).overflowY)) return a;
      return document.scrollingElement;
    };
    // The last row of each scroll box, in document order.
    const lastRows = new Map();
    for (const row of scope.querySelectorAll("tbody > tr, [role=listitem], .section-rows > *")) {
      if (!row.closest("[hidden], [inert]") && row.getBoundingClientRect().height > 0) lastRows.set(scroller(row), row);
    }
    const problems = [];
    for (const row of lastRows.values()) {
      for (let a = row.parentElement; a; a = a.parentElement) {
        const style = getComputedStyle(a);
        if (/(auto|scroll)/.test(style.overflowY)) a.scrollTop = a.scrollHeight;
      }
      const rect = row.getBoundingClientRect();
      let top = Math.max(rect.top, 0);
      let bottom = Math.min(rect.bottom, innerHeight);
      for (let a = row.parentElement; a; a = a.parentElement) {
        if (getComputedStyle(a).overflowY === "visible") continue;
        const box = a.getBoundingClientRect();
        top = Math.max(top, box.top);
        bottom = Math.min(bottom, box.bottom);
      }
      if (bottom - top < rect.height - 1) {
        const name = row.getAttribute("data-testid") || row.textContent.trim().slice(0, 40);
        problems.push(`last row "${name}" shows ${Math.max(0, Math.round(bottom - top))} of ${Math.round(rect.height)} px when scrolled to the end`);
      }
    }
    return problems;
  });
}
