// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program's two charts look: axes, pens, margins and the series with
// their colours and markers, set on a chart's parts, so that a window's chart
// widget and a chart painted without a window (magcirc-solve, the samples
// and benchmarks) look the same.
#include <array>

#include "chart/ChartModel.h"
#include "core/characteristics_series.h"

// Configures the characteristics chart and adds its six series, returned
// in the chart's order (index them with magcirc::ChartIndex).
std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> SetUpCharacteristicsChart(const ChartParts& chart);

// Configures the curve chart and adds its one series of B against H.
TLineSeries* SetUpCurveChart(const ChartParts& chart);

namespace magcirc {
struct OperatingPointSolution;
class CompletedBuild;
}  // namespace magcirc

// The characteristics chart's marks for the solution: per operating point a
// dotted line at Um, a ring on the sum at (Um, 0) labelled "ΣΦ" and one on
// each shown branch (at index k - 1) at (Um, Φk) labelled "Φk": the three
// branches' curves share a colour, so the labels tell them apart.
std::vector<ChartMark> OperatingPointMarks(const magcirc::OperatingPointSolution& solution,
                                           const std::array<bool, 3>& shownBranches);

// The corner of the results box, and of a note that stands in its place.
// The value readout sits in the top right corner; characteristics rise from
// left to right, so the top left corner is the one they leave free.
inline constexpr ChartCorner kResultsCorner = ChartCorner::TopLeft;

// The results box in the plot's corner: the operating point's summary lines.
ChartNote OperatingPointNote(const magcirc::OperatingPointSolution& solution, char decimalSeparator);

// The six series of a build into the characteristics chart's series, in the
// chart's order, each emptied first.
void FillCharacteristicsSeries(const std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount>& series,
                               const magcirc::CompletedBuild& build);
