// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartStyles.h"

// The plotting rectangle's background and its frame.
struct TChartWall {
    TChartBrush Brush{clWhite, bsSolid};
    TChartPen Pen{clBlack, psSolid, 1, false};
};
