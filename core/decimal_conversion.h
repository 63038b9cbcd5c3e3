// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact conversions between doubles and decimal digits, by whole-number
// arithmetic on the exact values: for C++ libraries without floating-point
// to_chars and from_chars (Emscripten's), and as the reference that the
// number text is held to wherever both exist. Slow next to the library's, and
// only ever the fallback of the number text's quick paths.
#include <string_view>

namespace magcirc {

// A finite nonzero value as its significant digits (no trailing zeros) and
// the decimal exponent of the first.
struct Decimal {
    bool Negative = false;
    char Digits[24] = {};
    int Count = 0;
    int Exponent = 0;
};

// A finite nonzero double rounded to `wanted` significant digits (1..17),
// an exact tie to the even digit.
Decimal ExactDigits(double value, int wanted);

// The fewest significant digits (up to 17) that read back as the same
// double, and among those the nearest to it, a tie to the even digit.
Decimal ShortestDigits(double value);

// The double nearest to digits x 10^exponent, a tie to even: digits are the
// decimal digits 0-9 and may be as many as a text holds; a value beyond the
// largest double gives an infinity, one below half the smallest subnormal a
// zero, each with the sign asked for.
double NearestDouble(bool negative, std::string_view digits, long long exponent);

}  // namespace magcirc
