// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/TChartParts.h"

#include "chart/TChart.h"

ChartParts PartsOf(TChart& chart)
{
    AxisArray<TChartAxis*> axes;
    // The axes stay owned by the chart, so the parts must not outlive it.
    for (const AxisPosition position : AxisPositions)
        axes[position] = chart.Axis(position);
    // The lambda holds the chart by reference, and every series it adds is owned by the chart.
    return {chart, axes, [&chart] { return chart.AddSeries(); }};
}

PaintedChart PaintedChartOf(const TChart& chart)
{
    return {.Look = &chart,
            .Axes = chart.PaintedAxes(),
            .Series = chart.PaintedSeries(),
            .Overlay = &chart.PaintedOverlay()};
}
