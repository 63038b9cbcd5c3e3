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

#include "core/branch_characteristics.h"
#include "core/operating_point.h"

namespace magcirc {

// Digits the solution shows: more than the chart's box, since the student
// recomputes the interpolation from them.
inline constexpr int kSolutionDigits = 6;

// The solution as lines of text; tables are laid out in columns for a fixed
// pitch font. `parameters` are the ones the build parsed.
std::vector<std::string> WorkedSolutionLines(const CircuitParameters& parameters, const CompletedBuild& build,
                                             const OperatingPointSolution& solution, char decimalSeparator);

// The lines joined, each ending in "\n".
std::string WorkedSolutionText(const CircuitParameters& parameters, const CompletedBuild& build,
                               const OperatingPointSolution& solution, char decimalSeparator);

}  // namespace magcirc
