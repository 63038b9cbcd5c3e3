// SPDX-License-Identifier: GPL-3.0-or-later
// The characteristics chart, drawn as SVG: sharp at every pixel density and
// zoom, the same markup on screen, in the exported SVG and PNG and on paper.
// Zoom by a rectangle dragged right and down, restore by one dragged left or
// up (as on the desktop), pan with the right button or Shift, pinch and drag
// on touch screens, arrows, + and - and 0 from the keyboard.

import { type Box, placeRingLabels, type Segment } from "./ringLabels";

export interface ChartSeries {
  points: ArrayLike<number>; // flat x, y pairs in ascending x
  color: string;
  markers: boolean;
}

export interface ChartRing {
  x: number;
  y: number;
  label: string; // written beside the ring; none when empty
}

export interface ChartMarks {
  lines: number[]; // dotted vertical lines at these X
  rings: ChartRing[];
}

export interface View {
  x0: number;
  x1: number;
  y0: number;
  y1: number;
}

export type Formatter = (value: number, step: number) => string;

const SVG_NS = "http://www.w3.org/2000/svg";
const FONT = "12px 'DejaVu Sans', 'Liberation Sans', Arial, sans-serif";
const FONT_FAMILY = "'DejaVu Sans', 'Liberation Sans', Arial, sans-serif";
const MARGIN = { left: 52, right: 14, top: 20, bottom: 24 };
const CROSS = 4; // marker half-size
const RING_RADIUS = 5;
const RING_STROKE = 1.5;
// The axis labels' font, which the rings' labels share: its size, the
// height of a line of it and where the baseline lies in that line.
const LABEL_SIZE = 11;
const LABEL_HEIGHT = 13;
const LABEL_BASELINE = 10;
const MIN_DRAG = 4; // pixels a drag must cover to count

interface Plot {
  left: number;
  top: number;
  width: number;
  height: number;
}

function niceStep(span: number, count: number): number {
  if (!(span > 0) || !Number.isFinite(span)) return 1;
  const raw = span / Math.max(1, count);
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  for (const factor of [1, 2, 2.5, 5, 10]) {
    if (factor * power >= raw) return factor * power;
  }
  return 10 * power;
}

function ticks(from: number, to: number, step: number): number[] {
  const out: number[] = [];
  const first = Math.ceil(from / step - 1e-9);
  for (let i = first; i * step <= to + step * 1e-9 && out.length < 500; i++) out.push(i * step);
  return out;
}

function escapeXml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c] as string);
}

let clipSequence = 0;
let measureContext: CanvasRenderingContext2D | null = null;
function textWidth(text: string, font = FONT): number {
  measureContext ??= document.createElement("canvas").getContext("2d");
  if (!measureContext) return text.length * 7;
  measureContext.font = font;
  return measureContext.measureText(text).width;
}

// The range the data spans, as the chart shows it before any zoom.
function dataView(series: ChartSeries[]): View | null {
  let x0 = Infinity;
  let x1 = -Infinity;
  let y0 = Infinity;
  let y1 = -Infinity;
  for (const s of series) {
    for (let i = 0; i + 1 < s.points.length; i += 2) {
      const x = s.points[i] as number;
      const y = s.points[i + 1] as number;
      if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
      x0 = Math.min(x0, x);
      x1 = Math.max(x1, x);
      y0 = Math.min(y0, y);
      y1 = Math.max(y1, y);
    }
  }
  if (!Number.isFinite(x0)) return null;
  if (x1 === x0) {
    x0 -= 1;
    x1 += 1;
  }
  if (y1 === y0) {
    y0 -= 1;
    y1 += 1;
  }
  return { x0, x1, y0, y1 };
}

// The view scaled about (x, y), in values; a factor below 1 zooms in.
function scaledView(view: View, factor: number, x: number, y: number): View {
  return {
    x0: x - (x - view.x0) * factor,
    x1: x + (view.x1 - x) * factor,
    y0: y - (y - view.y0) * factor,
    y1: y + (view.y1 - y) * factor,
  };
}

interface Label {
  x: number;
  y: number;
  anchor: "start" | "middle" | "end";
  text: string;
}

// The chart's drawing in pixels, for the screen's SVG elements and for the
// markup of the exported files alike.
interface ChartDrawing {
  plot: Plot;
  grid: string; // path data
  ticks: string;
  labels: Label[];
  series: { d: string; color: string }[]; // one per series, in drawing order
  markLines: string;
  rings: [number, number][];
  ringLabels: Label[];
}

function plotOf(width: number, height: number): Plot {
  return {
    left: MARGIN.left,
    top: MARGIN.top,
    width: Math.max(10, width - MARGIN.left - MARGIN.right),
    height: Math.max(10, height - MARGIN.top - MARGIN.bottom),
  };
}

// The rings' labels beside their rings, clear of the rings, of each other
// and of the keepouts, crossing as few of the lines as they can.
function ringLabels(
  rings: ChartRing[],
  centres: [number, number][],
  plot: Plot,
  keepouts: Box[],
  lines: Segment[],
): Label[] {
  const font = `${LABEL_SIZE}px ${FONT_FAMILY}`;
  const requests = rings.map((ring, i) => ({
    x: centres[i]![0],
    y: centres[i]![1],
    width: ring.label ? Math.ceil(textWidth(ring.label, font)) : 0,
    height: ring.label ? LABEL_HEIGHT : 0,
  }));
  const scene = { plot, reach: RING_RADIUS + RING_STROKE / 2, keepouts, lines };
  const labels: Label[] = [];
  placeRingLabels(requests, scene).forEach((box, i) => {
    if (box) labels.push({ x: box.left, y: box.top + LABEL_BASELINE, anchor: "start", text: rings[i]!.label });
  });
  return labels;
}

function chartDrawing(
  series: ChartSeries[],
  marks: ChartMarks,
  view: View,
  width: number,
  height: number,
  format: Formatter,
  keepouts: Box[] = [],
): ChartDrawing {
  const plot = plotOf(width, height);
  const sx = plot.width / (view.x1 - view.x0);
  const sy = plot.height / (view.y1 - view.y0);
  const px = (x: number) => plot.left + (x - view.x0) * sx;
  const py = (y: number) => plot.top + plot.height - (y - view.y0) * sy;
  const r = (v: number) => Math.round(v * 10) / 10;

  const xStep = niceStep(view.x1 - view.x0, Math.floor(plot.width / 64));
  const yStep = niceStep(view.y1 - view.y0, Math.floor(plot.height / 26));
  const xTicks = ticks(view.x0, view.x1, xStep);
  const yTicks = ticks(view.y0, view.y1, yStep);
  const bottom = plot.top + plot.height;

  // Grid, ticks (major 6, four minor of 3 between) and labels.
  let grid = "";
  let tickPath = "";
  const labels: Label[] = [];
  for (const x of xTicks) {
    const X = r(px(x));
    grid += `M${X} ${plot.top}V${bottom}`;
    tickPath += `M${X} ${bottom}v6`;
    labels.push({ x: X, y: bottom + 18, anchor: "middle", text: format(x, xStep) });
  }
  for (const y of yTicks) {
    const Y = r(py(y));
    grid += `M${plot.left} ${Y}H${plot.left + plot.width}`;
    tickPath += `M${plot.left} ${Y}h-6`;
    labels.push({ x: plot.left - 8, y: Y + 4, anchor: "end", text: format(y, yStep) });
  }
  for (const x of ticks(view.x0, view.x1, xStep / 5)) tickPath += `M${r(px(x))} ${bottom}v3`;
  for (const y of ticks(view.y0, view.y1, yStep / 5)) tickPath += `M${plot.left} ${r(py(y))}h-3`;

  // The lines in pixels, for the rings' labels to keep off.
  const segments: Segment[] = [];
  const lines = series.map((s) => {
    let line = "";
    let crosses = "";
    let last: [number, number] | null = null;
    for (let i = 0; i + 1 < s.points.length; i += 2) {
      const X = r(px(s.points[i] as number));
      const Y = r(py(s.points[i + 1] as number));
      if (!Number.isFinite(X) || !Number.isFinite(Y)) continue;
      line += `${line ? "L" : "M"}${X} ${Y}`;
      if (s.markers) crosses += `M${X - CROSS} ${Y}h${2 * CROSS}M${X} ${Y - CROSS}v${2 * CROSS}`;
      if (last) segments.push({ x1: last[0], y1: last[1], x2: X, y2: Y });
      last = [X, Y];
    }
    return { d: line + crosses, color: s.color };
  });
  const markLines = marks.lines.map((x) => `M${r(px(x))} ${plot.top}V${bottom}`).join("");
  for (const x of marks.lines) segments.push({ x1: r(px(x)), y1: plot.top, x2: r(px(x)), y2: bottom });
  const rings = marks.rings.map(({ x, y }): [number, number] => [r(px(x)), r(py(y))]);
  const ringText = ringLabels(marks.rings, rings, plot, keepouts, segments);
  return { plot, grid, ticks: tickPath, labels, series: lines, markLines, rings, ringLabels: ringText };
}

const GRID_ATTRIBUTES = `stroke="rgb(218,218,218)" stroke-width="1" fill="none" shape-rendering="crispEdges"`;
const TICK_ATTRIBUTES = `stroke="#000" stroke-width="1" fill="none" shape-rendering="crispEdges"`;
const LABEL_ATTRIBUTES = `font-family="${FONT_FAMILY}" font-size="11" fill="#000"`;
const MARK_ATTRIBUTES = `stroke="#000" stroke-width="1" stroke-dasharray="1 2" fill="none"`;
const RING_ATTRIBUTES = `r="${RING_RADIUS}" stroke="#000" stroke-width="${RING_STROKE}" fill="none"`;

// The whole chart as SVG markup of the given size, without the outer element.
export function chartMarkup(
  series: ChartSeries[],
  marks: ChartMarks,
  view: View | null,
  width: number,
  height: number,
  format: Formatter,
  note: string[] = [],
): string {
  const parts: string[] = [`<rect width="${width}" height="${height}" fill="#fff"/>`];
  if (!view) return parts.join("");
  const plotArea = plotOf(width, height);
  const lineHeight = 15;
  const noteBox = {
    left: plotArea.left + 4,
    top: plotArea.top + 4,
    width: Math.ceil(Math.max(0, ...note.map((line) => textWidth(line)))) + 12,
    height: note.length * lineHeight + 8,
  };
  const drawing = chartDrawing(series, marks, view, width, height, format, note.length > 0 ? [noteBox] : []);
  const { plot } = drawing;
  parts.push(`<path d="${drawing.grid}" ${GRID_ATTRIBUTES}/>`, `<path d="${drawing.ticks}" ${TICK_ATTRIBUTES}/>`);
  const labels = drawing.labels
    .map((l) => `<text x="${l.x}" y="${l.y}" text-anchor="${l.anchor}">${escapeXml(l.text)}</text>`)
    .join("");
  parts.push(`<g ${LABEL_ATTRIBUTES}>${labels}</g>`);

  // Series, clipped to the plot with room for the markers at its edges; the
  // clip's id is unique, as a page may hold several charts (the print view).
  const clipId = `plot-clip-${++clipSequence}`;
  parts.push(
    `<clipPath id="${clipId}"><rect x="${plot.left - CROSS}" y="${plot.top - CROSS}" width="${plot.width + 2 * CROSS}" height="${plot.height + 2 * CROSS}"/></clipPath>`,
  );
  let drawn = "";
  for (const s of drawing.series) {
    if (s.d) drawn += `<path d="${s.d}" stroke="${s.color}" stroke-width="1" fill="none"/>`;
  }
  if (drawing.markLines) drawn += `<path d="${drawing.markLines}" ${MARK_ATTRIBUTES}/>`;
  for (const [cx, cy] of drawing.rings) drawn += `<circle cx="${cx}" cy="${cy}" ${RING_ATTRIBUTES}/>`;
  parts.push(`<g clip-path="url(#${clipId})">${drawn}</g>`);
  const ringText = drawing.ringLabels
    .map((l) => `<text x="${l.x}" y="${l.y}">${escapeXml(l.text)}</text>`)
    .join("");
  if (ringText) parts.push(`<g ${LABEL_ATTRIBUTES} class="ring-labels">${ringText}</g>`);

  if (note.length > 0) {
    let text = "";
    note.forEach((line, i) => {
      text += `<text x="${plot.left + 10}" y="${plot.top + 6 + lineHeight * (i + 1) - 3}">${escapeXml(line)}</text>`;
    });
    parts.push(
      `<rect x="${noteBox.left}" y="${noteBox.top}" width="${noteBox.width}" height="${noteBox.height}" ` +
        `fill="#fff" stroke="#808080"/>`,
      `<g font-family="${FONT_FAMILY}" font-size="12" fill="#000" xml:space="preserve">${text}</g>`,
    );
  }
  return parts.join("");
}

export function standaloneSvg(markup: string, width: number, height: number): string {
  return (
    `<?xml version="1.0" encoding="UTF-8"?>\n` +
    `<svg xmlns="${SVG_NS}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">${markup}</svg>\n`
  );
}

// Attribute writes that change nothing are skipped: each costs a style check.
function setAttribute(element: Element, name: string, value: string): void {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

function setPath(path: SVGPathElement, d: string): void {
  if (d) setAttribute(path, "d", d);
  else path.removeAttribute("d");
}

// Adds or removes children of the kind until there are `count`.
function fitChildren(parent: Element, count: number, kind: string): void {
  while (parent.children.length > count) parent.lastElementChild!.remove();
  while (parent.children.length < count) parent.append(document.createElementNS(SVG_NS, kind));
}

function showLabels(group: SVGGElement, labels: Label[]): void {
  fitChildren(group, labels.length, "text");
  labels.forEach((label, i) => {
    const text = group.children[i] as SVGTextElement;
    setAttribute(text, "x", String(label.x));
    setAttribute(text, "y", String(label.y));
    setAttribute(text, "text-anchor", label.anchor);
    if (text.textContent !== label.text) text.textContent = label.text;
  });
}

export class Chart {
  private series: ChartSeries[] = [];
  private marks: ChartMarks = { lines: [], rings: [] };
  private zoomed: View | null = null;
  private width = 0;
  private height = 0;
  private readonly svg: SVGSVGElement;
  private readonly overlay: SVGRectElement;
  // The screen's chart keeps its elements and only updates them on a redraw:
  // no markup to parse, no new elements to style.
  private readonly grid: SVGPathElement;
  private readonly tickPath: SVGPathElement;
  private readonly labelGroup: SVGGElement;
  private readonly clipRect: SVGRectElement;
  private readonly seriesGroup: SVGGElement;
  private readonly markPath: SVGPathElement;
  private readonly ringGroup: SVGGElement;
  private readonly ringLabelGroup: SVGGElement;
  private readonly readout: HTMLElement;
  private readonly pointers = new Map<number, { x: number; y: number }>();
  private readonly keptClear: HTMLElement[] = [];
  private drag: { kind: "zoom" | "pan"; x: number; y: number; view: View } | null = null;
  private pinch: { distance: number; view: View; cx: number; cy: number } | null = null;
  onDraw: (() => void) | null = null;

  constructor(
    private readonly host: HTMLElement,
    private readonly format: Formatter,
    private readonly readoutText: (x: number, y: number) => string,
  ) {
    this.svg = document.createElementNS(SVG_NS, "svg");
    this.svg.setAttribute("aria-hidden", "true");
    this.svg.classList.add("chart-svg");
    const clipId = `plot-clip-${++clipSequence}`;
    this.svg.innerHTML =
      `<rect width="100%" height="100%" fill="#fff"/><path ${GRID_ATTRIBUTES}/><path ${TICK_ATTRIBUTES}/>` +
      `<g ${LABEL_ATTRIBUTES}></g><clipPath id="${clipId}"><rect/></clipPath>` +
      `<g clip-path="url(#${clipId})"><g></g><path ${MARK_ATTRIBUTES}/><g></g></g>` +
      `<g ${LABEL_ATTRIBUTES} class="ring-labels"></g>`;
    const [, grid, tickPath, labelGroup, clip, plotGroup, ringLabelGroup] = [...this.svg.children] as SVGElement[];
    this.grid = grid as SVGPathElement;
    this.tickPath = tickPath as SVGPathElement;
    this.labelGroup = labelGroup as SVGGElement;
    this.clipRect = clip!.firstElementChild as SVGRectElement;
    const [seriesGroup, markPath, ringGroup] = [...plotGroup!.children] as SVGElement[];
    this.seriesGroup = seriesGroup as SVGGElement;
    this.markPath = markPath as SVGPathElement;
    this.ringGroup = ringGroup as SVGGElement;
    this.ringLabelGroup = ringLabelGroup as SVGGElement;
    this.overlay = document.createElementNS(SVG_NS, "rect");
    this.overlay.setAttribute("fill", "rgba(0,0,128,0.08)");
    this.overlay.setAttribute("stroke", "#000080");
    this.overlay.setAttribute("stroke-dasharray", "3 2");
    this.overlay.setAttribute("visibility", "hidden");
    this.svg.append(this.overlay);
    this.readout = document.createElement("div");
    this.readout.className = "chart-readout";
    this.readout.setAttribute("aria-hidden", "true");
    host.append(this.svg, this.readout);
    this.listen();
    new ResizeObserver(() => this.resize()).observe(host);
    this.resize();
  }

  setData(series: ChartSeries[], marks: ChartMarks): void {
    this.series = series;
    this.marks = marks;
    this.draw();
  }

  // An element laid over the chart (the results box) that the rings' labels
  // keep off while it is shown.
  keepClear(element: HTMLElement): void {
    this.keptClear.push(element);
    this.draw();
  }

  // Where the kept-clear elements lie, in the chart's pixels.
  private keepouts(): Box[] {
    if (this.keptClear.length === 0 || this.marks.rings.length === 0) return [];
    const origin = this.svg.getBoundingClientRect();
    return this.keptClear
      .filter((e) => !e.hidden)
      .map((e) => {
        const b = e.getBoundingClientRect();
        return { left: b.left - origin.left, top: b.top - origin.top, width: b.width, height: b.height };
      });
  }

  restore(): void {
    this.zoomed = null;
    this.draw();
  }

  get isZoomed(): boolean {
    return this.zoomed !== null;
  }

  view(): View | null {
    return this.zoomed ?? dataView(this.series);
  }

  // The chart as the user sees it (zoom included), with the note, as SVG.
  exportSvg(width: number, height: number, note: string[]): string {
    return standaloneSvg(
      chartMarkup(this.series, this.marks, this.view(), width, height, this.format, note),
      width,
      height,
    );
  }

  size(): { width: number; height: number } {
    return { width: this.width, height: this.height };
  }

  private resize(): void {
    const w = Math.round(this.host.clientWidth);
    const h = Math.round(this.host.clientHeight);
    if (w === this.width && h === this.height) return;
    this.width = w;
    this.height = h;
    this.draw();
  }

  draw(): void {
    if (this.width <= 0 || this.height <= 0) return;
    this.svg.setAttribute("viewBox", `0 0 ${this.width} ${this.height}`);
    this.svg.setAttribute("width", String(this.width));
    this.svg.setAttribute("height", String(this.height));
    const view = this.view();
    const drawing = view
      ? chartDrawing(this.series, this.marks, view, this.width, this.height, this.format, this.keepouts())
      : null;
    setPath(this.grid, drawing?.grid ?? "");
    setPath(this.tickPath, drawing?.ticks ?? "");
    showLabels(this.labelGroup, drawing?.labels ?? []);
    if (drawing) {
      const { plot } = drawing;
      setAttribute(this.clipRect, "x", String(plot.left - CROSS));
      setAttribute(this.clipRect, "y", String(plot.top - CROSS));
      setAttribute(this.clipRect, "width", String(plot.width + 2 * CROSS));
      setAttribute(this.clipRect, "height", String(plot.height + 2 * CROSS));
    }
    const series = drawing?.series ?? [];
    fitChildren(this.seriesGroup, series.length, "path");
    series.forEach((s, i) => {
      const path = this.seriesGroup.children[i] as SVGPathElement;
      setPath(path, s.d);
      setAttribute(path, "stroke", s.color);
      setAttribute(path, "stroke-width", "1");
      setAttribute(path, "fill", "none");
    });
    setPath(this.markPath, drawing?.markLines ?? "");
    const rings = drawing?.rings ?? [];
    fitChildren(this.ringGroup, rings.length, "circle");
    rings.forEach(([cx, cy], i) => {
      const ring = this.ringGroup.children[i] as SVGCircleElement;
      setAttribute(ring, "cx", String(cx));
      setAttribute(ring, "cy", String(cy));
      for (const [name, value] of [
        ["r", String(RING_RADIUS)],
        ["stroke", "#000"],
        ["stroke-width", String(RING_STROKE)],
        ["fill", "none"],
      ] as const)
        setAttribute(ring, name, value);
    });
    showLabels(this.ringLabelGroup, drawing?.ringLabels ?? []);
    this.onDraw?.();
  }

  private plot(): Plot {
    return plotOf(this.width, this.height);
  }

  private toValue(view: View, x: number, y: number): { x: number; y: number } {
    const p = this.plot();
    return {
      x: view.x0 + ((x - p.left) / p.width) * (view.x1 - view.x0),
      y: view.y0 + ((p.top + p.height - y) / p.height) * (view.y1 - view.y0),
    };
  }

  private local(event: PointerEvent | MouseEvent): { x: number; y: number } {
    const box = this.svg.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  }

  private insidePlot(at: { x: number; y: number }): boolean {
    const p = this.plot();
    return at.x >= p.left && at.x <= p.left + p.width && at.y >= p.top && at.y <= p.top + p.height;
  }

  private panBy(view: View, dxPixels: number, dyPixels: number): View {
    const p = this.plot();
    const dx = (dxPixels / p.width) * (view.x1 - view.x0);
    const dy = (dyPixels / p.height) * (view.y1 - view.y0);
    return { x0: view.x0 - dx, x1: view.x1 - dx, y0: view.y0 + dy, y1: view.y1 + dy };
  }

  // Scales the view about a point given in values; factor < 1 zooms in.
  zoomBy(factor: number): void {
    const view = this.view();
    if (!view) return;
    this.zoomed = scaledView(view, factor, (view.x0 + view.x1) / 2, (view.y0 + view.y1) / 2);
    this.draw();
  }

  pan(fractionX: number, fractionY: number): void {
    const view = this.view();
    if (!view) return;
    const p = this.plot();
    this.zoomed = this.panBy(view, -fractionX * p.width, fractionY * p.height);
    this.draw();
  }

  private showReadout(at: { x: number; y: number }): void {
    const view = this.view();
    if (!view || !this.insidePlot(at)) {
      this.readout.textContent = "";
      return;
    }
    const value = this.toValue(view, at.x, at.y);
    this.readout.textContent = this.readoutText(value.x, value.y);
  }

  private listen(): void {
    const svg = this.svg;
    svg.addEventListener("contextmenu", (e) => e.preventDefault());
    svg.addEventListener("pointerdown", (e) => {
      const at = this.local(e);
      const view = this.view();
      if (!view) return;
      svg.setPointerCapture(e.pointerId);
      this.pointers.set(e.pointerId, at);
      if (e.pointerType === "touch") {
        if (this.pointers.size === 2) {
          const [a, b] = [...this.pointers.values()] as [{ x: number; y: number }, { x: number; y: number }];
          const centre = this.toValue(view, (a.x + b.x) / 2, (a.y + b.y) / 2);
          this.pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y), view, cx: centre.x, cy: centre.y };
          this.drag = null;
        } else {
          this.drag = { kind: "pan", x: at.x, y: at.y, view };
        }
        return;
      }
      if (!this.insidePlot(at)) return;
      const pan = e.button === 2 || (e.button === 0 && e.shiftKey);
      if (e.button !== 0 && !pan) return;
      this.drag = { kind: pan ? "pan" : "zoom", x: at.x, y: at.y, view };
      e.preventDefault();
    });
    svg.addEventListener("pointermove", (e) => {
      const at = this.local(e);
      if (this.pointers.has(e.pointerId)) this.pointers.set(e.pointerId, at);
      if (e.pointerType === "mouse") this.showReadout(at);
      if (this.pinch && this.pointers.size === 2) {
        const [a, b] = [...this.pointers.values()] as [{ x: number; y: number }, { x: number; y: number }];
        const distance = Math.hypot(a.x - b.x, a.y - b.y);
        if (distance > 0) {
          const { view, cx, cy } = this.pinch;
          this.zoomed = scaledView(view, this.pinch.distance / distance, cx, cy);
          this.draw();
        }
        return;
      }
      if (!this.drag) return;
      if (this.drag.kind === "pan") {
        this.zoomed = this.panBy(this.drag.view, at.x - this.drag.x, at.y - this.drag.y);
        this.draw();
      } else {
        const x = Math.min(at.x, this.drag.x);
        const y = Math.min(at.y, this.drag.y);
        this.overlay.setAttribute("x", String(x));
        this.overlay.setAttribute("y", String(y));
        this.overlay.setAttribute("width", String(Math.abs(at.x - this.drag.x)));
        this.overlay.setAttribute("height", String(Math.abs(at.y - this.drag.y)));
        this.overlay.setAttribute("visibility", "visible");
      }
    });
    const end = (e: PointerEvent) => {
      const at = this.local(e);
      this.pointers.delete(e.pointerId);
      if (this.pinch) {
        if (this.pointers.size < 2) this.pinch = null;
        return;
      }
      const drag = this.drag;
      this.drag = null;
      this.overlay.setAttribute("visibility", "hidden");
      if (!drag || drag.kind !== "zoom" || e.type === "pointercancel") return;
      const dx = at.x - drag.x;
      const dy = at.y - drag.y;
      if (dx > MIN_DRAG && dy > MIN_DRAG) {
        const a = this.toValue(drag.view, drag.x, drag.y);
        const b = this.toValue(drag.view, at.x, at.y);
        this.zoomed = { x0: a.x, x1: b.x, y0: b.y, y1: a.y };
        this.draw();
      } else if (dx < -MIN_DRAG || dy < -MIN_DRAG) {
        this.restore();
      }
    };
    svg.addEventListener("pointerup", end);
    svg.addEventListener("pointercancel", end);
    svg.addEventListener("pointerleave", (e) => {
      if (e.pointerType === "mouse") this.readout.textContent = "";
    });
    this.host.addEventListener("keydown", (e) => {
      const handled = (() => {
        switch (e.key) {
          case "+":
          case "=":
            this.zoomBy(0.8);
            return true;
          case "-":
            this.zoomBy(1.25);
            return true;
          case "0":
          case "Home":
            this.restore();
            return true;
          case "ArrowLeft":
            this.pan(-0.1, 0);
            return true;
          case "ArrowRight":
            this.pan(0.1, 0);
            return true;
          case "ArrowUp":
            this.pan(0, 0.1);
            return true;
          case "ArrowDown":
            this.pan(0, -0.1);
            return true;
          default:
            return false;
        }
      })();
      if (handled) e.preventDefault();
    });
  }
}
