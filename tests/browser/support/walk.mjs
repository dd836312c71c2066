// Every screen a user of the configurator can reach, in an order that reaches each from the one
// before. The layout test checks each of them and `make screenshots` photographs them.
import { tablet } from "./harness.mjs";

// The texts the walk clicks on, as the configurator shows them in each language.
const texts = {
  en: {
    settings: "Settings", order: "Order", help: "Help", new: "New", back: "Back",
    details: "View selected details", sendOrder: "Send order", statistics: "Statistics",
    vehicles: "Vehicles", specials: "Specials", accessories: "Accessories", info: "Info",
  },
  de: {
    settings: "Einstellungen", order: "Bestellung", help: "Hilfe", new: "Neu", back: "Zurück",
    details: "Auswahl ansehen", sendOrder: "Bestellung senden", statistics: "Statistik",
    vehicles: "Fahrzeuge", specials: "Pakete", accessories: "Zubehör", info: "Info",
  },
};

// Resolves once the page has answered every event and drawn with its own font.
export async function settled(page) {
  await page.waitForFunction(() => window.webHost && window.webHost.idle && document.fonts.status === "loaded");
}

async function press(page, locator) {
  await locator.click();
  await settled(page);
}

const sheet = (page) => page.locator(".sheet-layer:not([inert]) [role=dialog]");
const toolbar = (page, name) => page.locator(".window-content").getByRole("button", { name, exact: true });
const link = (page, name) => sheet(page).getByRole("link", { name, exact: true });
const tab = (page, name) => page.getByRole("tab", { name, exact: true });

async function closeSheet(page) {
  await page.keyboard.press("Escape");
  await settled(page);
  await page.locator("[role=dialog]").waitFor({ state: "detached" });
}

// In regular width a sheet shows its sidebar beside the detail; in compact width the detail
// replaces the sidebar and its back control returns to it.
const back = (page, t) => press(page, sheet(page).getByRole("button", { name: t.back }).last());

async function openEntry(page, name, compact, t) {
  await press(page, link(page, name));
  return async () => {
    if (compact) await back(page, t);
  };
}

// The steps of the walk: each leaves the page on the screen it names.
export function configuratorWalk(language, viewport = tablet) {
  const t = texts[language];
  const compact = viewport.width < 700;
  const steps = [];
  const step = (name, go) => steps.push({ name, go });

  step("main-vehicles", async (page) => {
    await settled(page);
    await press(page, page.getByTestId("Vehicle").locator("tbody tr").first());
  });
  step("main-specials", (page) => press(page, tab(page, t.specials)));
  step("main-accessories", async (page) => {
    await press(page, tab(page, t.accessories));
    await press(page, page.getByTestId("Accessories").getByRole("switch").first());
  });

  const catalogues = [
    ["vehicles", t.vehicles, "Edit vehicles"],
    ["specials", t.specials, "Edit Specials"],
    ["accessories", t.accessories, "Edit Accessory"],
  ];
  step("settings", (page) => press(page, toolbar(page, t.settings)));
  for (const [name, entry, list] of catalogues) {
    let leave;
    step(`settings-${name}`, async (page) => {
      leave = await openEntry(page, entry, compact, t);
    });
    step(`settings-${name}-edit`, (page) =>
      press(page, sheet(page).getByTestId(list).getByRole("link").first()));
    step(`settings-${name}-new`, async (page) => {
      await back(page, t);
      await press(page, sheet(page).getByRole("link", { name: t.new }));
    });
    step(`settings-${name}-back`, async (page) => {
      await back(page, t);
      await leave();
    });
  }
  step("order", async (page) => {
    await closeSheet(page);
    await press(page, toolbar(page, t.order));
  });
  for (const [name, entry] of [["details", t.details], ["send", t.sendOrder], ["statistics", t.statistics]]) {
    let leave;
    step(`order-${name}`, async (page) => {
      leave = await openEntry(page, entry, compact, t);
    });
    step(`order-${name}-back`, async () => leave());
  }
  step("help", async (page) => {
    await closeSheet(page);
    await press(page, toolbar(page, t.help));
  });
  step("help-info", (page) => openEntry(page, t.info, compact, t));
  // Steps that only return to a screen already seen are not screens of their own.
  return steps.map((s) => ({ ...s, screen: !s.name.endsWith("-back") }));
}

// The greeting app: its screen, and its alert.
export function greetingWalk() {
  return [
    { name: "greeting", screen: true, go: (page) => settled(page) },
    {
      name: "greeting-alert",
      screen: true,
      go: async (page) => {
        await page.getByTestId("textField").fill("Anna");
        await settled(page);
        await press(page, page.getByTestId("button"));
        await page.locator("[role=alertdialog], [role=dialog]").waitFor();
      },
    },
  ];
}
