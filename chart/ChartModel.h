// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart without a window: the look, the four axes, the series and the
// overlay, painted onto any paint device. The command-line tool paints its
// chart from one; the chart widget hands the same parts to painting through
// PaintedChart, so both paint alike.
#include "chart/ChartLayout.h"
#include "chart/ChartLook.h"
#include "chart/ChartMarks.h"
#include "chart/ChartPainter.h"
#include "chart/LabelText.h"
#include "chart/TChartAxis.h"
#include "chart/TLineSeries.h"

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRect;

// What painting a chart takes, from whichever chart holds the parts.
struct PaintedChart {
    const ChartLook* Look = nullptr;
    ChartAxes Axes{};
    std::vector<const TLineSeries*> Series;
    const ChartOverlay* Overlay = nullptr;
    // The texts' layouts kept by the chart that owns them.
    LabelTextCache* Texts = nullptr;
};

// Lays the chart out for the target rectangle (with the font as the
// painter's device draws it) and paints it there: the chart at any size on
// any paint device.
void RenderChart(QPainter& painter, const PaintedChart& chart, const QRect& target);

// The rings' labels as RenderChart writes them into a target of this size on
// the device, in the target's coordinates.
std::vector<PlacedMarkLabel> RenderedMarkLabels(const PaintedChart& chart, QSize size, const QPaintDevice* device);

// What setting a chart up reaches: its look, its axes and a way to add a
// series at the end of the drawing order.
struct ChartParts {
    ChartLook& Look;
    AxisArray<TChartAxis*> Axes;
    std::function<TLineSeries*()> AddSeries;

    TChartAxis& Axis(AxisPosition position) const { return *Axes[position]; }
};

class ChartModel {
public:
    // Numbers written with the user's separators, as the chart widget writes them.
    ChartModel();
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    ChartLook Look;
    ChartOverlay Overlay;

    TChartAxis& Axis(AxisPosition position) { return *AxisList[position]; }
    TLineSeries* AddSeries();
    ChartParts Parts();
    PaintedChart Painted() const;

private:
    AxisArray<std::unique_ptr<TChartAxis>> AxisList;
    std::vector<std::unique_ptr<TLineSeries>> SeriesList;
    mutable LabelTextCache Texts;
};
