// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speed in Debian's headless Chromium, from the local server:
//   load    navigation to the first chart drawn, empty cache (goal ≤ 300 ms);
//   edit    an edit to the chart redrawn, 200 edits to four fields
//           (goal ≤ 16 ms at p95);
//   size    everything a first visit loads, as transferred (goal ≤ 300 KB).
// Each figure comes with a yardstick measured in the same run: a bare page
// with one line of text from the same server, and the same edits made to an
// input with no listener, so that the machine's load shows in both.
// Usage: node bench/bench.mjs [site folder] [runs]
import { mkdtempSync, rmSync, writeFileSync, cpSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveSite } from "../serve.mjs";
import { launchBrowser } from "../tests/browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] ?? join(here, "../../build-web/site"));
const runs = Number(process.argv[3] ?? 21);
const EDITS = 200;

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => `${v.toFixed(1)} ms`;

// The site and, beside it, the yardstick page.
const root = mkdtempSync(join(tmpdir(), "magcirc-bench-"));
cpSync(site, root, { recursive: true });
writeFileSync(
  join(root, "bare.html"),
  `<!doctype html><html lang="ru"><meta charset="utf-8"><title>-</title><p id="p">Рабочая точка</p><input id="i">` +
    `<script>requestAnimationFrame(()=>performance.mark("magcirc-first-chart"))</script></html>`,
);
const { server, url } = await serveSite(root);
const browser = await launchBrowser();

// One cold visit in a fresh context: no cache, no service worker.
async function visit(path) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  let bytes = 0;
  session.on("Network.loadingFinished", (event) => {
    bytes += event.encodedDataLength;
  });
  await page.goto(url + path, { waitUntil: "load" });
  await page.waitForFunction(() => performance.getEntriesByName("magcirc-first-chart").length > 0, { timeout: 10_000 });
  const firstChart = await page.evaluate(() => performance.getEntriesByName("magcirc-first-chart")[0].startTime);
  // Let the service worker's precache finish before the context goes.
  await new Promise((done) => setTimeout(done, 50));
  await context.close();
  return { firstChart, bytes };
}

// Edits as a user makes them, in turn to F1, L2, S3 and K1 (each a good
// value near the default, the comma as the separator), and on the yardstick
// page to its one input; each timed from the input event to the redrawn
// chart laid out.
async function edits(path, selectors) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url + path, { waitUntil: "load" });
  await page.waitForFunction(() => performance.getEntriesByName("magcirc-first-chart").length > 0);
  const times = await page.evaluate(
    async (selectors, count) => {
      const values = [["139,5", "140", "141,25", "138"], ["0,055", "0,06", "0,05", "0,065"], ["4,2", "4,4", "4", "4,3"], ["1", "1,5", "2", "0,5"]];
      const out = [];
      for (let i = 0; i < count; i++) {
        const which = i % selectors.length;
        const field = document.querySelector(selectors[which]);
        field.value = values[which][Math.floor(i / selectors.length) % 4];
        const start = performance.now();
        field.dispatchEvent(new Event("input", { bubbles: true }));
        document.body.getBoundingClientRect();
        void document.body.offsetHeight;
        out.push(performance.now() - start);
        // A frame between edits, as between a user's keystrokes.
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      }
      return out;
    },
    selectors,
    EDITS,
  );
  await context.close();
  return times;
}

const ours = [];
const bare = [];
let bytes = 0;
for (let i = 0; i < runs; i++) {
  // Interleaved, so that both see the same moments of the machine.
  const visitOurs = await visit("");
  ours.push(visitOurs.firstChart);
  bytes = visitOurs.bytes;
  bare.push((await visit("bare.html")).firstChart);
}
const edit = await edits("", ["#mmf1", "#length2", "#area3", "#weight1"]);
const editBare = await edits("bare.html", ["#i"]);

await browser.close();
server.close();
rmSync(root, { recursive: true, force: true });

const medianOurs = quantile(ours, 0.5);
const medianBare = quantile(bare, 0.5);
console.log(`magcirc page benchmark, ${runs} cold visits, ${EDITS} edits, headless Chromium, ${new Date().toISOString()}`);
console.log(
  `navigation to first chart: median ${ms(medianOurs)}, max ${ms(Math.max(...ours))} (goal ≤ 300 ms); ` +
    `bare page ${ms(medianBare)}; ratio ${(medianOurs / medianBare).toFixed(2)}`,
);
console.log(
  `edit to chart redrawn: p50 ${ms(quantile(edit, 0.5))}, p95 ${ms(quantile(edit, 0.95))}, max ${ms(Math.max(...edit))} ` +
    `(goal p95 ≤ 16 ms); bare input p95 ${ms(quantile(editBare, 0.95))}`,
);
console.log(`first visit transferred: ${(bytes / 1024).toFixed(1)} KB compressed (goal ≤ 300 KB)`);
