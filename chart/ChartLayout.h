#pragma once

#include "chart/AxisLabels.h"
#include "chart/AxisMap.h"
#include "chart/MouseDrag.h"
#include "chart/TChartAxis.h"
#include "chart/TLineSeries.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

// Everything the layout needs to know about a chart, with no widget.
struct TChartLayoutInput {
    int Width = 0;
    int Height = 0;
    int Frame = 0; // bevel and border pixels on each side of the panel
    int MarginLeft = 0;
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    std::array<const TChartAxis*, 4> Axes{}; // bottom, top, left, right
    std::vector<const TLineSeries*> Series;   // all drawn against bottom and left
    TLabelMeasure Measure;
    QString GroupSeparator = QStringLiteral(",");
    QString DecimalSeparator = QStringLiteral(".");
};

struct TAxisLayout {
    bool Used = false; // some series is drawn against it: labels, ticks, grid
    TAxisMap Map;
    TAxisLabels Labels;
};

struct TChartLayout {
    QRect Panel;  // inside bevel and border
    QRectF Plot;  // the plotting rectangle
    std::array<TAxisLayout, 4> Axes; // bottom, top, left, right
    QRect Readout; // where the pointer's value readout goes
    double LabelGap = 2.0; // pixels between a tick and its label

    const TAxisLayout& Bottom() const { return Axes[0]; }
    const TAxisLayout& Top() const { return Axes[1]; }
    const TAxisLayout& Left() const { return Axes[2]; }
    const TAxisLayout& Right() const { return Axes[3]; }
    TAxisMaps Maps() const { return {Axes[0].Map, Axes[1].Map, Axes[2].Map, Axes[3].Map}; }
};

TChartLayout ComputeChartLayout(const TChartLayoutInput& input);
