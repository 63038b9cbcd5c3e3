// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own number text: how numbers are printed into grid cells and
// memo lines, and how field and cell texts are read back. The decimal
// separator is a parameter; the windows read it once from the user's locale.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace magcirc {

// General number format: at most 15 significant digits, no trailing zeros,
// scientific form below 1E-4 and from 1E15 on ("5E-5", "1E15"), "INF", "-INF", "NAN".
std::string FormatGeneral(double value, char decimalSeparator);

// The same written into the caller's buffer, for text passed on at once:
// a build's memo lines are often longer than a string holds without the heap.
// The view is valid while the buffer is and until its next use.
using NumberBuffer = std::array<char, 32>;
std::string_view FormatGeneral(double value, char decimalSeparator, NumberBuffer& buffer);

// The general format rounded to at most `significantDigits` (1..15) digits,
// for readouts where a few digits say enough: 12345.678 -> "12346".
std::string FormatSignificant(double value, int significantDigits, char decimalSeparator);

// The general layout with as many digits as the double needs to read back
// exactly (up to 17): for text that goes on to a spreadsheet.
std::string FormatExact(double value, char decimalSeparator);

// A number for files that other programs read (CSV): the general format with
// a point where its 15 digits read back as the same double, a negative zero
// keeping its sign, else the shortest text that does.
std::string FormatDataNumber(double value);

// A whole number, as every message prints counts, sizes and indices: whole
// numbers never show a decimal separator, so none is asked for.
std::string WholeNumberText(std::int64_t value);

// Blanks, sign, digits with at most one separator, optional exponent; nothing else.
// Throws Error("'<text>' is not a valid floating point value") or
// Error("Floating point overflow"). The result is the correctly rounded double.
double ParseFloat(std::string_view text, char decimalSeparator);

// Leading blanks, sign, decimal digits or hexadecimal after $, x or 0x.
// Throws Error("'<text>' is not a valid integer value").
std::int32_t ParseInteger(std::string_view text);

}  // namespace magcirc
