// SPDX-License-Identifier: GPL-3.0-or-later
// What leaves the page as files: downloads, the chart as PNG, points as CSV.

export function download(name: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// The SVG painted into a bitmap of `scale` times its size.
export async function svgToPng(svg: string, width: number, height: number, scale: number): Promise<Blob> {
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(width * scale);
    canvas.height = Math.round(height * scale);
    const context = canvas.getContext("2d");
    if (!context) throw new Error("canvas");
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
    return await new Promise<Blob>((resolve, reject) =>
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("toBlob"))), "image/png"),
    );
  } finally {
    URL.revokeObjectURL(url);
  }
}

// One RFC 4180 field: quoted when it holds a comma, a quote or a line break.
function csvField(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// As the desktop's point export: a header "Ряд,<x>,<y>", then one row per
// point of every non-empty series; CRLF line ends.
export function csvText(
  xHeader: string,
  yHeader: string,
  series: { title: string; points: ArrayLike<number> }[],
  numberText: (value: number) => string,
): string {
  let csv = `${csvField("Ряд")},${csvField(xHeader)},${csvField(yHeader)}\r\n`;
  for (const { title, points } of series) {
    const field = csvField(title);
    for (let i = 0; i + 1 < points.length; i += 2) {
      csv += `${field},${numberText(points[i]!)},${numberText(points[i + 1]!)}\r\n`;
    }
  }
  return csv;
}
