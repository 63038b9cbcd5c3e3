// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartLayout.h"
#include "chart/ChartLook.h"
#include "chart/ChartMarks.h"
#include "chart/LabelText.h"

#include <QRect>
#include <QString>
#include <vector>

class QPainter;

// Paints a chart into the target rectangle of any paint device (a widget, an
// image, an SVG generator, a PDF writer, a printer): panel, grid, axes,
// ticks, labels, the series in order, then the overlay's marks and note.
// The layout must have been computed for the target's size (it is in the
// target's own coordinates); nothing is painted outside the target. The
// texts are measured and laid out through the chart's cache.
void PaintChart(QPainter& painter, const ChartLook& look, const ChartAxes& axes,
                const std::vector<const TLineSeries*>& series, const ChartOverlay& overlay, const TChartLayout& layout,
                const QRect& target, LabelTextCache& texts);

// The pointer's value readout, right-aligned in the strip above the plot.
void PaintReadout(QPainter& painter, const QRect& strip, const QString& text);
