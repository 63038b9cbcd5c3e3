// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating point as text: the short results box the characteristics
// chart shows, and the full-precision table the user copies to a
// spreadsheet. Both take the decimal separator of the user's locale.
#include <string>
#include <vector>

#include "core/operating_point.h"

namespace magcirc {

// Digits the results box shows: enough to read a value off, few enough to
// keep the box narrow beside the curves.
inline constexpr int kOperatingPointBoxDigits = 5;

// "Рабочая точка", "Um = … А" and one line per branch with its Φ (Тл·см²),
// B (Тл) and H (А/м); several points each under "Рабочая точка i из n".
// A zero interval and the case of no operating point are one line each.
std::vector<std::string> OperatingPointBoxLines(const OperatingPointSolution& solution, char decimalSeparator);

// Tab-separated lines ending in "\n": a header row, then one row per
// operating point with Um, Φ1..Φ3 in Тл·см² and in Вб, B1..B3, H1..H3 and the
// residual, every number with all the digits it has. A zero interval and
// the case of no operating point follow as rows of their own.
std::string OperatingPointTable(const OperatingPointSolution& solution, char decimalSeparator);

}  // namespace magcirc
