// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Enumerations and small value types shared by the chart's parts. The
// enumerators are unscoped on purpose so that a layout reads naturally:
// axis->Grid.Style = psSolid; series->Pointer.Style = psCross.

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

enum TBrushStyle { bsSolid, bsClear };

enum TSeriesPointerStyle { psRectangle, psTriangle, psCross, psDiagCross };

enum TAxisLabelStyle { talAuto, talNone, talValue };

enum TChartListOrder { loNone, loAscending, loDescending };

enum TPanelBevel { bvNone, bvLowered, bvRaised };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };

struct TChartPen {
    QColor Color;
    TPenStyle Style = psSolid;
    int Width = 1;
    bool Visible = true;
};

struct TChartBrush {
    QColor Color;
    TBrushStyle Style = bsSolid;
};
