// SPDX-License-Identifier: GPL-3.0-or-later
// Up/Down and the wheel in a circuit field step the digit left of the caret,
// as in the desktop's live mode: the page rebuilds on every edit, so holding
// a key walks the operating point across the chart.

export interface SteppedText {
  text: string;
  caret: number; // as far from the end as it was
}

const isDigit = (c: string | undefined) => c !== undefined && c >= "0" && c <= "9";
const digitCount = (text: string) => text.replace(/\D/g, "").length;

// The digit left of the caret moved by `steps` units of its place (away from
// zero for a negative number, as its written digit goes up), the number
// written anew; null when no digit is there or the text is no plain number
// (an exponent, say). Either decimal separator is taken, as the page reads
// both; the reader and the writer are the program's own.
export function stepDigitLeftOfCaret(
  text: string,
  caret: number,
  steps: number,
  read: (text: string) => number | null,
  write: (value: number) => string,
): SteppedText | null {
  if (caret < 1 || !isDigit(text[caret - 1]) || !/^[\d.,+\- ]*$/.test(text)) return null;
  const value = read(text);
  if (value === null) return null;
  const point = text.search(/[.,]/);
  const digit = caret - 1;
  // Counted in digits, so that a space among them does not shift the place.
  const place =
    point < 0 || digit < point
      ? digitCount(text.slice(digit + 1, point < 0 ? text.length : point))
      : -digitCount(text.slice(point + 1, digit + 1));
  // 1/10ⁿ rather than 10⁻ⁿ: a division by an exact power is rounded once.
  const unit = place >= 0 ? 10 ** place : 1 / 10 ** -place;
  const stepped = write(value + (text.trim().startsWith("-") ? -steps : steps) * unit);
  return { text: stepped, caret: Math.max(0, stepped.length - (text.length - caret)) };
}
