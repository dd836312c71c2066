// Photographs every screen of the configurator and the greeting app, on a phone and a tablet, in
// English and German: node screenshots.mjs VELMORA TAVELLO OUTPUT_FOLDER
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { phone, startBrowser, startServer, tablet } from "./support/harness.mjs";
import { configuratorWalk, greetingWalk } from "./support/walk.mjs";

const [velmora, tavello, output] = process.argv.slice(2);
if (!velmora || !tavello || !output) {
  console.error("usage: node screenshots.mjs VELMORA TAVELLO OUTPUT_FOLDER");
  process.exit(2);
}
mkdirSync(output, { recursive: true });

const languages = { en: "en_US", de: "de_DE" };
const widths = { phone, tablet };
const store = mkdtempSync(join(tmpdir(), "velmora-screenshots-"));
const browser = await startBrowser();
let count = 0;

async function photograph(app, language, server, walk) {
  for (const [width, viewport] of Object.entries(widths)) {
    const page = await browser.open(server.url, viewport);
    let index = 0;
    for (const step of walk(language, viewport)) {
      await step.go(page);
      if (!step.screen) continue;
      const file = `${app}-${language}-${width}-${String(++index).padStart(2, "0")}-${step.name}.png`;
      await page.screenshot({ path: join(output, file) });
      count++;
    }
    await page.close();
  }
}

try {
  for (const [language, locale] of Object.entries(languages)) {
    const configurator = await startServer(velmora, ["serve", "--store", join(store, `${language}.sqlite`), "--locale", locale]);
    try {
      await photograph("velmora", language, configurator, configuratorWalk);
    } finally {
      await configurator.stop();
    }
    const greeting = await startServer(tavello, ["serve", "--locale", locale]);
    try {
      await photograph("tavello", language, greeting, greetingWalk);
    } finally {
      await greeting.stop();
    }
  }
  console.log(`${count} screenshots in ${output}`);
} finally {
  await browser.close();
  rmSync(store, { recursive: true, force: true });
}
