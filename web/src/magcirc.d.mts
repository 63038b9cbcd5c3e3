// SPDX-License-Identifier: GPL-3.0-or-later
// What the WebAssembly module (web/magcirc_wasm.cpp) hands the page.

export interface Curve {
  count: number;
  h: ArrayLike<number>; // 41 entries, mirrored: entry count is the origin
  b: ArrayLike<number>;
}

export interface Failure {
  message: string;
}

export interface BuildResult {
  series: Float64Array[]; // six flat [x, y, x, y, ...] lists in the chart's order
  box: string[];
  table: string;
  solution: { points: { um: number; flux: Float64Array }[]; zeroIntervals: Float64Array[] };
}

export interface BuildRequest {
  values: number[]; // the fifteen fields as readNumber read them, in reading order
  directions: number[];
  ticked: boolean[];
  curve: Curve;
  separator: string;
}

export interface SteelEntry {
  key: string;
  name: string;
  curve: Curve;
}

export interface Magcirc {
  readNumber(text: string): { value: number } | Failure;
  readCount(text: string): { value: number } | Failure;
  formatNumber(value: number, separator: string): string;
  formatShort(value: number, digits: number, separator: string): string;
  csvNumber(value: number): string;
  build(request: BuildRequest): BuildResult | Failure;
  workedSolution(separator: string): string[]; // of the last build that succeeded
  curveFromTable(countText: string, h: string[], b: string[]): { curve: Curve } | Failure;
  steelCurves(): SteelEntry[];
  steelSource(): string;
  loadKns(bytes: Uint8Array, fileName: string): { record: Uint8Array<ArrayBuffer>; curve: Curve } | Failure;
  saveKns(buffer: Uint8Array, curve: Curve): Uint8Array<ArrayBuffer>;
}

declare const createMagcirc: () => Promise<Magcirc>;
export default createMagcirc;
