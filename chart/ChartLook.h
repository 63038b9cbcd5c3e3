// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartElements.h"
#include "chart/ChartStyles.h"

#include <QFont>
#include <QString>

// Everything painting needs to know about a chart apart from its axes and
// series: the panel, the margins, the back wall, clipping and the text. A
// plain value, so a chart can be painted without its widget.
struct ChartLook {
    // Panel.
    QColor Color = clSilver;
    TPanelBevel BevelOuter = bvRaised;
    TPanelBevel BevelInner = bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;

    // Whole percent of the width (left, right) and height (top, bottom).
    int MarginLeft = 3;
    int MarginTop = 4;
    int MarginRight = 3;
    int MarginBottom = 4;

    TChartWall BackWall;
    // Lines and markers stay inside the plotting rectangle.
    bool ClipPoints = true;

    // Labels, readout and note.
    QFont Font;
    QString GroupSeparator = QStringLiteral(",");
    QString DecimalSeparator = QStringLiteral(".");

    // Bevel and border pixels on each side of the panel.
    int Frame() const
    {
        return BorderWidth + (BevelOuter != bvNone ? BevelWidth : 0) + (BevelInner != bvNone ? BevelWidth : 0);
    }
};
