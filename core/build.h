// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole request behind "Построить графики ": branch characteristics,
// axis lines, summed characteristic, probe lines. The windows supply the
// texts and a sink; the sink sees every effect in the order the user sees it.
// The texts are parsed once, into a CircuitValue; everything after the build
// takes the CompletedBuild (core/operating_point.h), never a text again.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "branch_characteristics.h"
#include "characteristics_series.h"
#include "magnetization_curve.h"

namespace magcirc {

inline constexpr std::array<double, 7> kProbeVoltages{-150, -100, -50, 0, 50, 100, 150};

// Whether the three branches and the sum are drawn, in the chart's order
// (ChartIndex of Branch1..Sum).
using DrawnSeries = std::array<bool, 4>;

struct BuildRequest {
    CircuitFieldTexts fields;                        // read in kCircuitReadingOrder
    std::array<int, kBranchCount> directionIndex{};  // item index of the direction boxes (-1: none)
    DrawnSeries ticked{true, true, true, true};
};

// The direction a branch's flux is assumed in. A direction box builds "up"
// only for its "up" item: a typed text counts as down.
enum class FluxDirection { Down, Up };

constexpr FluxDirection FluxDirectionFor(int directionItemIndex)
{
    return directionItemIndex == 1 ? FluxDirection::Up : FluxDirection::Down;
}

constexpr double FluxSignOf(FluxDirection direction)
{
    return direction == FluxDirection::Up ? -1.0 : 1.0;
}

// The circuit as the build reads it: per branch the gap, steel length, MMF,
// cross-section and flux direction, and the three weights.
struct CircuitValue {
    CircuitParameters Parameters;
    PerBranch<FluxDirection> Direction{};
};

// The fields in kCircuitReadingOrder, then the directions; the first bad
// text throws its conversion error.
CircuitValue ParseCircuit(const BuildRequest& request, char decimalSeparator);

// The points of one series in the order the build added them.
using SeriesPoints = std::vector<std::pair<double, double>>;

class BuildSink {
public:
    virtual ~BuildSink() = default;
    virtual void ClearSeries(CharacteristicsSeries series) = 0;
    virtual void AddPoint(CharacteristicsSeries series, double x, double y) = 0;
    virtual void AppendMemoLine(std::string_view line) = 0;
    virtual void ShowChart() = 0;
};

// For a build whose results alone are wanted: it ignores every effect.
class IgnoringBuildSink final : public BuildSink {
public:
    void ClearSeries(CharacteristicsSeries) override {}
    void AddPoint(CharacteristicsSeries, double, double) override {}
    void AppendMemoLine(std::string_view) override {}
    void ShowChart() override {}
};

// What a build hands on besides the branch tables: the six series as the
// sink saw them (an undrawn series stays empty) and the two extents the
// axis lines reach beyond.
struct BuildSeries {
    std::array<SeriesPoints, kCharacteristicsSeriesCount> Points;
    double UmExtent = 0;    // A
    double FluxExtent = 0;  // T·cm², the summed characteristic's included
};

// The build of a parsed circuit, after the series were emptied: branch
// points, axis lines, summed characteristic, memo lines (with this decimal
// separator), the chart shown. Throws Error on overflow, keeping every
// effect already handed to the sink and every value already stored.
BuildSeries RunParsedBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                           const CircuitValue& circuit, const DrawnSeries& drawn, char decimalSeparator,
                           BuildSink& sink);

// Empties the six series, parses the fields and runs the build (BuildCircuit
// in core/operating_point.h keeps its result). Throws Error on the first bad
// field or on overflow, keeping every effect already handed to the sink and
// every value already stored in `branches`.
void RunBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches, const BuildRequest& request,
              char decimalSeparator, BuildSink& sink);

}  // namespace magcirc
