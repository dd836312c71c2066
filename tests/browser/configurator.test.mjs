// The configurator in a real browser: the main paths a user and a GUI test tool take.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { eventually, phone, startBrowser, startServer, tablet } from "./support/harness.mjs";

let server;
let browser;
const storeFolder = mkdtempSync(join(tmpdir(), "velmora-store-"));

before(async () => {
  server = await startServer(process.env.VELMORA, ["serve", "--store", join(storeFolder, "store.sqlite"), "--locale", "en_US"]);
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(storeFolder, { recursive: true, force: true });
});

const value = (page, testId) => () => page.getByTestId(testId).first().inputValue();
const euros = (text) => text.replace(/\s/g, " ");

test("picking a vehicle shows its price as the base price", async () => {
  const page = await browser.open(server.url, tablet);
  await eventually(value(page, "BasePrice"), "0");
  await page.getByTestId("Vehicle").getByRole("row", { name: /Civetta 1\.2/ }).click();
  await eventually(async () => euros(await value(page, "BasePrice")()), "18.490,00 €");
  await page.close();
});

test("-5% raises the discount by five and the final price follows", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByTestId("Vehicle").getByRole("row", { name: /Civetta 1\.2/ }).click();
  const discount = page.getByTestId("DiscountValue");
  await discount.fill("10");
  await page.getByTestId("DiscountButton").click();
  await eventually(() => discount.inputValue(), "15");
  await eventually(async () => euros(await value(page, "CalculatedPrice")()), "15.716,50 €");
  await page.close();
});

test("picking a special switches on exactly its accessories", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByRole("tab", { name: "Specials" }).click();
  const picker = page.getByRole("combobox", { name: "Selected" });
  await picker.selectOption(await picker.locator("option", { hasText: "Comfort package" }).getAttribute("value"));
  await page.getByRole("tab", { name: "Accessories" }).click();
  const active = (id) => page.getByTestId("Accessories").getByRole("row", { name: new RegExp(id) }).getByRole("switch");
  await eventually(() => active("ACC-01").getAttribute("aria-checked"), "true");
  assert.equal(await active("ACC-07").getAttribute("aria-checked"), "true");
  assert.equal(await active("ACC-11").getAttribute("aria-checked"), "true");
  assert.equal(await active("ACC-02").getAttribute("aria-checked"), "false");
  await page.close();
});

test("the price switch decides whether accessories count", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByRole("tab", { name: "Accessories" }).click();
  await page.getByTestId("Accessories").getByRole("row", { name: /ACC-02/ }).getByRole("switch").click();
  await eventually(async () => euros(await value(page, "AccessoryPrice")()), "349,00 €");
  const priceSwitch = page.getByTestId("AddAccessoryPrice");
  await priceSwitch.click();
  await eventually(() => priceSwitch.getAttribute("aria-checked"), "false");
  await eventually(async () => euros(await value(page, "AccessoryPrice")()), "0,00 €");
  await page.close();
});

test("a vehicle created in Settings appears in the vehicle table", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByRole("button", { name: "Settings" }).click();
  const sheet = page.getByRole("dialog");
  await sheet.waitFor();
  await sheet.getByRole("link", { name: "New" }).or(sheet.getByRole("button", { name: "New" })).click();
  await page.getByTestId("Vehicle Name").fill("Test Car");
  await page.getByTestId("Vehicle ID").fill("T-1");
  await page.getByTestId("Vehicle Price").fill("12345");
  await page.getByRole("button", { name: "Create Vehicle" }).click();
  // A key pressed while an event is in flight is stamped with the older tree and refused.
  await page.waitForFunction(() => window.webHost.idle);
  await page.keyboard.press("Escape");
  await sheet.waitFor({ state: "detached" });
  await page.getByTestId("Vehicle").getByRole("row", { name: /Test Car/ }).waitFor();
  await page.close();
});

test("Reset in Help clears the selection and closes the sheet", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByTestId("Vehicle").getByRole("row", { name: /Civetta 1\.2/ }).click();
  await eventually(async () => euros(await value(page, "BasePrice")()), "18.490,00 €");
  await page.getByRole("button", { name: "Help" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Reset" }).click();
  await page.getByRole("dialog").waitFor({ state: "detached" });
  await eventually(value(page, "BasePrice"), "0");
  await page.close();
});

test("a phone shows one table column, a tablet all three", async () => {
  const small = await browser.open(server.url, phone);
  assert.deepEqual(await small.getByTestId("Vehicle").getByRole("columnheader").allTextContents(), ["Model"]);
  const wide = await browser.open(server.url, tablet);
  assert.deepEqual(await wide.getByTestId("Vehicle").getByRole("columnheader").allTextContents(), ["Model", "ID", "Price"]);
  await small.close();
  await wide.close();
});

test("the about page leaves an empty line under the product line", async () => {
  const page = await browser.open(server.url, tablet);
  await page.getByRole("button", { name: "Help" }).click();
  const product = page.getByRole("dialog").getByText("Velmorator iOS Version 1.0");
  await product.waitFor();
  // Measured in one go: the sheet may still be sliding in.
  const { gap, lineHeight } = await product.evaluate((text) => {
    const notice = text.nextElementSibling;
    return {
      gap: notice.getBoundingClientRect().top - text.getBoundingClientRect().top,
      lineHeight: parseFloat(getComputedStyle(notice).lineHeight),
    };
  });
  // The product line, an empty line, then the notice.
  assert.ok(gap >= 2 * lineHeight, `the notice starts ${gap} px below the product line (line height ${lineHeight} px)`);
  await page.close();
});
