#pragma once

#include "chart/ChartLayout.h"

#include <QRect>
#include <QString>

class QPainter;
class TChart;

// Paints the chart as laid out: panel, grid, axes, ticks, labels, series.
void PaintChart(QPainter& painter, const TChart& chart, const TChartLayout& layout);

// The left-drag zoom rectangle.
void PaintRubberBand(QPainter& painter, const QRect& band);

// The pointer's value readout, right-aligned in the strip above the plot.
void PaintReadout(QPainter& painter, const QRect& strip, const QString& text);
