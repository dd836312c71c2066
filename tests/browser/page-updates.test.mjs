// The web host's answers to events carry only what changed; after every kind of event the page a
// user sees is the page the server would draw whole, and the answers were patches, not pages.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { phone, startBrowser, startServer, tablet } from "./support/harness.mjs";

let server;
let browser;

before(async () => {
  server = await startServer(process.env.WEB_DEMO);
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// Opens a page that records the shape of every event answer it receives, over its WebSocket or
// over HTTP.
async function openRecording(viewport) {
  const answers = [];
  const record = (body) => answers.push({ patches: Array.isArray(body.patches) });
  const page = await browser.open(server.url, viewport);
  page.on("websocket", (socket) =>
    socket.on("framereceived", ({ payload }) => {
      const answer = JSON.parse(payload);
      if (answer.status === 200) record(answer.body);
    }));
  page.on("response", async (response) => {
    if (response.url().endsWith("/events") && response.status() === 200) record(await response.json());
  });
  await page.reload(); // a fresh window, its socket opened under watch
  await page.locator(".window").waitFor();
  await page.waitForFunction(() => window.webHost.idle);
  return { page, answers };
}

// Waits until nothing is in flight, then compares the page with the whole page the server draws
// for the same revision (attributes compared as sets, as the DOM does).
async function assertPageIsWhole(page, after) {
  await page.waitForFunction(() => window.webHost.idle);
  const result = await page.evaluate(async () => {
    const response = await fetch(`/api/windows/${window.webHost.windowId}`, {
      headers: { "X-Window-Token": window.webHost.token },
    });
    const whole = await response.json();
    const template = document.createElement("template");
    template.innerHTML = whole.html;
    const shown = document.getElementById("app");
    return {
      sameRevision: whole.revision === window.webHost.revision,
      equal: template.content.firstChild.isEqualNode(shown.firstChild),
      shown: shown.innerHTML,
      whole: whole.html,
    };
  });
  assert.ok(result.sameRevision, `${after}: the page is not at the server's revision`);
  assert.ok(result.equal, `${after}: the patched page differs from the whole page\n` +
    `shown: ${result.shown}\nwhole: ${result.whole}`);
}

test("taps, typing, switches, pickers and sorting patch the page to what the server draws", async () => {
  const { page, answers } = await openRecording(tablet);
  const steps = [
    ["a row tap", () => page.getByRole("row", { name: /Apple/ }).click()],
    ["another row tap", () => page.getByRole("row", { name: /Pear/ }).click()],
    ["a button tap", () => page.getByTestId("DiscountButton").click()],
    ["typing", () => page.getByTestId("Discount").fill("12")],
    ["sorting", () => page.getByRole("columnheader", { name: "Price" }).click()],
    ["another tab", () => page.getByRole("tab", { name: "Order" }).click()],
    ["a switch", () => page.getByRole("switch", { name: "Express delivery" }).click()],
    ["a picker", () => page.getByRole("combobox", { name: "Size" }).selectOption({ label: "Large" })],
  ];
  for (const [name, step] of steps) {
    await step();
    await assertPageIsWhole(page, name);
  }
  assert.ok(answers.length >= steps.length, `answers seen: ${answers.length}`);
  assert.ok(answers.every((answer) => answer.patches), JSON.stringify(answers));
  await page.close();
});

test("sheets open and close as layers patched over the window", async () => {
  const { page, answers } = await openRecording(phone);
  const dialog = page.getByRole("dialog", { name: "Help" });
  await page.getByRole("button", { name: "Help" }).click();
  await dialog.waitFor();
  await assertPageIsWhole(page, "opening a sheet");
  await page.getByTestId("CloseHelp").click();
  await dialog.waitFor({ state: "detached" });
  await assertPageIsWhole(page, "closing a sheet");
  assert.ok(answers.every((answer) => answer.patches), JSON.stringify(answers));
  await page.close();
});
