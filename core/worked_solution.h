// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worked solution a student hands in: the two-node method written out
// for this circuit, from the given data through the branch equations and the
// table of fluxes around each root to the interpolation that gives Um, the
// state of every branch there and the checks. Every number is the program's
// own text of a value the build or the operating point holds, so the sheet
// and the chart never disagree.
#include <string>
#include <vector>

#include "core/operating_point.h"

namespace magcirc {

// Digits the solution shows: more than the chart's box, since the student
// recomputes the interpolation from them.
inline constexpr int kSolutionDigits = 6;

// The solution of a build as lines of text; tables are laid out in columns
// for a fixed pitch font.
std::vector<std::string> WorkedSolutionLines(const CompletedBuild& build, char decimalSeparator);

// The lines joined, each ending in "\n".
std::string WorkedSolutionText(const CompletedBuild& build, char decimalSeparator);

}  // namespace magcirc
