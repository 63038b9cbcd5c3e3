// SPDX-License-Identifier: GPL-3.0-or-later
// The circuit schematic as SVG, by the desktop's rule: a coil where F ≠ 0
// (its arrows by the sign of F), an air gap where δL ≠ 0, and each branch's
// flux arrow in its chosen direction. Drawn in the desktop group's
// coordinates (433 × 345), so it lines up with the pictures there.

export interface BranchLook {
  gap: boolean; // δL ≠ 0
  mmfSign: number; // sign of F: 1, -1, or 0 for no coil
  fluxDown: boolean; // direction box at "Вниз"
}

// The legs' outer and inner edges and mean lines, branch 1 to 3.
const LEGS = [
  { left: 60, right: 104, mean: 82 },
  { left: 201, right: 246, mean: 223.5 },
  { left: 341, right: 388, mean: 364.5 },
];
const TOP = 42;
const BOTTOM = 332;
const WINDOW_TOP = 88;
const WINDOW_BOTTOM = 286;
const PIECE_TOP = 94; // the stretch of each leg where a gap may be
const PIECE_BOTTOM = 130;
const MEAN_TOP = 65;
const MEAN_BOTTOM = 309;
const SERIF = "'Liberation Serif', 'DejaVu Serif', 'Times New Roman', serif";
const FLUX_BLUE = "#0000e0";

function edge(x: number, from: number): string {
  // An edge of a leg from `from` down, broken where the leg piece goes.
  return `M${x} ${from}V${PIECE_TOP}M${x} ${PIECE_BOTTOM}V${from === TOP ? BOTTOM : WINDOW_BOTTOM}`;
}

function legPiece(left: number, right: number, gap: boolean): string {
  if (!gap) return `M${left} ${PIECE_TOP}V${PIECE_BOTTOM}M${right} ${PIECE_TOP}V${PIECE_BOTTOM}`;
  const upper = 105;
  const lower = 117;
  return (
    `M${left} ${PIECE_TOP}V${upper}H${right}V${PIECE_TOP}` + `M${left} ${PIECE_BOTTOM}V${lower}H${right}V${PIECE_BOTTOM}`
  );
}

function arrowHead(x: number, y: number, dx: number, dy: number, size: number, fill: string): string {
  // A filled triangle with its tip at (x, y), pointing along (dx, dy).
  const bx = x - dx * size;
  const by = y - dy * size;
  const w = size * 0.45;
  return `<path d="M${x} ${y}L${bx - dy * w} ${by + dx * w}L${bx + dy * w} ${by - dx * w}Z" fill="${fill}"/>`;
}

// A part of the drawing, shown or hidden by the rule, as the desktop shows
// and hides its pictures.
function part(name: string, shown: Set<string>, content: string): string {
  return `<g data-part="${name}"${shown.has(name) ? "" : ' display="none"'}>${content}</g>`;
}

function coil(k: number, leg: (typeof LEGS)[number], shown: Set<string>): string {
  const index = k + 1;
  const lead = leg.left - 44;
  // Three turns across the leg's front; the leads leave the first and the
  // last turn's left ends.
  const turns = [152, 170, 188];
  const rise = 4;
  let body = "";
  for (const y of turns) {
    body += `<path d="M${leg.left - 6} ${y - rise}Q${leg.mean} ${y + 2 * rise + 2} ${leg.right + 6} ${y - rise}" stroke="#000" stroke-width="1.3" fill="none"/>`;
  }
  const top = turns[0]! - rise;
  const bottom = turns[2]! - rise;
  body += `<path d="M${lead} ${top}H${leg.left - 6}M${lead} ${bottom}H${leg.left - 6}" stroke="#000" stroke-width="1.3" fill="none"/>`;
  body += `<g font-family="${SERIF}" font-style="italic" font-size="17" fill="#000">`;
  body += `<text x="${lead + 4}" y="${top - 6}">I<tspan font-size="11" dy="4">${index}</tspan></text>`;
  body += `<text x="${lead + 14}" y="${(top + bottom) / 2 + 6}">F<tspan font-size="11" dy="4">${index}</tspan></text>`;
  body += `<text x="${leg.right + 8}" y="${turns[1]! + 6}">w<tspan font-size="11" dy="4">${index}</tspan></text>`;
  body += `</g>`;
  // The current arrow on the upper lead, towards the coil for F > 0, and
  // the MMF arrow beside F, up for F > 0.
  const arrowX = lead + 24;
  const mmfX = lead + 5;
  const shaft = `<path d="M${mmfX} ${top + 8}V${bottom - 4}" stroke="#000" stroke-width="1.3"/>`;
  return (
    part(`coil${index}`, shown, body) +
    part(`current${index}-right`, shown, arrowHead(arrowX + 7, top, 1, 0, 10, "#000")) +
    part(`current${index}-left`, shown, arrowHead(arrowX - 7, top, -1, 0, 10, "#000")) +
    part(`mmf${index}-up`, shown, shaft + arrowHead(mmfX, top + 6, 0, -1, 10, "#000")) +
    part(`mmf${index}-down`, shown, shaft + arrowHead(mmfX, bottom - 2, 0, 1, 10, "#000"))
  );
}

function fluxArrow(k: number, leg: (typeof LEGS)[number], down: boolean, shown: Set<string>): string {
  const from = 232;
  const to = 296;
  const tipY = down ? to : from;
  const shaft = down ? `M${leg.mean} ${from}V${to - 10}` : `M${leg.mean} ${from + 10}V${to}`;
  return part(
    `flux${k + 1}-${down ? "down" : "up"}`,
    shown,
    `<path d="${shaft}" stroke="${FLUX_BLUE}" stroke-width="3"/>` + arrowHead(leg.mean, tipY, 0, down ? 1 : -1, 14, FLUX_BLUE),
  );
}

// The parts the rule shows for these entries: per branch the plain or the
// gapped leg, the coil with its current and MMF arrows by the sign of F
// (none for F = 0), and the flux arrow.
export function shownParts(branches: BranchLook[]): Set<string> {
  const shown = new Set<string>();
  branches.forEach((look, k) => {
    const index = k + 1;
    shown.add(`leg${index}-${look.gap ? "gap" : "plain"}`);
    if (look.mmfSign !== 0) {
      shown.add(`coil${index}`);
      shown.add(`current${index}-${look.mmfSign > 0 ? "right" : "left"}`);
      shown.add(`mmf${index}-${look.mmfSign > 0 ? "up" : "down"}`);
    }
    shown.add(`flux${index}-${look.fluxDown ? "down" : "up"}`);
  });
  return shown;
}

// Shows and hides the parts of a drawn schematic for new entries.
export function showParts(svg: Element, branches: BranchLook[]): void {
  const shown = shownParts(branches);
  svg.querySelectorAll("[data-part]").forEach((element) => {
    const hidden = !shown.has((element as SVGElement).dataset.part ?? "");
    if (hidden !== element.hasAttribute("display")) {
      if (hidden) element.setAttribute("display", "none");
      else element.removeAttribute("display");
    }
  });
}

// The whole drawing, every part in it and those the rule hides hidden.
export function schematicMarkup(branches: BranchLook[]): string {
  const shown = shownParts(branches);
  let frame = `M${LEGS[0]!.left} ${TOP}H${LEGS[2]!.right}M${LEGS[0]!.left} ${BOTTOM}H${LEGS[2]!.right}`;
  frame += edge(LEGS[0]!.left, TOP) + edge(LEGS[2]!.right, TOP);
  for (const [a, b] of [
    [LEGS[0]!.right, LEGS[1]!.left],
    [LEGS[1]!.right, LEGS[2]!.left],
  ] as [number, number][]) {
    frame += `M${a} ${WINDOW_TOP}H${b}M${a} ${WINDOW_BOTTOM}H${b}`;
    frame += edge(a, WINDOW_TOP) + edge(b, WINDOW_TOP);
  }
  // The inner edges of the legs start at the windows' tops.
  let pieces = "";
  LEGS.forEach((leg, k) => {
    for (const gap of [false, true]) {
      const piece = `<path d="${legPiece(leg.left, leg.right, gap)}" stroke="#000" stroke-width="2" fill="none"/>`;
      pieces += part(`leg${k + 1}-${gap ? "gap" : "plain"}`, shown, piece);
    }
  });
  const mean =
    `M${LEGS[0]!.mean} ${MEAN_TOP}H${LEGS[2]!.mean}V${MEAN_BOTTOM}H${LEGS[0]!.mean}Z` +
    `M${LEGS[1]!.mean} ${MEAN_TOP}V${MEAN_BOTTOM}`;
  const node = (y: number) => `<circle cx="${LEGS[1]!.mean}" cy="${y}" r="3" fill="#000"/>`;
  let labels = `<g font-family="${SERIF}" font-style="italic" font-size="17" fill="#000">`;
  const leaderTops = [
    [96, 18],
    [236, 18],
    [378, 18],
  ] as const;
  leaderTops.forEach(([x, y], k) => {
    labels += `<text x="${x}" y="${y}">L<tspan font-size="11" dy="4">${k + 1}</tspan></text>`;
  });
  labels += `<text x="${LEGS[1]!.mean - 16}" y="${MEAN_TOP - 6}">d</text>`;
  labels += `<text x="${LEGS[1]!.mean + 2}" y="${MEAN_BOTTOM + 20}">k</text>`;
  labels += `</g><g font-family="${SERIF}" font-style="italic" font-size="17" fill="${FLUX_BLUE}">`;
  LEGS.forEach((leg, k) => {
    labels += `<text x="${leg.right + 6}" y="262">Φ<tspan font-size="11" dy="4">${k + 1}</tspan></text>`;
  });
  labels += `</g>`;
  const leaders = leaderTops
    .map(([x, y], k) => `M${x - 2} ${y + 4}L${LEGS[k]!.mean} ${k === 1 ? MEAN_TOP + 10 : MEAN_TOP + 30}`)
    .join("");
  let out = `<rect width="433" height="345" fill="#fff"/>`;
  out += `<path d="${frame}" stroke="#000" stroke-width="2" fill="none"/>`;
  out += pieces;
  out += `<path d="${mean}" stroke="#000" stroke-width="1" stroke-dasharray="4 3" fill="none"/>`;
  out += `<path d="${leaders}" stroke="#000" stroke-width="0.8" fill="none"/>`;
  out += node(MEAN_TOP) + node(MEAN_BOTTOM);
  out += arrowHead(LEGS[1]!.mean - 4, MEAN_TOP, 1, 0, 8, "#000") + arrowHead(LEGS[1]!.mean + 4, MEAN_TOP, -1, 0, 8, "#000");
  out += arrowHead(LEGS[1]!.mean - 4, MEAN_BOTTOM, 1, 0, 8, "#000");
  out += arrowHead(LEGS[1]!.mean + 4, MEAN_BOTTOM, -1, 0, 8, "#000");
  out += labels;
  LEGS.forEach((leg, k) => {
    out += coil(k, leg, shown);
    out += fluxArrow(k, leg, true, shown) + fluxArrow(k, leg, false, shown);
  });
  return out;
}
