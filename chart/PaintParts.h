// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces PaintChart paints in its order; for the painter's files only.

#include "chart/ChartLayout.h"
#include "chart/ChartStyles.h"

#include <QPen>
#include <QRectF>

class LabelTextCache;
class QPainter;

QPen MakePen(const QColor& color, TPenStyle style, int width);
QPen MakePen(const TChartPen& pen);
bool Draws(const TChartPen& pen);

// Where each axis line sits and which way "outside" is.
struct AxisGeometry {
    double Position;  // x of a vertical axis line, y of a horizontal one
    double Outward;   // +1 or -1 in pixels across the axis
};
AxisGeometry GeometryOf(AxisPosition position, const QRectF& plot);

void PaintGrid(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const QRectF& plot);
void PaintTicks(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g);
void PaintLabels(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g,
                 double labelGap, LabelTextCache& texts);

// The series' line and markers; bounds is where segments are cut off.
void PaintSeries(QPainter& painter, const TLineSeries& series, const TAxisMap& xMap, const TAxisMap& yMap,
                 const QRectF& bounds);
