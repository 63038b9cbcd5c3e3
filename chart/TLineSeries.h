// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartStyles.h"
#include "chart/TChartValueList.h"
#include "chart/TSeriesPointer.h"

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

// A series of points kept in the order of its X value list. Knows nothing of
// widgets: the owning chart hooks Changed to repaint.
class TChartSeries {
public:
    TChartSeries();
    virtual ~TChartSeries() = default;
    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;

    QString Title;
    TChartValueList XValues{QStringLiteral("X"), loAscending};
    TChartValueList YValues{QStringLiteral("Y"), loNone};

    const QColor& SeriesColor() const { return Color; }
    // Stores the colour and repaints if it differs; points added with the
    // default colour follow it, also those added earlier.
    void SetSeriesColor(const QColor& color);

    void ClearPoints();
    // Adds a point where the X order puts it and returns its index.
    int AddPoint(double x, double y, const QColor& color = clDefault);

    int Count() const { return XValues.Count(); }
    // The point's own colour, clDefault when it follows the series colour.
    const QColor& PointColor(int index) const { return Colors[static_cast<std::size_t>(index)]; }
    // The colour the point is drawn in.
    QColor ValueColor(int index) const;

    // Called after every change that needs a repaint.
    std::function<void()> Changed;

protected:
    void NotifyChanged() const;

private:
    int InsertIndex(double x) const;

    QColor Color = clDefault;
    std::vector<QColor> Colors;
};

class TLineSeries : public TChartSeries {
public:
    TLineSeries();

    // Style and width of the connecting line; the line is stroked in the
    // point colour, the pen's own colour is not used.
    TChartPen LinePen{clBlack, psSolid, 1, true};
    TSeriesPointer Pointer;
};
