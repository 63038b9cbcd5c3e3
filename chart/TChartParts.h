// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart widget's parts, for setting it up and for painting it elsewhere
// (pictures, the report) exactly as it stands: scales, colours and marks.
#include "chart/ChartModel.h"

class TChart;

ChartParts PartsOf(TChart& chart);
PaintedChart PaintedChartOf(const TChart& chart);
