// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_test_support.h"

#include "chart_samples.h"

#include "chart/TChart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <cstdlib>

namespace chart_test {

void MoveWithButtons(TChart& chart, QPoint to, Qt::MouseButtons buttons)
{
    // The event's own button is NoButton because a move triggers none. The held buttons go in the
    // buttons mask, and the global position is mapped from the local one.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(chart.mapToGlobal(to)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
}

void Drag(TChart& chart, Qt::MouseButton button, QPoint from, QPoint to, int steps)
{
    QTest::mousePress(&chart, button, Qt::NoModifier, from);
    // Intermediate points are rounded by QPoint division. From (0,0) to (10,0) in 4 steps, the
    // moves land at x = 3, 5, 8 and 10, so the last move is always exactly at to. With steps 0
    // there are no moves at all.
    for (int i = 1; i <= steps; ++i)
        MoveWithButtons(chart, from + (to - from) * i / steps, button);
    QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
}

QPoint PlotCentre(const TChart& chart)
{
    return chart.Layout().Plot.center().toPoint();
}

int CountNear(const QImage& image, const QColor& color, const QRect& area, int tolerance)
{
    // A null area means the whole image. Any other area is clipped to the image first.
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance bounds the sum of the three channel differences, not each one alone,
            // and alpha is ignored. A tolerance of 0 counts exact matches only.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

QImage Grab(TChart& chart)
{
    // Converted to RGB32 so it compares equal, pixel for pixel and format for format, with images
    // rendered into RGB32.
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::unique_ptr<TChart> BareChart(int width, int height)
{
    auto chart = std::make_unique<TChart>();
    chart->Color = clWhite;
    chart->BevelOuter = bvNone;
    chart->BackWall.Brush.Style = bsClear;
    for (AxisPosition position : AxisPositions)
        chart->Axis(position)->Visible = false;
    chart->resize(width, height);
    return chart;
}

namespace {

// A failed exposure only warns. The chart is returned anyway, and later pixel checks would then
// fail instead.
std::unique_ptr<TChart> Shown(std::unique_ptr<TChart> chart)
{
    chart->resize(chart_samples::ChartWidth, chart_samples::ChartHeight);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart.get()))
        qWarning("chart window not exposed");
    return chart;
}

}  // namespace

std::unique_ptr<TChart> CharacteristicsChart()
{
    auto chart = std::make_unique<TChart>();
    chart_samples::ConfigureCharacteristicsChart(*chart);
    chart_samples::FillCharacteristics(*chart);
    return Shown(std::move(chart));
}

std::unique_ptr<TChart> CurveChart()
{
    auto chart = std::make_unique<TChart>();
    chart_samples::ConfigureCurveChart(*chart);
    chart_samples::FillCurve(*chart);
    return Shown(std::move(chart));
}

}  // namespace chart_test
