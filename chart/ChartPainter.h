// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartLayout.h"
#include "chart/ChartLook.h"
#include "chart/ChartMarks.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

// Label sizes in this font as drawn on the device (the screen when device is
// null), for laying a chart out for that device.
TLabelMeasure MeasureOn(const QFont& font, const QPaintDevice* device);

// Paints a chart into the target rectangle of any paint device (a widget, an
// image, an SVG generator, a PDF writer, a printer): panel, grid, axes,
// ticks, labels, the series in order, then the overlay's marks and note.
// The layout must have been computed for the target's size (it is in the
// target's own coordinates); nothing is painted outside the target.
void PaintChart(QPainter& painter, const ChartLook& look, const ChartAxes& axes,
                const std::vector<const TLineSeries*>& series, const ChartOverlay& overlay, const TChartLayout& layout,
                const QRect& target);

// The pixels QPainter::drawText(box, alignment, text) paints for a text of
// one line, from a layout of the text kept from paint to paint: shaping the
// text is most of drawText's work, and a chart draws the same labels at
// every repaint.
void DrawLabelText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);

// The size of the lines as one text of them, joined by line breaks, at the
// top left: what QFontMetricsF(font).boundingRect gives for it.
QSizeF TextLinesSize(const QStringList& lines, const QFont& font);
// The pixels QPainter::drawText(box, Qt::AlignLeft | Qt::AlignTop, text)
// paints for that text, from the kept layouts of its lines.
void DrawTextLines(QPainter& painter, const QRectF& box, const QStringList& lines);

// The pointer's value readout, right-aligned in the strip above the plot.
void PaintReadout(QPainter& painter, const QRect& strip, const QString& text);
