// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the entries, hands them to the calculation (the desktop's
// own C++ as WebAssembly) on every edit, and shows the chart, the operating
// point, the schematic, the curve table and, when opened, the worked
// solution. A bad entry is marked where it is; the last good chart and
// solution stay, marked as such, until every entry is good again.
import createMagcirc, { type BuildResult, type Curve, type Magcirc, type SteelEntry } from "./magcirc.mjs";
import { Chart, type ChartMarks, type ChartSeries } from "./chart";
import { schematicMarkup, showParts, type BranchLook } from "./schematic";
import { csvText, download, svgToPng } from "./files";
import { fillReport } from "./report";
import { stepDigitLeftOfCaret } from "./digits";

const BRANCHES = [0, 1, 2] as const;
// The fifteen fields in the order the calculation reads them.
const FIELD_IDS = [
  "gap1", "gap2", "gap3",
  "length1", "length2", "length3",
  "mmf1", "mmf2", "mmf3",
  "area1", "area2", "area3",
  "weight1", "weight2", "weight3",
] as const;
type FieldId = (typeof FIELD_IDS)[number];
const FIELD_NAMES: Record<FieldId, string> = {
  gap1: "Lδ1, мм", gap2: "Lδ2, мм", gap3: "Lδ3, мм",
  length1: "L1, м", length2: "L2, м", length3: "L3, м",
  mmf1: "F1, А", mmf2: "F2, А", mmf3: "F3, А",
  area1: "S1, см²", area2: "S2, см²", area3: "S3, см²",
  weight1: "K1", weight2: "K2", weight3: "K3",
};
export const SERIES_TITLES = ["Ф1(Um)", "Ф2(Um)", "Ф3(Um)", "ΣФ(Um)", "Ось Um (Ф = 0)", "Ось Ф (Um = 0)"];
const AXIS_COLOR = "rgb(64,0,64)";
const MAX_POINTS = 20;
const BOX_DIGITS = 5;

// The decimal separator of the browser's language: numbers are shown with
// it; either a comma or a point is accepted when typed.
const separator =
  new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal")?.value === "," ? "," : ".";

function $(id: string): HTMLElement {
  const element = document.getElementById(id);
  if (!element) throw new Error(`#${id}`);
  return element;
}
const input = (id: string) => $(id) as HTMLInputElement;

// Writes a text only when it changes: even an equal text would have the page
// laid out anew on every keystroke.
function setText(element: HTMLElement, text: string): void {
  if (element.textContent !== text) element.textContent = text;
}

// The desktop's error report ends a message with a full stop.
function sentence(message: string): string {
  return message > "" && message[message.length - 1]! > "." ? `${message}.` : message;
}

export interface PageState {
  fieldValues: (number | null)[];
  directions: number[];
  ticked: boolean[];
  colors: string[];
  showOperatingPoint: boolean;
  curve: Curve;
  curveValid: boolean;
  hCells: string[];
  bCells: string[];
  countText: string;
  record: Uint8Array<ArrayBuffer>; // the curve-file record of the last load or save
  result: BuildResult | null; // the last good build
  stale: boolean;
  looks: BranchLook[];
}

async function start(): Promise<void> {
  const magcirc: Magcirc = await createMagcirc();
  const steels: SteelEntry[] = magcirc.steelCurves();
  const number = (value: number) => magcirc.formatNumber(value, separator);
  const short = (value: number, digits = BOX_DIGITS) => magcirc.formatShort(value, digits, separator);

  const state: PageState = {
    fieldValues: FIELD_IDS.map(() => null),
    directions: [0, 0, 0],
    ticked: [true, true, true, true],
    colors: [0, 1, 2, 3].map((i) => input(`color${i + 1}`).value),
    showOperatingPoint: true,
    curve: steels[0]!.curve,
    curveValid: true,
    hCells: Array.from({ length: MAX_POINTS }, () => "0"),
    bCells: Array.from({ length: MAX_POINTS }, () => "0"),
    countText: "10",
    record: new Uint8Array(664),
    result: null,
    stale: false,
    looks: BRANCHES.map(() => ({ gap: false, mmfSign: 0, fluxDown: true })),
  };

  // Field texts as the page's language writes them.
  for (const id of FIELD_IDS) input(id).value = input(id).value.replace(",", separator);

  // Axis labels repeat from one redraw to the next: each text is made once.
  const labelTexts = new Map<number, string>();
  const label = (value: number, step: number) => {
    const snapped = Math.round(value / step) * step;
    const shown = Math.abs(snapped) < step * 1e-9 ? 0 : snapped;
    let text = labelTexts.get(shown);
    if (text === undefined) {
      if (labelTexts.size > 4096) labelTexts.clear();
      text = short(shown, 10);
      labelTexts.set(shown, text);
    }
    return text;
  };
  const chartHost = $("chart");
  const chart = new Chart(
    chartHost,
    label,
    (x, y) => `X: ${short(x)}    Y: ${short(y)}`,
  );
  chart.keepClear($("op-box"));
  let firstChart = true;
  chart.onDraw = () => {
    if (firstChart && state.result) {
      firstChart = false;
      performance.mark("magcirc-first-chart");
      document.documentElement.dataset.ready = "1";
    }
  };

  const status = $("status");
  const say = (text: string) => {
    setText(status, text);
  };

  // ---- Entries ----------------------------------------------------------------

  function showFieldMessage(id: string, message: string | null): void {
    const field = input(id);
    const msg = $(`${id}-msg`);
    setText(msg, message ?? "");
    if (message) field.setAttribute("aria-invalid", "true");
    else field.removeAttribute("aria-invalid");
  }

  function readFields(): boolean {
    let ok = true;
    FIELD_IDS.forEach((id, i) => {
      const read = magcirc.readNumber(input(id).value);
      if ("message" in read) {
        ok = false;
        state.fieldValues[i] = null;
        showFieldMessage(id, `«${FIELD_NAMES[id]}»: ${sentence(read.message)}`);
      } else {
        state.fieldValues[i] = read.value;
        showFieldMessage(id, null);
      }
    });
    return ok;
  }

  // The schematic follows each entry as it was at its last good reading:
  // drawn once, its parts then shown and hidden.
  let shownSchematic = "";
  function updateSchematic(): void {
    BRANCHES.forEach((k) => {
      const look = state.looks[k]!;
      const gap = state.fieldValues[k];
      const mmf = state.fieldValues[6 + k];
      if (gap !== null && gap !== undefined) look.gap = gap !== 0;
      if (mmf !== null && mmf !== undefined) look.mmfSign = mmf > 0 ? 1 : mmf < 0 ? -1 : 0;
      look.fluxDown = state.directions[k] === 0;
    });
    const description = state.looks
      .map(
        (look, k) =>
          `Ветвь ${k + 1}: ${look.mmfSign === 0 ? "без катушки" : look.mmfSign > 0 ? "катушка, М.Д.С. вверх" : "катушка, М.Д.С. вниз"}, ` +
          `${look.gap ? "с воздушным зазором" : "без зазора"}, поток ${look.fluxDown ? "вниз" : "вверх"}.`,
      )
      .join(" ");
    if (description === shownSchematic) return;
    shownSchematic = description;
    const svg = $("schematic");
    if (svg.childElementCount === 0) svg.innerHTML = schematicMarkup(state.looks);
    else showParts(svg, state.looks);
    setText($("schematic-text"), description);
  }

  // ---- The curve table ----------------------------------------------------------

  const tbody = ($("curve-table") as HTMLTableElement).tBodies[0]!;
  let shownRows = -1;
  function renderCurveRows(count: number): void {
    if (count === shownRows) {
      // Same rows: only texts that changed from outside (a load) are written.
      tbody.querySelectorAll<HTMLInputElement>("input").forEach((cell) => {
        const i = Number(cell.dataset.point);
        const text = cell.dataset.row === "h" ? state.hCells[i]! : state.bCells[i]!;
        if (cell.value !== text) cell.value = text;
      });
      return;
    }
    shownRows = count;
    const rows: string[] = [];
    for (let i = 0; i < count; i++) {
      rows.push(
        `<tr><th scope="row">${i + 1}</th>` +
          `<td><input data-row="h" data-point="${i}" inputmode="decimal" autocomplete="off" aria-label="H, А/м, точка ${i + 1}"></td>` +
          `<td><input data-row="b" data-point="${i}" inputmode="decimal" autocomplete="off" aria-label="B, Тл, точка ${i + 1}"></td></tr>`,
      );
    }
    tbody.innerHTML = rows.join("");
    tbody.querySelectorAll<HTMLInputElement>("input").forEach((cell) => {
      const i = Number(cell.dataset.point);
      cell.value = cell.dataset.row === "h" ? state.hCells[i]! : state.bCells[i]!;
    });
  }

  // Reads the count and the cells the count shows, marks the bad ones, and
  // rebuilds the curve from them as the desktop's rebuild does.
  function readCurve(): void {
    const count = magcirc.readCount(state.countText);
    if ("message" in count) {
      showFieldMessage("count", `«Точек»: ${sentence(count.message)}`);
      state.curveValid = false;
      return;
    }
    showFieldMessage("count", null);
    renderCurveRows(count.value);
    let ok = true;
    tbody.querySelectorAll<HTMLInputElement>("input").forEach((cell) => {
      const read = magcirc.readNumber(cell.value);
      const bad = "message" in read;
      if (bad) {
        ok = false;
        cell.setAttribute("aria-invalid", "true");
        cell.title = `«${cell.getAttribute("aria-label")}»: ${sentence(read.message)}`;
      } else {
        cell.removeAttribute("aria-invalid");
        cell.removeAttribute("title");
      }
    });
    const firstBad = tbody.querySelector<HTMLInputElement>("input[aria-invalid]");
    setText($("curve-msg"), firstBad ? firstBad.title : "");
    if (!ok) {
      state.curveValid = false;
      return;
    }
    const rebuilt = magcirc.curveFromTable(state.countText, state.hCells, state.bCells);
    if ("message" in rebuilt) {
      setText($("curve-msg"), sentence(rebuilt.message));
      state.curveValid = false;
      return;
    }
    state.curve = rebuilt.curve;
    state.curveValid = true;
  }

  // A whole curve from a steel or a file, applied as the desktop applies a
  // loaded file: its values as they are, and a rebuild from the table only
  // when the point count shown changes.
  function applyCurve(curve: Curve): void {
    const n = curve.count;
    for (let i = 1; i <= n; i++) {
      state.hCells[i - 1] = number(curve.h[n + i]!);
      state.bCells[i - 1] = number(curve.b[n + i]!);
    }
    state.curve = { count: n, h: Array.from(curve.h), b: Array.from(curve.b) };
    state.curveValid = true;
    const countText = number(n);
    input("count").value = countText;
    showFieldMessage("count", null);
    renderCurveRows(n);
    tbody.querySelectorAll("input").forEach((cell) => cell.removeAttribute("aria-invalid"));
    setText($("curve-msg"), "");
    if (countText !== state.countText) {
      state.countText = countText;
      readCurve();
    }
    recompute();
  }

  // ---- The build ------------------------------------------------------------------

  function seriesOf(result: BuildResult): ChartSeries[] {
    return result.series.map((points, i) => ({
      points,
      color: i < 4 ? state.colors[i]! : AXIS_COLOR,
      markers: i < 4,
    }));
  }

  function marksOf(result: BuildResult): ChartMarks {
    const marks: ChartMarks = { lines: [], rings: [] };
    if (!state.showOperatingPoint) return marks;
    for (const point of result.solution.points) {
      marks.lines.push(point.um);
      marks.rings.push({ x: point.um, y: 0, label: "ΣΦ" });
      BRANCHES.forEach((k) => {
        if (state.ticked[k]) marks.rings.push({ x: point.um, y: point.flux[k]!, label: `Φ${k + 1}` });
      });
    }
    return marks;
  }

  function boxLines(): string[] {
    return state.result && state.showOperatingPoint ? state.result.box : [];
  }

  function showResult(): void {
    const result = state.result;
    if (!result) return;
    // The box first: the rings' labels keep off it where it lies over the chart.
    const box = $("op-box");
    const lines = boxLines();
    const shownLines = lines.join("\n");
    if (box.dataset.lines !== shownLines) {
      box.dataset.lines = shownLines;
      box.replaceChildren(
        ...lines.map((line) => {
          const div = document.createElement("div");
          div.textContent = line;
          return div;
        }),
      );
    }
    box.hidden = lines.length === 0;
    chart.setData(seriesOf(result), marksOf(result));
    const table = $("results-table");
    setText(table, result.table);
    ($("copy-results") as HTMLButtonElement).disabled = false;
    ($("print-report") as HTMLButtonElement).disabled = false;
  }

  function recompute(): void {
    const fieldsOk = readFields();
    updateSchematic();
    const ready = fieldsOk && state.curveValid;
    if (ready) {
      const result = magcirc.build({
        values: state.fieldValues as number[],
        directions: state.directions,
        ticked: state.ticked,
        curve: state.curve,
        separator,
      });
      if ("message" in result) {
        say(sentence(result.message));
        state.stale = true;
      } else {
        say("");
        state.result = result;
        state.stale = false;
        showResult();
        showSolution();
      }
    } else {
      state.stale = state.result !== null;
    }
    $("app").classList.toggle("stale", state.stale || !ready);
    chartHost.closest(".chart-frame")!.classList.toggle("stale", state.stale || !ready);
    scheduleReport();
  }

  // ---- The worked solution ------------------------------------------------------------

  // Written out only while open, from the build the chart shows; while an
  // entry is bad the page's stale marking dims it and says so.
  const solutionPanel = $("solution") as HTMLDetailsElement;
  function showSolution(): void {
    if (solutionPanel.open && state.result) setText($("solution-text"), magcirc.workedSolution(separator).join("\n"));
  }
  solutionPanel.addEventListener("toggle", showSolution);

  // ---- The report (print view) ------------------------------------------------------

  let reportTimer = 0;
  function updateReport(): void {
    window.clearTimeout(reportTimer);
    if (!state.result) return;
    fillReport($("report"), {
      fieldValues: state.fieldValues,
      directions: state.directions,
      curve: state.curve,
      result: state.result,
      chartSvg: chart.exportSvg(700, 440, boxLines()),
      schematic: schematicMarkup(state.looks),
      number,
    });
  }
  function scheduleReport(): void {
    window.clearTimeout(reportTimer);
    reportTimer = window.setTimeout(updateReport, 300);
  }
  window.addEventListener("beforeprint", updateReport);

  // ---- Wiring ---------------------------------------------------------------------

  // The digit left of the caret stepped, written back in the program's
  // format to 15 digits (so that 0,1 + 0,01 is 0,11), and the page rebuilt.
  function stepField(field: HTMLInputElement, steps: number): boolean {
    const caret = field.selectionDirection === "backward" ? field.selectionStart : field.selectionEnd;
    const stepped = stepDigitLeftOfCaret(
      field.value,
      caret ?? 0,
      steps,
      (text) => {
        const read = magcirc.readNumber(text);
        return "message" in read ? null : read.value;
      },
      (value) => short(value, 15),
    );
    if (!stepped) return false;
    field.value = stepped.text;
    field.setSelectionRange(stepped.caret, stepped.caret);
    recompute();
    return true;
  }
  for (const id of FIELD_IDS) {
    const field = input(id);
    field.addEventListener("input", recompute);
    // Up and Down are the stepping keys here, also where there is no digit
    // to step: the caret does not jump to an end instead.
    field.addEventListener("keydown", (e) => {
      if ((e.key !== "ArrowUp" && e.key !== "ArrowDown") || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
      e.preventDefault();
      stepField(field, e.key === "ArrowUp" ? 1 : -1);
    });
    // The wheel only in the focused field, and the page scrolls on when there is no digit to step.
    field.addEventListener(
      "wheel",
      (e) => {
        if (document.activeElement === field && e.deltaY !== 0 && stepField(field, e.deltaY < 0 ? 1 : -1))
          e.preventDefault();
      },
      { passive: false },
    );
  }
  BRANCHES.forEach((k) => {
    $(`dir${k + 1}`).addEventListener("change", (e) => {
      state.directions[k] = Number((e.target as HTMLSelectElement).value);
      recompute();
    });
  });
  document.querySelectorAll<HTMLInputElement>("[data-tick]").forEach((box) => {
    box.addEventListener("change", () => {
      state.ticked[Number(box.dataset.tick)] = box.checked;
      recompute();
    });
  });
  document.querySelectorAll<HTMLInputElement>("[data-color]").forEach((picker) => {
    picker.addEventListener("input", () => {
      state.colors[Number(picker.dataset.color)] = picker.value;
      showResult();
      scheduleReport();
    });
  });
  input("show-op").addEventListener("change", () => {
    state.showOperatingPoint = input("show-op").checked;
    showResult();
    scheduleReport();
  });
  input("count").addEventListener("input", () => {
    state.countText = input("count").value;
    ($("steel") as HTMLSelectElement).value = "";
    readCurve();
    recompute();
  });
  tbody.addEventListener("input", (e) => {
    const cell = e.target as HTMLInputElement;
    const i = Number(cell.dataset.point);
    if (cell.dataset.row === "h") state.hCells[i] = cell.value;
    else state.bCells[i] = cell.value;
    ($("steel") as HTMLSelectElement).value = "";
    readCurve();
    recompute();
  });

  const steelSelect = $("steel") as HTMLSelectElement;
  steels.forEach((steel) => steelSelect.add(new Option(steel.name, steel.key)));
  $("steel-source").textContent = magcirc.steelSource();
  steelSelect.addEventListener("change", () => {
    const steel = steels.find((s) => s.key === steelSelect.value);
    if (steel) applyCurve(steel.curve);
  });

  $("restore").addEventListener("click", () => chart.restore());
  $("copy-results").addEventListener("click", async () => {
    if (!state.result) return;
    try {
      await navigator.clipboard.writeText(state.result.table);
      say("Результаты скопированы");
    } catch {
      // Without the clipboard API, the table is selected for the user to copy.
      const details = $("results-table").closest("details") as HTMLDetailsElement;
      details.open = true;
      window.getSelection()?.selectAllChildren($("results-table"));
      say("Результаты выделены: скопируйте их клавишами Ctrl+C");
    }
  });
  const pictureSize = () => {
    const { width, height } = chart.size();
    return { width: width || 688, height: height || 453 };
  };
  $("save-svg").addEventListener("click", () => {
    const { width, height } = pictureSize();
    download("характеристики.svg", new Blob([chart.exportSvg(width, height, boxLines())], { type: "image/svg+xml" }));
  });
  $("save-png").addEventListener("click", async () => {
    const { width, height } = pictureSize();
    download("характеристики.png", await svgToPng(chart.exportSvg(width, height, boxLines()), width, height, 2));
  });
  $("export-csv").addEventListener("click", () => {
    if (!state.result) return;
    const rows = state.result.series.map((points, i) => ({ title: SERIES_TITLES[i]!, points }));
    download("точки.csv", new Blob([csvText("Um, А", "Ф, Тл·см²", rows, magcirc.csvNumber)], { type: "text/csv" }));
  });
  $("print-report").addEventListener("click", () => {
    updateReport();
    window.print();
  });

  $("save-kns").addEventListener("click", () => {
    state.record = magcirc.saveKns(state.record, state.curve);
    download("кривая.kns", new Blob([state.record], { type: "application/octet-stream" }));
  });
  const fileInput = input("kns-file");
  $("load-kns").addEventListener("click", () => fileInput.click());
  fileInput.addEventListener("change", async () => {
    const file = fileInput.files?.[0];
    fileInput.value = "";
    if (!file) return;
    const loaded = magcirc.loadKns(new Uint8Array(await file.arrayBuffer()), file.name);
    if ("message" in loaded) {
      say(loaded.message);
      return;
    }
    say("");
    state.record = loaded.record;
    steelSelect.value = "";
    applyCurve(loaded.curve);
  });

  // Start as the desktop does: the built-in curve in the table, then a build.
  applyCurve(steels[0]!.curve);
  (window as unknown as { magcircState: PageState }).magcircState = state;

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => undefined);
  }
}

start().catch((error: unknown) => {
  const status = document.getElementById("status");
  if (status) status.textContent = `Страница не смогла запустить расчёт: ${String(error)}`;
});
