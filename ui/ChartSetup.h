// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the two chart windows set up their charts: axes, pens, margins and the
// series with their colours and markers. Kept apart from the windows so the
// chart's own samples and benchmarks draw exactly what the user sees.
#include <array>

#include "core/characteristics_series.h"

class TChart;
class TLineSeries;

// Configures the characteristics chart and adds its six series, returned
// in the chart's order (index them with magcirc::ChartIndex).
std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> SetUpCharacteristicsChart(TChart& chart);

// Configures the curve chart and adds its one series of B against H.
TLineSeries* SetUpCurveChart(TChart& chart);
