// Starts an app server and a headless Chromium for one test file, and cleans both up.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

// playwright-core is installed with the web host's npm packages.
const require = createRequire(new URL("../../../platform/ui/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

export const phone = { width: 390, height: 844 };
export const tablet = { width: 1024, height: 768 };

// Runs `command ...args --port 0` and resolves once it prints the address it listens on.
export function startServer(command, args = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, [...args, "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`${command} did not print its address:\n${output}`));
    }, 20000);
    const listen = (chunk) => {
      output += chunk;
      const match = output.match(/https?:\/\/[^\s]+/);
      if (match) {
        clearTimeout(timer);
        resolve({
          url: match[0],
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once("exit", done);
            child.kill("SIGTERM");
          }),
        });
      }
    };
    child.stdout.on("data", listen);
    child.stderr.on("data", (chunk) => (output += chunk));
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${command} ended with ${code} before listening:\n${output}`));
    });
  });
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "browser-test-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Sheets and alerts appear at once: nothing is measured or clicked halfway through a slide.
    reducedMotion: "reduce",
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
  return {
    // A new browser window on the app, at the given size, once its screen is shown; `prepare`
    // runs before the page loads (init scripts).
    async open(url, viewport = tablet, prepare = async () => {}) {
      const page = await context.newPage();
      await page.setViewportSize(viewport);
      await prepare(page);
      await page.goto(url);
      await page.locator(".window").waitFor();
      return page;
    },
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Polls `read` until it returns `expected` (compared as JSON), or fails with the last value.
export async function eventually(read, expected, timeout = 5000) {
  const want = JSON.stringify(expected);
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await read();
    if (JSON.stringify(last) === want) return;
    if (Date.now() > deadline) {
      throw new Error(`expected ${want}, still ${JSON.stringify(last)} after ${timeout} ms`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
