// The web host in a real browser, on its small demo app (a fruit stand): what users and test tools
// see and do — roles, names and test ids, taps, typing, switches, pickers, sorting, sheets, widths.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { eventually, phone, startBrowser, startServer, tablet } from "./support/harness.mjs";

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

const value = (page, testId) => () => page.getByTestId(testId).inputValue();
const rowNames = (page) => () =>
  page.locator("tbody tr").evaluateAll((rows) => rows.map((row) => row.cells[0].textContent.trim()));

describe("taps and typing", () => {
  test("selecting a row shows its price in the panel", async () => {
    const page = await browser.open(server.url);
    await eventually(value(page, "BasePrice"), "0 ct");
    await page.getByRole("row", { name: /Apple/ }).click();
    await eventually(value(page, "BasePrice"), "120 ct");
    assert.equal(await page.getByRole("row", { name: /Apple/ }).getAttribute("aria-selected"), "true");
    await page.close();
  });

  test("each tap on -5% raises the discount by five", async () => {
    const page = await browser.open(server.url);
    await page.getByRole("row", { name: /Apple/ }).click();
    await page.getByTestId("DiscountButton").click();
    await page.getByTestId("DiscountButton").click();
    await page.getByTestId("DiscountButton").click();
    await eventually(value(page, "Discount"), "15");
    await eventually(value(page, "FinalPrice"), "102 ct");
    await page.close();
  });

  test("every keystroke reaches the app while focus and caret stay in the field", async () => {
    const page = await browser.open(server.url, phone);
    await page.getByRole("tab", { name: "Order" }).click();
    const note = page.getByRole("textbox", { name: "Note" });
    await note.click();
    await note.pressSequentially("Ripe ones", { delay: 15 });
    await eventually(() => page.getByTestId("NoteEcho").textContent(), "Note: Ripe ones");
    assert.equal(await note.evaluate((field) => field === document.activeElement), true);
    assert.equal(await note.evaluate((field) => field.selectionStart), "Ripe ones".length);
    await page.keyboard.press("Home");
    await page.keyboard.type(">");
    await eventually(() => page.getByTestId("NoteEcho").textContent(), "Note: >Ripe ones");
    assert.equal(await note.evaluate((field) => field.selectionStart), 1);
    await page.close();
  });

  test("switches and pickers change the app's values", async () => {
    const page = await browser.open(server.url);
    await page.getByRole("tab", { name: "Order" }).click();
    const express = page.getByRole("switch", { name: "Express delivery" });
    assert.equal(await express.getAttribute("aria-checked"), "false");
    await express.click();
    await eventually(() => express.getAttribute("aria-checked"), "true");
    const size = page.getByRole("combobox", { name: "Size" });
    assert.equal(await size.evaluate((select) => select.selectedOptions[0].text), "Medium");
    await size.selectOption({ label: "Large" });
    await eventually(() => size.evaluate((select) => select.selectedOptions[0].text), "Large");
    await page.close();
  });

  test("disabled controls are shown and cannot be used", async () => {
    const page = await browser.open(server.url);
    assert.equal(await page.getByTestId("BasePrice").isDisabled(), true);
    await page.getByRole("tab", { name: "Order" }).click();
    const send = page.getByRole("button", { name: "Send order" });
    assert.equal(await send.isDisabled(), true);
    await page.close();
  });
});

describe("tables, sheets and widths", () => {
  test("tapping a sortable header sorts and tells its direction", async () => {
    const page = await browser.open(server.url, tablet);
    const price = page.getByRole("columnheader", { name: "Price" });
    assert.equal(await price.getAttribute("aria-sort"), "none");
    await price.click();
    await eventually(() => price.getAttribute("aria-sort"), "ascending");
    await eventually(rowNames(page), ["Fig", "Pear", "Apple"]);
    await price.click();
    await eventually(() => price.getAttribute("aria-sort"), "descending");
    await eventually(rowNames(page), ["Apple", "Pear", "Fig"]);
    await page.close();
  });

  test("a sheet opens from the toolbar and closes by Escape, by a swipe down and by its button", async () => {
    const page = await browser.open(server.url, phone);
    const help = page.getByRole("button", { name: "Help" });
    const dialog = page.getByRole("dialog", { name: "Help" });

    await help.click();
    await dialog.waitFor();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    await help.click();
    await dialog.waitFor();
    // The grabber is where the finger goes once the sheet has slid in.
    await dialog.evaluate((sheet) => Promise.all(sheet.getAnimations().map((animation) => animation.finished)));
    const grabber = await page.locator(".sheet-grabber").boundingBox();
    await page.mouse.move(grabber.x + grabber.width / 2, grabber.y + 2);
    await page.mouse.down();
    for (let y = 20; y <= 300; y += 20) await page.mouse.move(grabber.x + grabber.width / 2, grabber.y + y);
    await page.mouse.up();
    await dialog.waitFor({ state: "detached" });

    await help.click();
    await page.getByTestId("CloseHelp").click();
    await dialog.waitFor({ state: "detached" });
    await page.close();
  });

  test("compact width shows one column and regular width all; resizing switches", async () => {
    const page = await browser.open(server.url, phone);
    assert.deepEqual(await page.getByRole("columnheader").allTextContents(), ["Fruit"]);
    await page.setViewportSize(tablet);
    await eventually(() => page.getByRole("columnheader").allTextContents(), ["Fruit", "ID", "Price"]);
    assert.equal(await page.locator(".window.regular").count(), 1);
    await page.close();
  });

  test("every browser window has its own app window", async () => {
    const first = await browser.open(server.url);
    const second = await browser.open(server.url);
    await first.getByTestId("DiscountButton").click();
    await eventually(value(first, "Discount"), "5");
    assert.equal(await second.getByTestId("Discount").inputValue(), "0");
    await first.close();
    await second.close();
  });

  test("tools can read the element tree as JSON", async () => {
    const page = await browser.open(server.url);
    const tree = await page.evaluate(async () => {
      const response = await fetch(`/api/windows/${window.webHost.windowId}/tree`, {
        headers: { "X-Window-Token": window.webHost.token },
      });
      return response.json();
    });
    const identifiers = [];
    const walk = (element) => {
      if (element.identifier) identifiers.push(`${element.role}:${element.identifier}`);
      element.children.forEach(walk);
    };
    walk(tree.tree);
    assert.ok(identifiers.includes("table:Fruits"), identifiers.join(", "));
    assert.ok(identifiers.includes("button:DiscountButton"), identifiers.join(", "));
    await page.close();
  });
});
