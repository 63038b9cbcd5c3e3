// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's headless Chromium, used as a user would: its numbers
// against magcirc-solve, bad entries, curve files against the desktop's,
// the chart's zoom and pan, exports, a phone's screen, offline, print.
// Environment: MAGCIRC_SITE (the built site), MAGCIRC_SOLVE (magcirc-solve),
// MAGCIRC_CURVES (the desktop's steel curve files), MAGCIRC_CHROMIUM.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { serveSite } from "../serve.mjs";
import { launchBrowser, openPage } from "./browser.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const SITE = process.env.MAGCIRC_SITE ?? join(repo, "build-web/site");
const SOLVE = process.env.MAGCIRC_SOLVE ?? join(repo, "build/cli/magcirc-solve");
const CURVES = process.env.MAGCIRC_CURVES ?? join(repo, "build/curves");
const STEELS = ["1211", "1411", "1511", "2013", "cast"];

let server;
let url;
let browser;
const scratch = mkdtempSync(join(tmpdir(), "magcirc-page-test-"));

before(async () => {
  ({ server, url } = await serveSite(SITE));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function solve(args) {
  return JSON.parse(execFileSync(SOLVE, [...args, "--json"], { encoding: "utf8" }));
}

// The layout the desktop's copied table uses for every number: the general
// format with the shortest digits that read back (scientific below 1E-4 and
// from 1E15), written here independently of the program's own code.
function exactText(value, separator) {
  if (Object.is(value, 0)) return "0";
  if (Object.is(value, -0)) return "-0";
  const [mantissa, exponentText] = value.toExponential().split("e");
  const negative = mantissa.startsWith("-");
  const digits = mantissa.replace("-", "").replace(".", "");
  const exponent = Number(exponentText);
  let text;
  if (exponent < -4 || exponent >= 15) {
    text = digits[0] + (digits.length > 1 ? separator + digits.slice(1) : "") + "E" + exponent;
  } else if (exponent < 0) {
    text = "0" + separator + "0".repeat(-exponent - 1) + digits;
  } else if (digits.length > exponent + 1) {
    text = digits.slice(0, exponent + 1) + separator + digits.slice(exponent + 1);
  } else {
    text = digits + "0".repeat(exponent + 1 - digits.length);
  }
  return (negative ? "-" : "") + text;
}

function expectedTable(json, separator) {
  let text = "Um, А";
  for (const column of ["Φ%, Тл·см²", "Φ%, Вб", "B%, Тл", "H%, А/м"]) {
    for (const k of [1, 2, 3]) text += "\t" + column.replace("%", k);
  }
  text += "\tНевязка, Тл·см²\n";
  for (const point of json.operating_points) {
    const cells = [point.Um, ...point.flux, ...point.flux_wb, ...point.B, ...point.H, point.residual];
    text += cells.map((v) => exactText(v, separator)).join("\t") + "\n";
  }
  assert.equal(json.zero_intervals.length, 0, "these circuits have a single operating point");
  return text;
}

// The figures of the results box as numbers, in the order shown.
function boxNumbers(lines, separator) {
  const figures = [];
  for (const line of lines.slice(1)) {
    for (const match of line.matchAll(/= (-?[\d.,E-]+)/g)) figures.push(Number(match[1].replace(separator, ".")));
  }
  return figures;
}

async function pageState(page) {
  return page.evaluate(() => ({
    box: [...document.querySelectorAll("#op-box div")].map((d) => d.textContent),
    table: document.getElementById("results-table").textContent,
    separator: new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal").value === "," ? "," : ".",
    labels: [...document.querySelectorAll("#chart svg text")].map((t) => t.textContent).join(" "),
  }));
}

// Selects the field's whole text, erases it and types the new one key by key.
async function typeInto(page, selector, text) {
  await page.focus(selector);
  await page.$eval(selector, (e) => e.select());
  await page.keyboard.press("Backspace");
  if (text) await page.type(selector, text);
}

async function chooseSteel(page, key) {
  await page.select("#steel", key);
}

async function copiedText(page) {
  await page.click("#copy-results");
  return page.evaluate(() => navigator.clipboard.readText());
}

async function downloadsTo(page) {
  const folder = mkdtempSync(join(scratch, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  return folder;
}

async function downloaded(folder, name) {
  const path = join(folder, name);
  for (let i = 0; i < 100; i++) {
    if (existsSync(path) && !readdirSync(folder).some((f) => f.endsWith(".crdownload"))) return readFileSync(path);
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`no download ${name} in ${readdirSync(folder).join(", ")}`);
}

async function freshPage(options) {
  const opened = await openPage(browser, url, options);
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(new URL(url).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  return opened;
}

describe("numbers", () => {
  test("the default circuit and each steel give magcirc-solve's operating point, the copied table bit for bit", async () => {
    const { page, errors } = await freshPage();
    for (const steel of ["default", ...STEELS]) {
      if (steel !== "default") await chooseSteel(page, steel);
      const json = solve(["--steel", steel]);
      const shown = await pageState(page);
      const table = expectedTable(json, shown.separator);
      assert.equal(await copiedText(page), table, `copied results, ${steel}`);
      assert.equal(shown.table, table, `results table, ${steel}`);
      const point = json.operating_points[0];
      const expected = [point.Um];
      for (const k of [0, 1, 2]) expected.push(point.flux[k], point.B[k], point.H[k]);
      assert.equal(shown.box[0], "Рабочая точка", steel);
      assert.deepEqual(boxNumbers(shown.box, shown.separator), expected.map((v) => Number(v.toPrecision(5))), steel);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("other circuits, typed with a comma or a point, up-directions and weights, match magcirc-solve", async () => {
    const { page } = await freshPage();
    const cases = [
      { fields: { gap1: "0,2", mmf3: "-40", dir2: "1" }, args: ["--gap", "0.2,0,0.1", "--mmf", "139.5,21,-40", "--dir", "down,up,down"] },
      { fields: { weight1: "2", area2: "5.5", length3: "1e-1" }, args: ["--weights", "2,1,1", "--area", "7.8,5.5,4.2", "--length", "0.16,0.055,0.1"] },
    ];
    for (const { fields, args } of cases) {
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
      for (const [id, text] of Object.entries(fields)) {
        if (id.startsWith("dir")) await page.select(`#${id}`, text);
        else await typeInto(page, `#${id}`, text);
      }
      const shown = await pageState(page);
      assert.equal(shown.table, expectedTable(solve(args), shown.separator), args.join(" "));
    }
    await page.close();
  });
});

describe("entries", () => {
  test("a bad entry is marked with the field and the reason, and the last chart stays until it is good", async () => {
    const { page } = await freshPage();
    const good = await pageState(page);
    const cases = [
      ["#mmf1", "abc", "#mmf1-msg", "«F1, А»: 'abc' is not a valid floating point value."],
      ["#gap2", "", "#gap2-msg", "«Lδ2, мм»: '' is not a valid floating point value."],
      ["#weight3", "1,2.5", "#weight3-msg", "«K3»: '1,2.5' is not a valid floating point value."],
      ["#area1", "1e999", "#area1-msg", "«S1, см²»: Floating point overflow."],
      ["#count", "25", "#count-msg", "«Точек»: Число точек кривой должно быть от 0 до 20, а не 25."],
      ["#count", "x", "#count-msg", "«Точек»: 'x' is not a valid integer value."],
    ];
    for (const [field, text, message, expected] of cases) {
      const before = await page.$eval(field, (e) => e.value);
      // Pasted whole: typed key by key, a prefix such as "1e9" would be good.
      await page.$eval(field, (e, pasted) => {
        e.value = pasted;
        e.dispatchEvent(new Event("input", { bubbles: true }));
      }, text);
      assert.equal(await page.$eval(message, (e) => e.textContent), expected);
      assert.equal(await page.$eval(field, (e) => e.getAttribute("aria-invalid")), "true");
      const now = await pageState(page);
      assert.deepEqual([now.box, now.table, now.labels], [good.box, good.table, good.labels], `${field} ${text}`);
      assert.ok(await page.$eval(".chart-frame", (e) => e.classList.contains("stale")));
      await typeInto(page, field, before);
      assert.equal(await page.$eval(message, (e) => e.textContent), "");
      assert.equal(await page.$eval(field, (e) => e.getAttribute("aria-invalid")), null);
      assert.equal((await pageState(page)).table, good.table);
    }
    // A bad cell of the curve table, then the same cell good again.
    const cell = "#curve-table input[data-row='b'][data-point='3']";
    const old = await page.$eval(cell, (e) => e.value);
    await typeInto(page, cell, "0,9x");
    assert.match(await page.$eval("#curve-msg", (e) => e.textContent), /'0,9x' is not a valid floating point value\.$/);
    assert.equal((await pageState(page)).table, good.table);
    await typeInto(page, cell, old);
    assert.equal(await page.$eval("#curve-msg", (e) => e.textContent), "");
    assert.equal((await pageState(page)).table, good.table);
    await page.close();
  });

  test("the schematic follows F, δL and the directions", async () => {
    const { page } = await freshPage();
    // The parts shown, as the desktop's pictures: each visible and painted.
    const parts = () =>
      page.$$eval("#schematic [data-part]", (list) =>
        list.filter((e) => e.getBoundingClientRect().width > 0).map((e) => e.dataset.part).sort(),
      );
    const coil = (k, sign) => [`coil${k}`, `current${k}-${sign > 0 ? "right" : "left"}`, `mmf${k}-${sign > 0 ? "up" : "down"}`];
    const sorted = (...names) => names.flat().sort();
    assert.deepEqual(await parts(), sorted(coil(1, 1), coil(2, 1), "flux1-down", "flux2-down", "flux3-down", "leg1-plain", "leg2-plain", "leg3-gap"));
    await typeInto(page, "#mmf2", "0,0");
    await typeInto(page, "#gap1", "-1");
    // "-" is no number: the coil of branch 3 stays as it was (none).
    await typeInto(page, "#mmf3", "-");
    await page.select("#dir3", "1");
    assert.deepEqual(await parts(), sorted(coil(1, 1), "flux1-down", "flux2-down", "flux3-up", "leg1-gap", "leg2-plain", "leg3-gap"));
    await typeInto(page, "#mmf3", "-5");
    assert.deepEqual(await parts(), sorted(coil(1, 1), coil(3, -1), "flux1-down", "flux2-down", "flux3-up", "leg1-gap", "leg2-plain", "leg3-gap"));
    await typeInto(page, "#mmf1", "-0,5");
    await page.select("#dir3", "0");
    assert.deepEqual(await parts(), sorted(coil(1, -1), coil(3, -1), "flux1-down", "flux2-down", "flux3-down", "leg1-gap", "leg2-plain", "leg3-gap"));
    await page.close();
  });
});

// The operating point as the open solution writes it: Um from the heading of
// its branch table, then each branch's Φ, Φ in Wb, B and H.
function solutionFigures(text, separator) {
  const lines = text.split("\n");
  const at = lines.findIndex((line) => line.startsWith("4. "));
  assert.ok(at > 0, text);
  const read = (t) => Number(t.replace(separator, "."));
  const figures = [read(lines[at].match(/при Um = (\S+) А:$/)[1])];
  for (const row of lines.slice(at + 2, at + 5)) figures.push(...row.trim().split(/ +/).slice(1).map(read));
  return figures;
}

// The same figures from magcirc-solve, and as the results box shows them.
function pointFigures(point, wb = true) {
  const figures = [point.Um];
  for (const k of [0, 1, 2]) figures.push(point.flux[k], ...(wb ? [point.flux_wb[k]] : []), point.B[k], point.H[k]);
  return figures;
}

async function openSolution(page) {
  await page.click("#solution summary");
  await page.waitForFunction(() => document.getElementById("solution-text").textContent !== "");
  return page.$eval("#solution-text", (e) => e.textContent);
}

const solutionText = (page) => page.$eval("#solution-text", (e) => e.textContent);

describe("worked solution", () => {
  test("«Решение» gives the operating point's numbers, follows each rebuild, and keeps the last good one marked", async () => {
    const { page, errors } = await freshPage();
    const staleNote = () => page.$eval(".solution-stale", (e) => (e.getBoundingClientRect().height > 0 ? e.textContent : ""));
    assert.equal(await solutionText(page), "", "written only when opened");
    let text = await openSolution(page);
    for (const [fields, args] of [
      [{}, []],
      [{ gap1: "0,2", mmf3: "-40" }, ["--gap", "0.2,0,0.1", "--mmf", "139.5,21,-40"]],
    ]) {
      for (const [id, typed] of Object.entries(fields)) await typeInto(page, `#${id}`, typed);
      text = await solutionText(page);
      const { separator, box } = await pageState(page);
      const shown = solutionFigures(text, separator);
      const point = solve(args).operating_points[0];
      assert.deepEqual(shown, pointFigures(point).map((v) => Number(v.toPrecision(6))), args.join(" "));
      // The box's five digits are the rounding of the same values.
      const inBox = boxNumbers(box, separator);
      const withoutWb = shown.filter((_, i) => i === 0 || (i - 1) % 4 !== 1);
      withoutWb.forEach((value, i) => {
        const unit = 10 ** (Math.floor(Math.log10(Math.abs(inBox[i]))) - 4);
        assert.ok(Math.abs(value - inBox[i]) <= 0.55 * unit, `${args.join(" ")}: ${value} against the box's ${inBox[i]}`);
      });
      assert.ok(text.startsWith("Решение методом двух узлов\n"));
      assert.equal(await staleNote(), "");
    }
    // A bad entry: the page's marking, and the solution stays that of the
    // last good build, dimmed and said to be so.
    await page.$eval("#mmf1", (e) => {
      e.value = "abc";
      e.dispatchEvent(new Event("input", { bubbles: true }));
    });
    assert.equal(await page.$eval("#mmf1-msg", (e) => e.textContent), "«F1, А»: 'abc' is not a valid floating point value.");
    assert.equal(await solutionText(page), text);
    assert.equal(await staleNote(), "Исправьте отмеченные поля: показано решение по последним верным данным");
    assert.ok(Number(await page.$eval("#solution-text", (e) => getComputedStyle(e).opacity)) < 1);
    // Closed and opened again meanwhile, still the last good one.
    await page.click("#solution summary");
    await page.click("#solution summary");
    assert.equal(await solutionText(page), text);
    await typeInto(page, "#mmf1", "150");
    assert.equal(await staleNote(), "");
    const point = solve(["--gap", "0.2,0,0.1", "--mmf", "150,21,-40"]).operating_points[0];
    assert.deepEqual(solutionFigures(await solutionText(page), (await pageState(page)).separator),
      pointFigures(point).map((v) => Number(v.toPrecision(6))));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("on a phone the open solution scrolls within its panel and the page keeps its width", async () => {
    const { page } = await freshPage({ width: 390, height: 844, scale: 2, mobile: true });
    await openSolution(page);
    const fit = await page.evaluate(() => {
      const pre = document.getElementById("solution-text");
      return { page: document.documentElement.scrollWidth, pre: pre.getBoundingClientRect().right, inner: pre.scrollWidth, outer: pre.clientWidth };
    });
    assert.ok(fit.page <= 390 && fit.pre <= 390, JSON.stringify(fit));
    assert.ok(fit.inner > fit.outer, "the long lines scroll sideways, unwrapped");
    await page.close();
  });
});

describe("digit stepping", () => {
  test("Up, Down and the wheel step the digit left of the caret, and the page rebuilds", async () => {
    const { page } = await freshPage();
    const { separator } = await pageState(page);
    const put = (id, text, caret) =>
      page.$eval(`#${id}`, (e, t, c) => {
        e.value = t;
        e.dispatchEvent(new Event("input", { bubbles: true }));
        e.focus();
        e.setSelectionRange(c, c);
      }, text, caret);
    const shown = (id) => page.$eval(`#${id}`, (e) => [e.value, e.selectionStart, e.selectionEnd]);
    // [field, text, caret, key, text after, caret after]
    const cases = [
      ["mmf1", "139,5", 2, "ArrowUp", "149,5", 2],
      ["gap3", "0,1", 3, "ArrowUp", "0,2", 3],
      ["mmf2", "99", 2, "ArrowUp", "100", 3],
      ["mmf3", "-12", 3, "ArrowUp", "-13", 3],
      ["mmf3", "-12", 3, "ArrowDown", "-11", 3],
      ["length1", "0,16", 4, "ArrowDown", "0,15", 4],
      ["length1", "0,1", 1, "ArrowDown", "-0,9", 2],
      ["weight1", "100", 1, "ArrowDown", "0", 0],
      ["area1", "0.05", 4, "ArrowUp", "0,06", 4],
      // Nothing to step: before the first digit, after the separator, an
      // exponent, a text that does not read.
      ["mmf3", "-12", 1, "ArrowUp", "-12", 1],
      ["mmf1", "139,5", 0, "ArrowDown", "139,5", 0],
      ["mmf1", "139,5", 4, "ArrowUp", "139,5", 4],
      ["gap1", "1e3", 1, "ArrowUp", "1e3", 1],
      ["mmf2", "1 000", 1, "ArrowUp", "1 000", 1],
    ];
    for (const [id, text, caret, key, after, caretAfter] of cases) {
      await put(id, text, caret);
      await page.keyboard.press(key);
      const expected = after === text ? after : after.replace(",", separator);
      assert.deepEqual(await shown(id), [expected, caretAfter, caretAfter], `${id} «${text}» ${caret} ${key}`);
    }
    // Stepped values are built at once, as typed ones are.
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    await put("mmf1", "139,5", 2);
    await page.keyboard.press("ArrowUp");
    assert.equal((await pageState(page)).table, expectedTable(solve(["--mmf", "149.5,21,0"]), separator));
    // The wheel over the focused field: up steps up, down steps down.
    const box = await (await page.$("#mmf1")).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: -100 });
    await page.waitForFunction((t) => document.getElementById("mmf1").value === t, {}, `159${separator}5`);
    await page.mouse.wheel({ deltaY: 100 });
    await page.mouse.wheel({ deltaY: 100 });
    await page.waitForFunction((t) => document.getElementById("mmf1").value === t, {}, `139${separator}5`);
    assert.equal((await pageState(page)).table, expectedTable(solve([]), separator));
    // Not focused, the wheel leaves the field alone.
    await page.focus("#mmf2");
    await page.mouse.wheel({ deltaY: -100 });
    await new Promise((done) => setTimeout(done, 100));
    assert.equal(await page.$eval("#mmf1", (e) => e.value), `139${separator}5`);
    await page.close();
  });
});

describe("curve files", () => {
  test("a save writes the desktop's bytes, and a load of the desktop's file gives its numbers", async () => {
    const { page } = await freshPage();
    const folder = await downloadsTo(page);
    for (const steel of STEELS) {
      await chooseSteel(page, steel);
      await page.click("#save-kns");
      const saved = await downloaded(folder, "кривая.kns");
      assert.deepEqual(saved, readFileSync(join(CURVES, `steel-${steel}.kns`)), steel);
      rmSync(join(folder, "кривая.kns"));
    }
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    const input = await page.$("#kns-file");
    await input.uploadFile(join(CURVES, "steel-1411.kns"));
    await page.waitForFunction(() => document.querySelectorAll("#curve-table tbody tr").length === 13);
    const shown = await pageState(page);
    assert.equal(shown.table, expectedTable(solve(["--steel", "1411"]), shown.separator));
    await page.click("#save-kns");
    assert.deepEqual(await downloaded(folder, "кривая.kns"), readFileSync(join(CURVES, "steel-1411.kns")));
    await page.close();
  });

  test("a bad file is refused with the desktop's reason and changes nothing", async () => {
    const { page } = await freshPage();
    const good = readFileSync(join(CURVES, "steel-1211.kns"));
    const badCount = Buffer.from(good);
    badCount.writeInt32LE(99, 0);
    const infinite = Buffer.from(good);
    infinite.writeDoubleLE(Infinity, 8 + 8 * (13 + 2));
    const cases = [
      ["empty.kns", Buffer.alloc(0), "файл пуст"],
      ["short.kns", good.subarray(0, 100), "файл слишком короткий: его длина — 100, а запись кривой занимает 664 байта"],
      ["count.kns", badCount, "это не файл кривой намагничивания: число точек в нём записано как 99, а в файле кривой оно от 0 до 20"],
      ["inf.kns", infinite, "значение H в столбце 3 таблицы равно INF, а допустимы только конечные числа"],
    ];
    const before = await pageState(page);
    const cells = () => page.$$eval("#curve-table input", (list) => list.map((e) => e.value));
    const cellsBefore = await cells();
    for (const [name, bytes, reason] of cases) {
      const path = join(scratch, name);
      writeFileSync(path, bytes);
      await (await page.$("#kns-file")).uploadFile(path);
      const expected = `Не удалось загрузить кривую намагничивания из файла «${name}»: ${reason}.`;
      await page.waitForFunction((text) => document.getElementById("status").textContent === text, {}, expected);
      assert.deepEqual(await cells(), cellsBefore, name);
      assert.equal((await pageState(page)).table, before.table, name);
    }
    await page.close();
  });
});

describe("chart", () => {
  test("a rectangle zooms, the right button pans, a drag up-left and the keys restore", async () => {
    const { page } = await freshPage();
    const labels = async () => (await pageState(page)).labels;
    const box = await (await page.$("#chart")).boundingBox();
    const at = (fx, fy) => [box.x + box.width * fx, box.y + box.height * fy];
    const original = await labels();
    const drag = async (from, to, button = "left") => {
      await page.mouse.move(...from);
      await page.mouse.down({ button });
      await page.mouse.move(...to, { steps: 5 });
      await page.mouse.up({ button });
    };
    await drag(at(0.4, 0.3), at(0.6, 0.6));
    const zoomed = await labels();
    assert.notEqual(zoomed, original);
    await drag(at(0.5, 0.5), at(0.7, 0.5), "right");
    const panned = await labels();
    assert.notEqual(panned, zoomed);
    await drag(at(0.6, 0.6), at(0.4, 0.4));
    assert.equal(await labels(), original);
    // The pointer's values in the corner.
    await page.mouse.move(...at(0.5, 0.5));
    assert.match(await page.$eval(".chart-readout", (e) => e.textContent), /^X: -?[\d.,]+ {4}Y: -?[\d.,]+$/);
    // From the keyboard alone.
    await page.focus("#chart");
    await page.keyboard.press("+");
    assert.notEqual(await labels(), original);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("0");
    assert.equal(await labels(), original);
    await page.keyboard.press("+");
    await page.click("#restore");
    assert.equal(await labels(), original);
    await page.close();
  });

  test("every ring carries its name beside it, at its own ring, clear of the others and the box, through a zoom", async () => {
    const { page, errors } = await freshPage();
    const point = solve([]).operating_points[0];
    // The rings and their labels as drawn, in the chart's pixels.
    const drawn = () =>
      page.$eval("#chart svg", (svg) => ({
        rings: [...svg.querySelectorAll("circle")].map((c) => ["cx", "cy"].map((a) => Number(c.getAttribute(a)))),
        labels: [...svg.querySelectorAll(".ring-labels text")].map((t) => {
          const b = t.getBBox();
          return { text: t.textContent, x: b.x, y: b.y, width: b.width, height: b.height };
        }),
        size: [svg.clientWidth, svg.clientHeight],
        // The results box laid over the chart, in the chart's pixels.
        note: (() => {
          const [b, o] = [document.getElementById("op-box").getBoundingClientRect(), svg.getBoundingClientRect()];
          return { x: b.x - o.x, y: b.y - o.y, width: b.width, height: b.height };
        })(),
      }));
    const apart = (a, b) => a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
    const distance = (label, [x, y]) =>
      Math.hypot(
        Math.max(label.x - x, 0, x - label.x - label.width),
        Math.max(label.y - y, 0, y - label.y - label.height),
      );
    const check = async (names, values, when) => {
      const { rings, labels, size, note } = await drawn();
      assert.deepEqual(labels.map((l) => l.text).sort(), [...names].sort(), when);
      assert.equal(rings.length, names.length, when);
      // Each label's ring is the one nearest it; higher on the chart, the larger value.
      const ringOf = labels.map((label) =>
        rings.reduce((best, ring) => (distance(label, ring) < distance(label, best) ? ring : best)),
      );
      const byHeight = labels.map((l, i) => [l.text, ringOf[i][1]]).sort((a, b) => a[1] - b[1]).map(([text]) => text);
      const byValue = names.map((n, i) => [n, values[i]]).sort((a, b) => b[1] - a[1]).map(([text]) => text);
      assert.deepEqual(byHeight, byValue, when);
      labels.forEach((label, i) => {
        const own = distance(label, ringOf[i]);
        assert.ok(own <= 6 + 2 + 2 * 13 + 2, `${label.text} beside its ring (${own} px), ${when}`);
        for (const ring of rings) assert.ok(distance(label, ring) >= 5, `${label.text} over a ring, ${when}`);
        const [width, height] = size;
        assert.ok(label.x >= 0 && label.y >= 0 && label.x + label.width <= width && label.y + label.height <= height);
        for (const other of labels.slice(0, i)) assert.ok(apart(label, other), `${label.text} over ${other.text}, ${when}`);
        assert.ok(apart(label, note), `${label.text} under the results box, ${when}`);
      });
      return labels;
    };
    const names = ["ΣΦ", "Φ1", "Φ2", "Φ3"];
    const values = [0, ...point.flux];
    const original = await check(names, values, "as built");

    // Zoomed onto the operating point the labels go along with their rings.
    const box = await (await page.$("#chart")).boundingBox();
    const ring = (await drawn()).rings[0];
    await page.mouse.move(box.x + ring[0] - 80, box.y + ring[1] - 120);
    await page.mouse.down();
    await page.mouse.move(box.x + ring[0] + 80, box.y + ring[1] + 140, { steps: 5 });
    await page.mouse.up();
    const zoomed = await check(names, values, "zoomed");
    assert.notDeepEqual(zoomed, original);

    // Panned until Φ2's ring lies just below the results box: its label,
    // which went up and right, keeps off the box.
    const before = await drawn();
    const to = [before.note.x + before.note.width - 40, before.note.y + before.note.height + 8];
    await page.mouse.move(box.x + before.rings[2][0], box.y + before.rings[2][1]);
    await page.mouse.down({ button: "right" });
    await page.mouse.move(box.x + to[0], box.y + to[1], { steps: 5 });
    await page.mouse.up({ button: "right" });
    const under = await drawn();
    assert.ok(Math.hypot(under.rings[2][0] - to[0], under.rings[2][1] - to[1]) <= 1, JSON.stringify(under));
    const phi2 = under.labels.find((l) => l.text === "Φ2");
    assert.ok(phi2 && distance(phi2, under.rings[2]) <= 6 + 2 + 2 * 13 + 2, JSON.stringify(under));
    for (const label of under.labels) assert.ok(apart(label, under.note), `${label.text} under the results box, panned`);

    // A branch not shown has neither ring nor label.
    await page.click("#restore");
    await page.click("#show2");
    await check(["ΣΦ", "Φ1", "Φ3"], [0, point.flux[0], point.flux[2]], "branch 2 hidden");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("the chart exports as PNG, SVG and the points as CSV", async () => {
    const { page } = await freshPage();
    const folder = await downloadsTo(page);
    const size = await page.$eval("#chart", (e) => [e.clientWidth, e.clientHeight]);

    await page.click("#save-png");
    const png = await downloaded(folder, "характеристики.png");
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size[0] * 2, size[1] * 2]);

    await page.click("#save-svg");
    const svg = (await downloaded(folder, "характеристики.svg")).toString("utf8");
    assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    assert.ok(svg.includes(">Рабочая точка</text>"));
    assert.equal((svg.match(/<circle /g) ?? []).length, 4, "the sum's ring and one per branch");
    for (const name of ["ΣΦ", "Φ1", "Φ2", "Φ3"]) assert.ok(svg.includes(`>${name}</text>`), `ring ${name}`);

    await page.click("#export-csv");
    const csv = (await downloaded(folder, "точки.csv")).toString("utf8");
    assert.ok(csv.endsWith("\r\n") && !/[^\r]\n/.test(csv), "CRLF line ends only");
    const rows = csv.slice(0, -2).split("\r\n");
    assert.equal(rows.shift(), 'Ряд,"Um, А","Ф, Тл·см²"');
    const seriesFile = join(scratch, "series.csv");
    execFileSync(SOLVE, ["--series", seriesFile]);
    const names = { phi1: "Ф1(Um)", phi2: "Ф2(Um)", phi3: "Ф3(Um)", sum: "ΣФ(Um)", abscissa: "Ось Um (Ф = 0)", ordinate: "Ось Ф (Um = 0)" };
    const expected = readFileSync(seriesFile, "utf8").trim().split("\n").slice(1).map((line) => {
      const [name, x, y] = line.split(",");
      return [names[name], Number(x), Number(y)];
    });
    assert.deepEqual(rows.map((row) => {
      const [name, x, y] = row.split(",");
      return [name, Number(x), Number(y)];
    }), expected);
    await page.close();
  });
});

describe("page", () => {
  test("on a 360 px phone everything fits the width and the chart and results are shown", async () => {
    const { page, errors } = await freshPage({ width: 360, height: 740, scale: 2, mobile: true });
    const fit = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth,
      chart: document.getElementById("chart").getBoundingClientRect().width,
      box: document.getElementById("op-box").getBoundingClientRect().width,
      widest: Math.max(...[...document.querySelectorAll("input, select, button")].map((e) => e.getBoundingClientRect().right)),
    }));
    assert.ok(fit.scroll <= 360, `page width ${fit.scroll}`);
    assert.ok(fit.chart >= 300 && fit.box > 0, JSON.stringify(fit));
    assert.ok(fit.widest <= 360, `a control reaches ${fit.widest}`);
    // A pinch zooms on a touch screen.
    const before = (await pageState(page)).labels;
    await page.$eval("#chart", (e) => e.scrollIntoView());
    const box = await (await page.$("#chart")).boundingBox();
    const session = await page.createCDPSession();
    const touch = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const cx = box.x + box.width / 2;
    const cy = box.y + box.height / 2;
    await touch("touchStart", [{ x: cx - 20, y: cy, id: 1 }, { x: cx + 20, y: cy, id: 2 }]);
    for (let d = 30; d <= 100; d += 10) await touch("touchMove", [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }]);
    await touch("touchEnd", []);
    assert.notEqual((await pageState(page)).labels, before);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("the keyboard reaches every entry in order, with a visible focus", async () => {
    const { page } = await freshPage();
    const order = [];
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press("Tab");
      const focused = await page.evaluate(() => {
        const e = document.activeElement;
        return {
          id: e.id || (e.dataset.row ? e.dataset.row + e.dataset.point : e.tagName),
          outline: getComputedStyle(e).outlineStyle,
        };
      });
      if (focused.id === "BODY") break; // past the last control
      assert.notEqual(focused.outline, "none", `focus on ${focused.id} is visible`);
      order.push(focused.id);
    }
    const position = (id) => order.indexOf(id);
    const expected = ["gap1", "gap2", "gap3", "length1", "mmf3", "dir1", "dir3", "weight1", "weight3", "restore", "copy-results", "chart", "show1", "color4", "steel", "load-kns", "save-kns", "count", "h0", "b0"];
    for (const id of expected) assert.ok(position(id) >= 0, `${id} reached: ${order.join(" ")}`);
    for (let i = 1; i < expected.length; i++) assert.ok(position(expected[i - 1]) < position(expected[i]), `${expected[i - 1]} before ${expected[i]}`);
    // The results box is text a screen reader reads when it changes.
    assert.deepEqual(await page.$eval("#op-box", (e) => [e.getAttribute("role"), e.getAttribute("aria-live")]), ["status", "polite"]);
    await page.close();
  });

  test("no request leaves the page's origin, and a reload offline still computes", async () => {
    const { page, requests } = await freshPage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10_000 });
    const table = (await pageState(page)).table;
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1", { timeout: 10_000 });
    await typeInto(page, "#mmf3", "10");
    assert.notEqual((await pageState(page)).table, table);
    await page.setOfflineMode(false);
    const origin = new URL(url).origin;
    assert.deepEqual(requests.filter((r) => new URL(r).origin !== origin && !r.startsWith("blob:") && !r.startsWith("data:")), []);
    await page.close();
  });

  test("the print view is the one-page report", async () => {
    const { page } = await freshPage();
    const pdfPath = join(scratch, "report.pdf");
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    await page.pdf({ path: pdfPath, format: "A4", printBackground: true });
    const info = execFileSync("pdfinfo", [pdfPath], { encoding: "utf8" });
    assert.match(info, /^Pages:\s+1$/m);
    const text = execFileSync("pdftotext", ["-layout", pdfPath, "-"], { encoding: "utf8" });
    const separator = (await pageState(page)).separator;
    for (const expected of ["Расчёт разветвлённой магнитной цепи", "Исходные данные", "Кривая намагничивания стали",
      "Вебер-амперные характеристики ветвей", "Рабочая точка", `Um = 78${separator}604 А`, "Все цифры",
      `78${separator}60402898829685`]) {
      assert.ok(text.includes(expected), `report holds «${expected}»`);
    }
    await page.close();
  });
});
