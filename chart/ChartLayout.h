// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/AxisLabels.h"
#include "chart/AxisMap.h"
#include "chart/ChartLook.h"
#include "chart/TChartAxis.h"
#include "chart/TLineSeries.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

// The axes as painting and layout see them.
using ChartAxes = AxisArray<const TChartAxis*>;

// Everything the layout needs to know about a chart, with no widget.
struct TChartLayoutInput {
    int Width = 0;
    int Height = 0;
    int Frame = 0;  // bevel and border pixels on each side of the panel
    int MarginLeft = 0;
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    ChartAxes Axes{};
    std::vector<const TLineSeries*> Series;  // all drawn against bottom and left
    TLabelMeasure Measure;
    QString GroupSeparator = QStringLiteral(",");
    QString DecimalSeparator = QStringLiteral(".");
};

struct TAxisLayout {
    bool Used = false;  // some series is drawn against it: labels, ticks, grid
    TAxisMap Map;
    TAxisLabels Labels;
};

struct TChartLayout {
    QRect Panel;  // inside bevel and border
    QRectF Plot;  // the plotting rectangle
    AxisArray<TAxisLayout> Axes;
    QRect Readout;          // where the pointer's value readout goes
    double LabelGap = 2.0;  // pixels between a tick and its label

    const TAxisLayout& Bottom() const { return Axes[AxisPosition::Bottom]; }
    const TAxisLayout& Top() const { return Axes[AxisPosition::Top]; }
    const TAxisLayout& Left() const { return Axes[AxisPosition::Left]; }
    const TAxisLayout& Right() const { return Axes[AxisPosition::Right]; }
    TAxisMaps Maps() const;
};

// The layout of a chart in a rectangle of the given size, in that
// rectangle's own coordinates (its top-left corner is 0, 0).
TChartLayout ComputeChartLayout(const TChartLayoutInput& input);

// The input for a chart of this look, axes and series at the given size.
TChartLayoutInput ChartLayoutInput(const ChartLook& look, const ChartAxes& axes,
                                   const std::vector<const TLineSeries*>& series, QSize size,
                                   const TLabelMeasure& measure);
