// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartLayout.h"
#include "chart/ChartLook.h"
#include "chart/ChartMarks.h"
#include "chart/LabelText.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <vector>

class QPaintDevice;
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

// A ring's label where PaintChart writes it, in the target's coordinates.
struct PlacedMarkLabel {
    QString Text;
    QRectF Box;    // the text's box
    QPointF Ring;  // its ring's centre
    QColor Color;  // its ring's

    bool operator==(const PlacedMarkLabel&) const = default;
};

// The labels of the overlay's rings that PaintChart writes for this layout,
// in the font as the device draws it: beside their rings, clear of the
// rings, of each other and of the note, crossing as few of the series' lines
// as they can, each inside the plot, in the marks' order. A ring outside
// the plot has no label.
std::vector<PlacedMarkLabel> PlaceMarkLabels(const ChartOverlay& overlay, const std::vector<const TLineSeries*>& series,
                                             const TChartLayout& layout, const QFont& font, const QPaintDevice* device,
                                             LabelTextCache& texts);

// The pointer's value readout, right-aligned in the strip above the plot.
void PaintReadout(QPainter& painter, const QRect& strip, const QString& text);
