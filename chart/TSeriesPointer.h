// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartStyles.h"

// The marker drawn at each point of a series.
struct TSeriesPointer {
    TSeriesPointerStyle Style = psRectangle;
    int HorizSize = 4;  // half-width in pixels
    int VertSize = 4;   // half-height in pixels
    bool Visible = false;
    // Keep HorizSize + 1 / VertSize + 1 pixels free at the axis ends so
    // markers at the extreme points show whole.
    bool InflateMargins = true;
    // Pen and brush colours left at clDefault follow the point colour.
    TChartPen Pen{clDefault, psSolid, 1, true};
    TChartBrush Brush{clDefault, bsSolid};
};
