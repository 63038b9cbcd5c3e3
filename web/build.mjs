// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the site: type-checks the page's TypeScript, bundles it with
// esbuild, and lays out static files only in the output folder (any static
// web host can serve it). Usage: node build.mjs [<wasm folder> <site folder>]
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import * as esbuild from "esbuild";

const here = dirname(fileURLToPath(import.meta.url));
// By default the folders of the preset "web".
const [wasmDir, siteDir] = [
  process.argv[2] ?? join(here, "../build-web/web"),
  process.argv[3] ?? join(here, "../build-web/site"),
].map((p) => resolve(p));

execFileSync(join(here, "node_modules/.bin/tsc"), ["--noEmit", "-p", join(here, "tsconfig.json")], { stdio: "inherit" });

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });

const target = ["chrome100", "firefox100", "safari15"];
await esbuild.build({
  entryPoints: [join(here, "src/main.ts")],
  outfile: join(siteDir, "app.js"),
  bundle: true,
  format: "esm",
  minify: true,
  target,
  external: ["./magcirc.mjs"],
  legalComments: "none",
  logLevel: "warning",
});
// The module Emscripten wrote, minified like the rest.
await esbuild.build({
  entryPoints: [join(wasmDir, "magcirc.mjs")],
  outfile: join(siteDir, "magcirc.mjs"),
  format: "esm",
  minify: true,
  target,
  logLevel: "warning",
});
copyFileSync(join(wasmDir, "magcirc.wasm"), join(siteDir, "magcirc.wasm"));
await esbuild.build({
  entryPoints: [join(here, "static/app.css")],
  outfile: join(siteDir, "app.css"),
  minify: true,
  logLevel: "warning",
});
copyFileSync(join(here, "static/index.html"), join(siteDir, "index.html"));
copyFileSync(join(here, "static/manifest.webmanifest"), join(siteDir, "manifest.webmanifest"));
copyFileSync(join(here, "../resources/icons/magcirc.svg"), join(siteDir, "icon.svg"));

// The service worker last: its version is the hash of everything else.
const assets = readdirSync(siteDir).sort();
const hash = createHash("sha256");
for (const name of assets) hash.update(name).update(readFileSync(join(siteDir, name)));
await esbuild.build({
  entryPoints: [join(here, "src/sw.ts")],
  outfile: join(siteDir, "sw.js"),
  minify: true,
  target,
  define: {
    MAGCIRC_VERSION: JSON.stringify(hash.digest("hex").slice(0, 16)),
    MAGCIRC_ASSETS: JSON.stringify(["./", ...assets]),
  },
  logLevel: "warning",
});

let raw = 0;
let compressed = 0;
for (const name of readdirSync(siteDir)) {
  const bytes = readFileSync(join(siteDir, name));
  raw += bytes.length;
  compressed += gzipSync(bytes, { level: 9 }).length;
}
console.log(`magcirc: site in ${siteDir}: ${Math.round(raw / 1024)} KB, ${Math.round(compressed / 1024)} KB gzip-compressed`);
