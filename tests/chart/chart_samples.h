// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two charts of the program configured as their windows configure them,
// filled with data shaped like a default calculation. Shared by the widget
// tests, the PNG renderer and the benchmark.

class TChart;

namespace chart_samples {

inline constexpr int ChartWidth = 688;
inline constexpr int ChartHeight = 453;

// Characteristics chart: six series (three branches, the sum, two axis lines).
void ConfigureCharacteristicsChart(TChart& chart);
// 21, 21, 21, 60, 2 and 2 points.
void FillCharacteristics(TChart& chart);

// Curve chart: one series of B against H.
void ConfigureCurveChart(TChart& chart);
// The 11 points of the default curve's positive half.
void FillCurve(TChart& chart);

}  // namespace chart_samples
