// How the page delivers events when the server answers slowly: the configurator with every event
// held back by the server, so that the user acts while an event is in flight, every time.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { eventually, startBrowser, startServer, tablet } from "./support/harness.mjs";

const eventDelayMs = 1500;
let server;
let browser;
const storeFolder = mkdtempSync(join(tmpdir(), "velmora-store-"));

before(async () => {
  server = await startServer(process.env.VELMORA, [
    "serve", "--store", join(storeFolder, "store.sqlite"), "--locale", "en_US",
    "--event-delay", String(eventDelayMs),
  ]);
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(storeFolder, { recursive: true, force: true });
});

const idle = (page) => page.waitForFunction(() => window.webHost.idle, null, { timeout: 60000 });
const inFlight = (page) => page.evaluate(() => !window.webHost.idle);

// The value the app holds for an element, as tools read it from the tree.
const serverValue = (page, identifier) =>
  page.evaluate(async (wanted) => {
    const { windowId, token } = window.webHost;
    const answer = await fetch(`/api/windows/${windowId}/tree`, { headers: { "X-Window-Token": token } });
    const find = (element) =>
      element.identifier === wanted ? element : element.children.map(find).find(Boolean);
    return find((await answer.json()).tree)?.value;
  }, identifier);

test("a hundred characters typed fast all arrive, in order", async () => {
  const page = await browser.open(server.url, tablet);
  await eventually(() => page.evaluate(() => window.webHost.transport), "websocket");
  const field = page.getByTestId("DiscountValue");
  await field.fill("");
  assert.equal(await inFlight(page), true);
  const typed = Array.from({ length: 100 }, (_, i) => "abcdefghijklmnopqrstuvwxyz0123456789"[(i * 7) % 36]).join("");
  await page.keyboard.type(typed);
  await idle(page);
  assert.equal(await field.inputValue(), typed);
  assert.equal(await serverValue(page, "DiscountValue"), typed);
  await page.close();
});

test("Escape pressed while an event is in flight closes the sheet", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByRole("button", { name: "Settings" }).click();
  const sheet = page.getByRole("dialog");
  await sheet.waitFor({ timeout: 60000 });
  await idle(page);
  await sheet.getByRole("link", { name: "New" }).or(sheet.getByRole("button", { name: "New" })).click();
  assert.equal(await inFlight(page), true);
  await page.keyboard.press("Escape");
  await sheet.waitFor({ state: "detached", timeout: 60000 });
  await page.close();
});

test("without WebSockets the page sends its events over HTTP", async () => {
  const page = await browser.open(server.url, tablet, (fresh) =>
    fresh.addInitScript(() => delete window.WebSocket));
  await page.getByTestId("DiscountButton").click();
  await idle(page);
  assert.equal(await page.evaluate(() => window.webHost.transport), "http");
  assert.equal(await page.getByTestId("DiscountValue").inputValue(), "5");
  assert.equal(await serverValue(page, "DiscountValue"), "5");
  await page.close();
});
