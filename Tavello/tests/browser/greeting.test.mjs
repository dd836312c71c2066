// Tavello in a real browser: type a name, press the button, read the greeting alert, close it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { eventually, phone, startBrowser, startServer } from "../../../tests/browser/support/harness.mjs";

let server;
let browser;

before(async () => {
  server = await startServer(process.env.TAVELLO, ["serve"]);
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// The presented alert: a modal dialog over the screen.
const alertOf = (page) => page.locator('[role="alertdialog"], [role="dialog"]');

test("the alert greets the name exactly as typed and Thanks closes it", async () => {
  const page = await browser.open(server.url, phone);
  const field = page.getByTestId("textField");
  assert.equal(await field.getAttribute("placeholder"), "Your name");
  await field.pressSequentially("Anna %@ %d", { delay: 10 });
  await eventually(() => field.inputValue(), "Anna %@ %d");
  await page.getByTestId("button").click();

  const alert = alertOf(page);
  await alert.waitFor();
  assert.equal(await alert.getByText("Hello, Anna %@ %d!", { exact: true }).count(), 1);
  assert.equal(await alert.getByText("Have a wonderful day.", { exact: true }).count(), 1);
  assert.equal(await page.getByTestId("button").isDisabled(), true); // modal: the screen waits

  await alert.getByRole("button", { name: "Thanks" }).click();
  await alert.waitFor({ state: "detached" });
  assert.equal(await field.inputValue(), "Anna %@ %d");
  assert.equal(await page.getByTestId("button").isDisabled(), false);
  await page.close();
});

test("an empty field greets the stranger", async () => {
  const page = await browser.open(server.url, phone);
  await page.getByRole("button", { name: "Say hello" }).click();
  const alert = alertOf(page);
  await alert.waitFor();
  assert.equal(await alert.getByText("Hello, stranger!", { exact: true }).count(), 1);
  assert.deepEqual(await alert.getByRole("button").allTextContents(), ["Thanks"]);
  await page.close();
});
