// Every screen of the configurator, on a phone and a tablet, in English and German, laid out so that
// a user can read and reach everything: no overlapping controls, no text cut without an ellipsis,
// every list scrollable to its end.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { phone, startBrowser, startServer, tablet } from "./support/harness.mjs";
import { layoutProblems, unreachableRows } from "./support/layout.mjs";
import { configuratorWalk } from "./support/walk.mjs";

let browser;
const storeFolder = mkdtempSync(join(tmpdir(), "velmora-layout-"));

before(async () => {
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  rmSync(storeFolder, { recursive: true, force: true });
});

for (const [language, locale] of [["en", "en_US"], ["de", "de_DE"]]) {
  describe(`in ${locale}`, () => {
    let server;
    before(async () => {
      server = await startServer(process.env.VELMORA, ["serve", "--store", join(storeFolder, `${language}.sqlite`), "--locale", locale]);
    });
    after(async () => server?.stop());

    for (const [width, viewport] of [["phone", phone], ["tablet", tablet]]) {
      test(`every screen on a ${width} is laid out without cut or covered parts`, async () => {
        const page = await browser.open(server.url, viewport);
        const problems = [];
        for (const step of configuratorWalk(language, viewport)) {
          await step.go(page);
          if (!step.screen) continue;
          for (const problem of [...(await layoutProblems(page)), ...(await unreachableRows(page))]) {
            problems.push(`${step.name}: ${problem}`);
          }
        }
        await page.close();
        assert.deepEqual(problems, []);
      });
    }
  });
}
