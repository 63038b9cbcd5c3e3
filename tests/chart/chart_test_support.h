// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving a chart widget with the mouse and reading its pixels, for the
// widget tests.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <Qt>
#include <memory>

class TChart;

namespace chart_test {

// QTest's move helper does not carry a held button to the widget, so moves
// are sent as events of their own.
void MoveWithButtons(TChart& chart, QPoint to, Qt::MouseButtons buttons);

// Press, a few moves with the button held, release.
void Drag(TChart& chart, Qt::MouseButton button, QPoint from, QPoint to, int steps = 4);

QPoint PlotCentre(const TChart& chart);

// Pixels within a small distance of a colour: markers are drawn crisp, lines
// smoothed, so exact matches are reserved for markers.
int CountNear(const QImage& image, const QColor& color, const QRect& area = QRect(), int tolerance = 40);

// What the widget paints, as an RGB32 image.
QImage Grab(TChart& chart);

// A bare chart: white, no axes, no grid, so only series paint.
std::unique_ptr<TChart> BareChart(int width = 300, int height = 200);

// A chart configured and filled as a window shows it, at the window's size.
std::unique_ptr<TChart> CharacteristicsChart();
std::unique_ptr<TChart> CurveChart();

}  // namespace chart_test
