// SPDX-License-Identifier: GPL-3.0-or-later
// The page's screenshots for the README, at a desktop's and a phone's size,
// from the built site in headless Chromium, steel 1211 chosen.
// Usage: node screenshots.mjs <site folder> <output folder>
import { resolve } from "node:path";
import { serveSite } from "./serve.mjs";
import { launchBrowser, openPage } from "./tests/browser.mjs";

const [site, out] = process.argv.slice(2).map((p) => resolve(p));
if (!site || !out) {
  console.error("usage: node screenshots.mjs <site folder> <output folder>");
  process.exit(2);
}
const { server, url } = await serveSite(site);
const browser = await launchBrowser();
for (const { name, width, height, mobile } of [
  { name: "web-desktop.png", width: 1280, height: 800, mobile: false },
  { name: "web-phone.png", width: 360, height: 740, mobile: true },
]) {
  const { page } = await openPage(browser, url, { width, height, mobile, scale: mobile ? 2 : 1 });
  await page.select("#steel", "1211");
  if (mobile) await page.$eval("#chart", (e) => e.closest(".chart-section").scrollIntoView());
  await page.screenshot({ path: resolve(out, name) });
  await page.close();
}
await browser.close();
server.close();
