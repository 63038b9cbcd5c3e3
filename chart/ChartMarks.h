// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// Marks a chart paints over its series in data coordinates: they follow zoom
// and pan but are not series, so they never take part in scaling, in the
// series list or in the series colours.
struct ChartMark {
    enum class Shape {
        VerticalLine,  // a thin dotted line at X across the whole plot; Y is unused
        Ring,          // a small circle around (X, Y)
    };

    Shape Kind = Shape::Ring;
    double X = 0.0;
    double Y = 0.0;
    QColor Color = clBlack;
    // A ring's name, written beside it in the chart's font; none when empty.
    QString Label;

    bool operator==(const ChartMark&) const = default;
};

inline ChartMark VerticalLineMark(double x, const QColor& color = clBlack)
{
    return {ChartMark::Shape::VerticalLine, x, 0.0, color, {}};
}

inline ChartMark RingMark(double x, double y, const QColor& color = clBlack, const QString& label = {})
{
    return {ChartMark::Shape::Ring, x, y, color, label};
}

enum class ChartCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// A few lines of text in a white, framed box in one corner of the plot.
// Nothing is painted while Lines is empty.
struct ChartNote {
    QStringList Lines;
    ChartCorner Corner = ChartCorner::BottomLeft;

    bool operator==(const ChartNote&) const = default;
};

// Everything painted over the series.
struct ChartOverlay {
    std::vector<ChartMark> Marks;
    ChartNote Note;
};
