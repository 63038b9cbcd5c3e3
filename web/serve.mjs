// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built site on 127.0.0.1 and prints its address: for trying the
// page, for its browser tests and for the benchmark. Static files only,
// compressed when the browser accepts it, as a static web host would.
// Usage: node serve.mjs [<site folder> [port]]   (port 0: any free port)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

export async function serveSite(siteDir, port = 0) {
  const root = resolve(siteDir);
  const compressedCache = new Map();
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url ?? "/", "http://localhost").pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      let body = await readFile(file);
      const headers = {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
      };
      if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "") && extname(file) !== ".png") {
        const key = `${file}:${body.length}`;
        if (!compressedCache.has(key)) compressedCache.set(key, gzipSync(body, { level: 9 }));
        body = compressedCache.get(key);
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      response.writeHead(200, { ...headers, "Content-Length": body.length });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
      response.end("Не найдено\n");
    }
  });
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  const address = server.address();
  return { server, url: `http://127.0.0.1:${address.port}/` };
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [siteDir = join(dirname(new URL(import.meta.url).pathname), "../build-web/site"), port = "8080"] =
    process.argv.slice(2);
  const { url } = await serveSite(siteDir, Number(port));
  console.log(`magcirc: the page is served at ${url} (Ctrl+C stops)`);
}
