// SPDX-License-Identifier: GPL-3.0-or-later
// The print view: the desktop's one-page A4 report of the last good build
// (inputs, schematic, curve table, chart, operating point), which the
// browser's print turns into a PDF. Hidden on screen.
import type { BuildResult, Curve } from "./magcirc.mjs";

export interface ReportInput {
  fieldValues: (number | null)[]; // in the calculation's reading order
  directions: number[];
  curve: Curve;
  result: BuildResult;
  chartSvg: string;
  schematic: string;
  number: (value: number) => string;
}

function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c] as string);
}

function row(cells: string[], head = false): string {
  const tag = head ? "th" : "td";
  return `<tr>${cells.map((cell) => `<${tag}>${escapeHtml(cell)}</${tag}>`).join("")}</tr>`;
}

const CURVE_COLUMNS = 8;

export function fillReport(target: HTMLElement, input: ReportInput): void {
  const { number } = input;
  const value = (i: number) => {
    const v = input.fieldValues[i];
    return v === null || v === undefined ? "" : number(v);
  };
  let inputs = row(["Ветвь", "δL, мм", "L, м", "S, см²", "F, А", "Поток", "K"], true);
  for (let k = 0; k < 3; k++) {
    inputs += row([
      String(k + 1),
      value(k),
      value(3 + k),
      value(9 + k),
      value(6 + k),
      input.directions[k] === 1 ? "вверх" : "вниз",
      value(12 + k),
    ]);
  }

  const n = input.curve.count;
  let curve = "";
  for (let first = 0; first <= n; first += CURVE_COLUMNS) {
    const h = ["H, А/м"];
    const b = ["B, Тл"];
    for (let i = first; i <= Math.min(n, first + CURVE_COLUMNS - 1); i++) {
      h.push(number(input.curve.h[n + i]!));
      b.push(number(input.curve.b[n + i]!));
    }
    curve += `<table class="report-curve">${row(h)}${row(b)}</table>`;
  }

  // The copied table, one branch to a row as the desktop's report has it:
  // Um, then Φ (Тл·см²), Φ (Вб), B and H of branches 1 to 3, the residual.
  let digits = "";
  for (const line of input.result.table.trimEnd().split("\n").slice(1)) {
    const cells = line.split("\t");
    if (cells.length !== 14) {
      digits += `<p>${escapeHtml(cells.join(" "))}</p>`;
      continue;
    }
    let rows = row(["Ветвь", "Ф, Тл·см²", "Ф, Вб", "B, Тл", "H, А/м"], true);
    for (let k = 0; k < 3; k++) rows += row([String(k + 1), cells[1 + k]!, cells[4 + k]!, cells[7 + k]!, cells[10 + k]!]);
    digits += `<h3>Все цифры: Um = ${escapeHtml(cells[0]!)} А</h3><table class="report-digits">${rows}</table>`;
  }

  const date = new Date().toLocaleDateString("ru-RU");
  target.innerHTML =
    `<header class="report-head"><h1>Расчёт разветвлённой магнитной цепи</h1><span>${escapeHtml(date)}</span></header>` +
    `<div class="report-top"><div><h2>Исходные данные</h2><table class="report-inputs">${inputs}</table>` +
    `<h2>Кривая намагничивания стали</h2>${curve}</div>` +
    `<svg class="report-schematic" viewBox="0 0 433 345">${input.schematic}</svg></div>` +
    `<h2>Вебер-амперные характеристики ветвей</h2>` +
    `<div class="report-chart">${input.chartSvg.replace(/^<\?xml[^>]*>\s*/, "")}</div>` +
    `<h2>Рабочая точка</h2>` +
    `<div class="report-box">${input.result.box.map((line) => `<div>${escapeHtml(line)}</div>`).join("")}</div>` +
    digits;
}
