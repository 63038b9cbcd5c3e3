// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartStyles.h"

// The scale settings of an axis: what a zoom or pan changes and what the
// zoom state saves and restores.
struct TAxisScale {
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0.0;
    double Maximum = 0.0;

    bool operator==(const TAxisScale&) const = default;
};

// One of the four axes of a chart: properties only, no painting.
class TChartAxis {
public:
    explicit TChartAxis(bool horizontal) : Horizontal(horizontal) {}

    const bool Horizontal;

    // Automatic scaling flags and the fixed range used when not automatic.
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0.0;
    double Maximum = 0.0;

    bool Visible = true;

    // Pen of the axis line itself.
    TChartPen Axis{clBlack, psSolid, 2, true};
    // Grid lines across the plotting rectangle at each label position.
    TChartPen Grid{clGray, psDot, 1, true};
    bool GridCentered = false;

    // Smallest step between two labels in axis units; 0 = automatic.
    double Increment = 0.0;
    // Smallest gap between neighbouring labels, percent of a label's size.
    int LabelsSeparation = 10;
    TAxisLabelStyle LabelStyle = talAuto;
    bool LabelsVisible = true;

    // Outer ticks at labels and minor ticks between them.
    TChartPen Ticks{clGray, psSolid, 1, true};
    int TickLength = 4;
    TChartPen MinorTicks{clGray, psSolid, 1, true};
    int MinorTickLength = 2;
    int MinorTickCount = 3;
    // Ticks pointing into the plotting rectangle.
    TChartPen TicksInner{clGray, psSolid, 1, true};
    int TickInnerLength = 3;
    bool TickOnLabelsOnly = true;

    // Fixes the range and stops automatic scaling.
    void SetMinMax(double minimum, double maximum);

    TAxisScale Scale() const;
    void SetScale(const TAxisScale& scale);
};
