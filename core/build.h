// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole request behind "Построить графики ": branch characteristics,
// axis lines, summed characteristic, probe lines. The windows supply the
// texts and a sink; the sink sees every effect in the order the user sees it.
#include <array>
#include <string>
#include <string_view>

#include "branch_characteristics.h"
#include "characteristics_series.h"
#include "magnetization_curve.h"

namespace magcirc {

inline constexpr std::array<double, 7> kProbeVoltages{-150, -100, -50, 0, 50, 100, 150};

struct BuildRequest {
    CircuitFieldTexts fields;                        // read in kCircuitReadingOrder
    std::array<int, kBranchCount> directionIndex{};  // item index of ComboBox1..3 (-1: none)
    // CheckBox1..4: whether the three branches and the sum are drawn, in the
    // chart's order (ChartIndex of Branch1..Sum).
    std::array<bool, 4> ticked{true, true, true, true};
};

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

// Throws Error on the first bad field or on overflow, keeping every effect
// already handed to the sink and every value already stored in `branches`.
void RunBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches, const BuildRequest& request,
              char decimalSeparator, BuildSink& sink);

}  // namespace magcirc
