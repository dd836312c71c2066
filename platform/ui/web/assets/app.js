// The page side of the web host. The server owns the app window and its state; this script opens a
// window, sends the user's actions one after another (each stamped with the tree revision shown
// when it leaves) and applies what each answer says changed, so focus and the caret stay where
// they are.
"use strict";

(() => {
  const app = document.getElementById("app");
  const compactBelow = 700; // CSS pixels, as a phone is to a tablet
  const swipeRevealWidth = 88;
  const sheetDismissDistance = 120;

  const maxResends = 3; // of one event refused as stale

  let session = null; // { id, token }
  let revision = 0;
  let shownSizeClass = null;
  const queue = []; // { body, waited, resends }: waited when another event was in flight
  let sending = false;
  const lastSentText = new Map(); // element key -> text most recently sent for it

  const sizeClass = () => (window.innerWidth < compactBelow ? "compact" : "regular");

  async function call(method, path, body, keepalive = false) {
    const headers = { "Content-Type": "application/json" };
    if (session) headers["X-Window-Token"] = session.token;
    const response = await fetch(path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
      keepalive,
      cache: "no-store",
    });
    let payload = {};
    try {
      payload = await response.json();
    } catch {
      // a refusal without a body
    }
    return { status: response.status, payload };
  }

  function showProblem(message) {
    app.removeAttribute("aria-busy");
    const note = document.createElement("p");
    note.className = "host-problem";
    note.setAttribute("role", "alert");
    note.textContent = message;
    app.replaceChildren(note);
  }

  // The focused field keeps what the user typed until the server has seen all of it.
  function typingAhead() {
    const field = document.activeElement;
    if (!field || !field.dataset.key || !(field.matches("input, textarea"))) return false;
    return lastSentText.has(field.dataset.key) && lastSentText.get(field.dataset.key) !== field.value;
  }

  // --- Applying the server's answers -------------------------------------------------------
  // An answer is the whole page ({revision, html}) or the patches since the revision the page
  // shows ({revision, base, patches}). Both keep focus and the caret where they are.

  const morphOptions = (style) => ({ morphStyle: style, ignoreActiveValue: typingAhead() });

  const marked = (mark) => app.querySelector(`[data-k="${CSS.escape(mark)}"]`);

  // Applies one patch; false when its target is not on the page.
  function applyPatch(patch) {
    const target = marked(patch.target);
    if (!target) return false;
    if (patch.op === "replace") Idiomorph.morph(target, patch.html, morphOptions("outerHTML"));
    else if (patch.op === "remove") target.remove();
    else if (patch.op === "insertAfter") target.insertAdjacentHTML("afterend", patch.html);
    else if (patch.op === "insertBefore") target.insertAdjacentHTML("beforebegin", patch.html);
    else return false;
    return true;
  }

  // Only the topmost layer over the window takes input, as the whole page is drawn.
  function settleLayers() {
    const layers = app.querySelectorAll(".window > .sheet-layer");
    const content = app.querySelector(".window > .window-content");
    if (content) content.toggleAttribute("inert", layers.length > 0);
    layers.forEach((layer, i) => layer.toggleAttribute("inert", i < layers.length - 1));
  }

  // Shows an answer; false when the page cannot apply it (it missed one) and must re-sync.
  function applyAnswer(payload) {
    if (typeof payload.revision !== "number" || payload.revision < revision) return true; // older
    closeSwipeReveal();
    if (Array.isArray(payload.patches)) {
      if (payload.base !== revision) return false;
      for (const patch of payload.patches) {
        if (!applyPatch(patch)) return false;
      }
      settleLayers();
    } else {
      Idiomorph.morph(app, payload.html, morphOptions("innerHTML"));
    }
    revision = payload.revision;
    app.dataset.revision = String(revision);
    app.removeAttribute("aria-busy");
    return true;
  }

  // --- Transport ---------------------------------------------------------------------------
  // Transport: a WebSocket per window when the browser can open one, HTTP POST otherwise. Both
  // give { status, payload } for an event, the payload exactly as the server sent it.
  let socket = null; // this window's open WebSocket
  const socketAnswers = []; // resolvers of the events on the socket, in the order they left

  function openSocket() {
    if (!session || typeof WebSocket !== "function") return;
    const scheme = location.protocol === "https:" ? "wss" : "ws";
    const url = `${scheme}://${location.host}/api/windows/${session.id}/socket`;
    const owner = session;
    let candidate;
    try {
      // Browsers cannot set headers here; the token travels as a subprotocol.
      candidate = new WebSocket(url, ["window-events", `token.${session.token}`]);
    } catch {
      return; // HTTP it is
    }
    candidate.addEventListener("open", () => {
      if (session === owner) socket = candidate;
      else candidate.close();
    });
    candidate.addEventListener("message", (message) => {
      const resolve = socketAnswers.shift();
      if (!resolve) return;
      try {
        const answer = JSON.parse(message.data);
        resolve({ status: answer.status, payload: answer.body || {} });
      } catch {
        resolve(null);
      }
    });
    candidate.addEventListener("close", () => {
      if (socket === candidate) socket = null;
      // Whether these arrived is unknown; the caller asks for the tree again.
      socketAnswers.splice(0).forEach((resolve) => resolve(null));
    });
  }

  function closeSocket() {
    if (socket) socket.close();
    socket = null;
  }

  // Resolves with { status, payload }, or null when the event may or may not have arrived.
  function deliver(body) {
    if (socket && socket.readyState === WebSocket.OPEN) {
      return new Promise((resolve) => {
        socketAnswers.push(resolve);
        socket.send(JSON.stringify(body));
      });
    }
    return call("POST", `/api/windows/${session.id}/events`, body);
  }

  async function openWindow() {
    closeSocket();
    session = null;
    revision = 0;
    queue.length = 0;
    lastSentText.clear();
    shownSizeClass = sizeClass();
    const { status, payload } = await call("POST", "/api/windows", { width: window.innerWidth });
    if (status !== 201) {
      showProblem(payload.error || `The app did not open a window (status ${status}).`);
      return;
    }
    session = { id: payload.id, token: payload.token };
    applyAnswer(payload);
    openSocket();
    pump();
  }

  async function resync() {
    const { status, payload } = await call("GET", `/api/windows/${session.id}`);
    if (status === 200) applyAnswer(payload);
  }

  function enqueue(body) {
    if (!session) return;
    if (body.action === "setText") {
      const pending = queue.find((e) => e.body.action === "setText" && e.body.key === body.key);
      if (pending) {
        pending.body.text = body.text;
        return;
      }
    }
    queue.push({ body, waited: sending, resends: 0 });
    pump();
  }

  async function pump() {
    if (sending || !session || queue.length === 0) return;
    sending = true;
    app.classList.add("busy");
    try {
      await sendQueued(queue.shift());
    } catch (error) {
      console.warn("event not delivered", error);
    } finally {
      sending = false;
      if (queue.length === 0) app.classList.remove("busy");
      pump();
    }
  }

  // The element an event acts on is still shown (a picker's entries are its options).
  const targetShown = (key) =>
    !key ||
    Boolean(app.querySelector(`[data-key="${CSS.escape(key)}"], option[value="${CSS.escape(key)}"]`));

  // An event is stamped when it leaves, not when it was queued: the tree shown then is the one it
  // applies to. One that waited behind another and is still refused as stale goes again against
  // the newer tree, as long as its element is there.
  async function sendQueued(item) {
    const { body } = item;
    body.revision = revision;
    if (body.action === "setText") lastSentText.set(body.key, body.text);
    const answer = await deliver(body);
    if (!answer) {
      await resync();
      return;
    }
    const { status, payload } = answer;
    if (status === 200) {
      if (!applyAnswer(payload)) await resync();
    } else if (status === 404 || status === 403) {
      await openWindow(); // released while idle: start again
    } else if (status === 409 && item.waited && item.resends < maxResends) {
      await resync();
      if (targetShown(body.key)) {
        item.resends += 1;
        queue.unshift(item);
      }
    } else {
      console.warn(`event refused (${status}): ${payload.error}`);
      await resync();
    }
  }

  function send(action, element, extra = {}) {
    if (!element || !element.dataset.key) return;
    enqueue({ action, key: element.dataset.key, ...extra });
  }

  // Taps, switches, header taps and back.
  app.addEventListener("click", (event) => {
    if (suppressClick) {
      suppressClick = false;
      event.preventDefault();
      return;
    }
    const target = event.target.closest("[data-actions]");
    if (!target || target.matches("input, textarea, select")) return;
    if (target.disabled || target.closest(".disabled, [inert]")) return;
    const actions = target.dataset.actions.split(" ");
    if (target.getAttribute("role") === "switch") {
      send("setOn", target, { on: target.getAttribute("aria-checked") !== "true" });
    } else if (actions.includes("back")) {
      send("back", target);
    } else if (actions.includes("tap")) {
      send("tap", target);
    }
  });

  // Keyboard activation for elements that are not native buttons (sortable headers, rows).
  app.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    const target = event.target;
    if (target.matches("button, input, textarea, select") || !target.matches("[data-actions~=tap]")) return;
    event.preventDefault();
    send("tap", target);
  });

  app.addEventListener("input", (event) => {
    const field = event.target;
    if (field.matches("input[data-actions~=setText], textarea[data-actions~=setText]")) {
      send("setText", field, { text: field.value });
    }
  });

  app.addEventListener("change", (event) => {
    const picker = event.target;
    if (picker.matches("select.picker") && picker.value) {
      enqueue({ action: "tap", key: picker.value });
    }
  });

  // Escape closes the topmost sheet, as the system's swipe does.
  document.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    const sheets = app.querySelectorAll(".sheet-layer:not([inert]) > .sheet[data-actions~=dismiss]");
    if (sheets.length > 0) {
      event.preventDefault();
      send("dismiss", sheets[sheets.length - 1]);
    }
  });

  // Drags: leftward on a row with swipe actions, downward on a sheet's top edge.
  let drag = null;
  let suppressClick = false;
  let revealed = null;

  function closeSwipeReveal() {
    if (revealed && revealed.isConnected) revealed.classList.remove("revealed");
    revealed = null;
  }

  const swipeable = (row) =>
    row && (row.matches("[data-swipe-delete]") || row.querySelector(":scope > .swipe-actions"));

  app.addEventListener("pointerdown", (event) => {
    if (revealed && !event.target.closest(".swipe-actions")) closeSwipeReveal();
    if (event.button !== 0) return;
    const row = event.target.closest(".list-row, tr");
    const grip = event.target.closest(".sheet-grabber, .sheet .nav-bar");
    if (swipeable(row) && !event.target.closest("input, textarea, select, .swipe-actions, .switch")) {
      drag = { kind: "row", element: row, x: event.clientX, y: event.clientY, moved: false, shift: 0 };
    } else if (grip && !event.target.closest("button")) {
      drag = { kind: "sheet", element: grip.closest(".sheet"), x: event.clientX, y: event.clientY, moved: false, shift: 0 };
    }
  });

  window.addEventListener("pointermove", (event) => {
    if (!drag) return;
    const dx = event.clientX - drag.x;
    const dy = event.clientY - drag.y;
    const along = drag.kind === "row" ? -dx : dy;
    if (!drag.moved) {
      const across = drag.kind === "row" ? Math.abs(dy) : Math.abs(dx);
      if (along < 8 || along < across) return;
      drag.moved = true;
      drag.element.classList.add("dragging");
    }
    drag.shift = Math.max(0, along);
    if (drag.kind === "row") drag.element.style.setProperty("--swipe", `${-drag.shift}px`);
    else drag.element.style.transform = `translateY(${drag.shift}px)`;
  });

  window.addEventListener("pointerup", () => {
    if (!drag) return;
    const { kind, element, moved, shift } = drag;
    drag = null;
    if (!moved) return;
    suppressClick = true;
    setTimeout(() => (suppressClick = false), 0);
    element.classList.remove("dragging");
    element.style.removeProperty("--swipe");
    element.style.transform = "";
    if (kind === "sheet") {
      if (shift > sheetDismissDistance) send("dismiss", element);
    } else if (shift > element.offsetWidth * 0.5 && element.matches("[data-swipe-delete]")) {
      send("swipeDelete", element); // a full swipe
    } else if (shift > swipeRevealWidth / 2 && element.querySelector(":scope > .swipe-actions")) {
      element.classList.add("revealed");
      revealed = element;
    }
  });

  window.addEventListener("resize", () => {
    const now = sizeClass();
    if (session && now !== shownSizeClass) {
      shownSizeClass = now;
      enqueue({ action: "sizeClass", sizeClass: now });
    }
  });

  // A closed tab releases its window at once; the server also releases idle ones.
  window.addEventListener("pagehide", (event) => {
    if (session && !event.persisted) {
      closeSocket();
      call("POST", `/api/windows/${session.id}/close`, {}, true).catch(() => {});
    }
  });

  // For automation: which window this page shows, and its token for GET .../tree.
  Object.defineProperty(window, "webHost", {
    value: Object.freeze({
      get windowId() { return session && session.id; },
      get token() { return session && session.token; },
      get revision() { return revision; },
      get idle() { return !sending && queue.length === 0; },
      get transport() { return socket ? "websocket" : "http"; },
    }),
  });

  openWindow().catch((error) => showProblem(`The app could not be reached: ${error.message}`));
})();
