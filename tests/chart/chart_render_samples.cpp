// SPDX-License-Identifier: GPL-3.0-or-later
// Renders both configured charts to PNG files in the working directory so
// their look can be checked by eye; fails if a file cannot be written.
#include "chart_samples.h"

#include "chart/TChart.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

bool Save(const QImage& image, const QString& name)
{
    const bool ok = image.save(name);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

bool Write(TChart& chart, const QString& name)
{
    // The font both chart windows set; the system substitutes what it has.
    chart.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    chart.resize(chart_samples::ChartWidth, chart_samples::ChartHeight);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    RenderChart(painter, chart, chart.rect());
    painter.end();
    return Save(image, name);
}

// As the widget paints itself, pointer readout included.
bool WriteGrab(TChart& chart, const QString& name)
{
    return Save(chart.grab().toImage(), name);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString variant = qEnvironmentVariable("MAGCIRC_TEST_DECIMAL", QStringLiteral("local"));

    TChart characteristics;
    chart_samples::ConfigureCharacteristicsChart(characteristics);
    chart_samples::FillCharacteristics(characteristics);

    TChart curve;
    chart_samples::ConfigureCurveChart(curve);
    chart_samples::FillCurve(curve);

    bool ok = Write(characteristics, QStringLiteral("characteristics_chart_%1.png").arg(variant)) &
              Write(curve, QStringLiteral("curve_chart_%1.png").arg(variant));

    // With marks and a note, as an operating point would show them.
    characteristics.SetMarks({VerticalLineMark(21.5, clNavy), RingMark(21.5, 0, clNavy)});
    characteristics.SetNote({{QStringLiteral("Um = 21,5 А"), QStringLiteral("Φ1 = 3,1 мВб")}, ChartCorner::BottomLeft});
    ok = Write(characteristics, QStringLiteral("characteristics_chart_marks_%1.png").arg(variant)) && ok;
    characteristics.SetMarks({});
    characteristics.SetNote({});

    // The same chart with the pointer resting over the plot, to see the readout.
    const QPoint over = characteristics.Layout().Plot.center().toPoint() + QPoint(120, -60);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&characteristics, &move);
    ok = WriteGrab(characteristics, QStringLiteral("characteristics_chart_readout_%1.png").arg(variant)) && ok;
    return ok ? 0 : 1;
}
