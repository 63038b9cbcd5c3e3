// SPDX-License-Identifier: GPL-3.0-or-later
// Where the labels of the chart's rings go, as on the desktop. Rings often
// sit close together (two branches with nearly equal flux, a branch with next
// to no flux whose ring lies on the sum's), so each label tries the places
// around its ring in turn and takes the first where it covers no ring, no
// other label and nothing the plot must keep clear, and crosses the fewest
// lines. All in pixels of one drawing: the labels follow zoom and pan.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Segment {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
}

export interface RingLabelRequest {
  x: number; // the ring's centre
  y: number;
  width: number; // the label's text; 0 for a ring without a label
  height: number;
}

export interface RingLabelScene {
  plot: Box; // labels stay inside it
  reach: number; // from a ring's centre to the outside of its stroke
  keepouts: Box[]; // what no label may cover (the results box)
  lines: Segment[]; // what a label had better not cross (the curves)
}

// Pixels between a ring's stroke and its label, and between two labels.
export const RING_LABEL_GAP = 2;

// The places around a ring, best first, as [dx, dy] of the label's side:
// the diagonals before the sides, for the dotted line at Um runs through
// every ring from top to bottom and the axis through the sum's from left to
// right.
const SIDES: [number, number][] = [
  [1, -1],
  [1, 1],
  [-1, -1],
  [-1, 1],
  [1, 0],
  [-1, 0],
  [0, -1],
  [0, 1],
];
// Right beside the ring, then one and two labels' heights further out for
// crowded rings.
const DISTANCES = 3;

function boxAt([sx, sy]: [number, number], r: RingLabelRequest, distance: number): Box {
  const along = sx !== 0 && sy !== 0 ? distance / Math.SQRT2 : distance;
  const left = sx > 0 ? r.x + along : sx < 0 ? r.x - along - r.width : r.x - r.width / 2;
  const top = sy > 0 ? r.y + along : sy < 0 ? r.y - along - r.height : r.y - r.height / 2;
  // Text on whole pixels stays sharp.
  return { left: Math.round(left), top: Math.round(top), width: r.width, height: r.height };
}

function distanceTo(b: Box, x: number, y: number): number {
  const dx = Math.max(b.left - x, 0, x - (b.left + b.width));
  const dy = Math.max(b.top - y, 0, y - (b.top + b.height));
  return Math.hypot(dx, dy);
}

function overlap(a: Box, b: Box): number {
  const w = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
  const h = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The square of the given half side around a point.
function around(x: number, y: number, half: number): Box {
  return { left: x - half, top: y - half, width: 2 * half, height: 2 * half };
}

function grown(b: Box, by: number): Box {
  return { left: b.left - by, top: b.top - by, width: b.width + 2 * by, height: b.height + 2 * by };
}

function inside(outer: Box, b: Box): boolean {
  return (
    b.left >= outer.left &&
    b.top >= outer.top &&
    b.left + b.width <= outer.left + outer.width &&
    b.top + b.height <= outer.top + outer.height
  );
}

// Whether the segment passes through the box: their bounding boxes meet and
// the box's corners do not all lie on one side of the segment's line.
function crosses(s: Segment, b: Box): boolean {
  const right = b.left + b.width;
  const bottom = b.top + b.height;
  if (Math.max(s.x1, s.x2) < b.left || Math.min(s.x1, s.x2) > right) return false;
  if (Math.max(s.y1, s.y2) < b.top || Math.min(s.y1, s.y2) > bottom) return false;
  const dx = s.x2 - s.x1;
  const dy = s.y2 - s.y1;
  let above = false;
  let below = false;
  for (const [cx, cy] of [
    [b.left, b.top],
    [right, b.top],
    [b.left, bottom],
    [right, bottom],
  ] as const) {
    const side = dx * (cy - s.y1) - dy * (cx - s.x1);
    above ||= side >= 0;
    below ||= side <= 0;
  }
  return above && below;
}

// Lower is better, compared in this order: what the label covers, whether
// another ring lies nearer to it than its own (so that it would be read as
// that ring's), how many lines run through it, with each step out counting
// as two more (a label far from its ring reads worse than one over a line),
// and the place's rank.
const STEP_OUT_COST = 2;
function better(a: number[], b: number[]): boolean {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i]! < b[i]!;
  return false;
}

// One box per request, in the requests' order: where the label's text goes,
// on whole pixels; null for a request without a label or whose ring is not
// inside the plot. Where no place is free, the label takes the one it
// overlaps least, inside the plot.
export function placeRingLabels(requests: RingLabelRequest[], scene: RingLabelScene): (Box | null)[] {
  const { plot, reach } = scene;
  const placed: (Box | null)[] = [];
  for (const r of requests) {
    if (!(r.width > 0 && r.height > 0) || !inside(plot, around(r.x, r.y, 0))) {
      placed.push(null);
      continue;
    }
    const nearest = reach + RING_LABEL_GAP;
    // Only the lines near this ring can cross one of its places.
    const near = around(r.x, r.y, nearest + (DISTANCES - 1) * r.height + Math.max(r.width, r.height) + 1);
    const lines = scene.lines.filter(
      (s) =>
        [s.x1, s.y1, s.x2, s.y2].every(Number.isFinite) &&
        Math.max(s.x1, s.x2) >= near.left &&
        Math.min(s.x1, s.x2) <= near.left + near.width &&
        Math.max(s.y1, s.y2) >= near.top &&
        Math.min(s.y1, s.y2) <= near.top + near.height,
    );
    let best: number[] | null = null;
    let bestBox: Box | null = null;
    for (let c = 0; c < DISTANCES * SIDES.length; c++) {
      const step = Math.floor(c / SIDES.length);
      const box = boxAt(SIDES[c % SIDES.length]!, r, nearest + step * r.height);
      if (!inside(plot, box)) continue;
      let covered = 0;
      const own = distanceTo(box, r.x, r.y);
      let nearerToAnother = false;
      for (const other of requests) {
        const apart = distanceTo(box, other.x, other.y);
        if (apart < reach) covered += overlap(box, around(other.x, other.y, reach));
        nearerToAnother ||= apart < own - 0.5;
      }
      for (const label of placed) if (label) covered += overlap(box, grown(label, RING_LABEL_GAP));
      for (const keepout of scene.keepouts) covered += overlap(box, keepout);
      const crossings = lines.filter((s) => crosses(s, box)).length;
      const cost = [covered, nearerToAnother ? 1 : 0, crossings + STEP_OUT_COST * step, c];
      if (!best || better(cost, best)) {
        best = cost;
        bestBox = box;
      }
      // The first place that is free and crosses nothing is the best there is.
      if (covered === 0 && !nearerToAnother && crossings === 0) break;
    }
    placed.push(bestBox);
  }
  return placed;
}
