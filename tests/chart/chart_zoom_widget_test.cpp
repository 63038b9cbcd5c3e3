// SPDX-License-Identifier: GPL-3.0-or-later
// The chart widget's zoom, pan and restore driven by real mouse events,
// and what a deep zoom leaves readable: labels, readout, plot area.
#include "chart_samples.h"
#include "chart_test_support.h"

#include "chart/TChart.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace chart_test;

namespace {

bool AllAutomatic(const TChart& chart)
{
    for (const TChartAxis* a : {chart.BottomAxis, chart.TopAxis, chart.LeftAxis, chart.RightAxis})
        if (!a->Automatic || !a->AutomaticMinimum || !a->AutomaticMaximum)
            return false;
    return true;
}

}  // namespace

class ChartZoomWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void rubberBand_data();
    void rubberBand();
    void zoomSetsTheRectanglesValueRange();
    void panFollowsThePointerAndEndsOutsideThePlot();
    void zoomSurvivesClearAndAddPoint();
    void rightClickWithoutMovingIsReported();
    void deepZoomKeepsLabelsReadoutAndPlot_data();
    void deepZoomKeepsLabelsReadoutAndPlot();
};

void ChartZoomWidgetTest::rubberBand_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("zoomedBefore");
    QTest::addColumn<QString>("expected");  // "same", "zoomed", "restored"
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("fromOutside");  // pressed above and left of the plot

    QTest::newRow("16x16 right-down") << QPoint(16, 16) << false << "same" << Qt::LeftButton << false;
    QTest::newRow("16 wide") << QPoint(16, 80) << false << "same" << Qt::LeftButton << false;
    QTest::newRow("16 high") << QPoint(80, 16) << false << "same" << Qt::LeftButton << false;
    QTest::newRow("16 up-left on a zoomed chart") << QPoint(-16, -16) << true << "same" << Qt::LeftButton << false;
    QTest::newRow("17x17 right-down") << QPoint(17, 17) << false << "zoomed" << Qt::LeftButton << false;
    QTest::newRow("up-left restores") << QPoint(-60, -60) << true << "restored" << Qt::LeftButton << false;
    QTest::newRow("left-down restores") << QPoint(-60, 60) << true << "restored" << Qt::LeftButton << false;
    QTest::newRow("right-up restores") << QPoint(60, -60) << true << "restored" << Qt::LeftButton << false;
    QTest::newRow("zoom pressed outside the plot") << QPoint(100, 100) << false << "same" << Qt::LeftButton << true;
    QTest::newRow("pan pressed outside the plot") << QPoint(100, 100) << false << "same" << Qt::RightButton << true;
}

void ChartZoomWidgetTest::rubberBand()
{
    QFETCH(QPoint, delta);
    QFETCH(bool, zoomedBefore);
    QFETCH(QString, expected);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, fromOutside);

    auto chart = CurveChart();
    const QPoint centre = PlotCentre(*chart);
    const QRectF plot = chart->Layout().Plot;
    const QPoint from =
        fromOutside ? QPoint(static_cast<int>(plot.left()) - 10, static_cast<int>(plot.top()) - 10) : centre;
    if (zoomedBefore) {
        Drag(*chart, Qt::LeftButton, centre - QPoint(100, 80), centre + QPoint(100, 80));
        QVERIFY(!chart->ZoomState().Restored());
    }
    const TAxisScale bottomBefore = chart->BottomAxis->Scale();
    const TAxisScale leftBefore = chart->LeftAxis->Scale();

    Drag(*chart, button, from, from + delta);

    if (expected == QStringLiteral("same")) {
        QVERIFY(chart->BottomAxis->Scale() == bottomBefore);
        QVERIFY(chart->LeftAxis->Scale() == leftBefore);
        QCOMPARE(chart->ZoomState().Restored(), !zoomedBefore);
    } else if (expected == QStringLiteral("zoomed")) {
        QVERIFY(!chart->BottomAxis->Automatic);
        QVERIFY(!chart->LeftAxis->Automatic);
        QVERIFY(!chart->ZoomState().Restored());
    } else {
        QVERIFY(AllAutomatic(*chart));
        QVERIFY(chart->ZoomState().Restored());
    }
}

void ChartZoomWidgetTest::zoomSetsTheRectanglesValueRange()
{
    auto chart = CurveChart();
    const TChartLayout before = chart->Layout();
    const QPoint from = PlotCentre(*chart) - QPoint(120, 90);
    const QPoint to = PlotCentre(*chart) + QPoint(60, 40);

    Drag(*chart, Qt::LeftButton, from, to);

    const TAxisMap& x = before.Bottom().Map;
    const TAxisMap& y = before.Left().Map;
    QCOMPARE(chart->BottomAxis->Minimum, x.ToValue(from.x()));
    QCOMPARE(chart->BottomAxis->Maximum, x.ToValue(to.x()));
    QCOMPARE(chart->LeftAxis->Minimum, y.ToValue(to.y()));
    QCOMPARE(chart->LeftAxis->Maximum, y.ToValue(from.y()));
    // The next paint uses exactly that range.
    const TChartLayout after = chart->Layout();
    QCOMPARE(after.Bottom().Map.Minimum(), x.ToValue(from.x()));
    QCOMPARE(after.Left().Map.Maximum(), y.ToValue(from.y()));

    // A second zoom inside the first, then one ResetZoom: back to automatic.
    Drag(*chart, Qt::LeftButton, PlotCentre(*chart) - QPoint(50, 50), PlotCentre(*chart) + QPoint(50, 50));
    chart->ResetZoom();
    QVERIFY(AllAutomatic(*chart));
    QCOMPARE(chart->Layout().Bottom().Map.Minimum(), before.Bottom().Map.Minimum());
    QCOMPARE(chart->Layout().Left().Map.Maximum(), before.Left().Map.Maximum());
}

void ChartZoomWidgetTest::panFollowsThePointerAndEndsOutsideThePlot()
{
    auto chart = CurveChart();
    const TChartLayout before = chart->Layout();
    const TAxisMap& x = before.Bottom().Map;
    const TAxisMap& y = before.Left().Map;
    const QPoint start = PlotCentre(*chart);

    Drag(*chart, Qt::RightButton, start, start + QPoint(30, 20), 3);

    // The data moved right and down with the pointer: the ranges moved left
    // and up by the distance in axis units.
    const double dx = 30 * (x.Maximum() - x.Minimum()) / x.PixelLength();
    const double dy = 20 * (y.Maximum() - y.Minimum()) / y.PixelLength();
    QVERIFY(std::fabs(chart->BottomAxis->Minimum - (x.Minimum() - dx)) < 1e-9 * x.Maximum());
    QVERIFY(std::fabs(chart->BottomAxis->Maximum - (x.Maximum() - dx)) < 1e-9 * x.Maximum());
    QVERIFY(std::fabs(chart->LeftAxis->Minimum - (y.Minimum() + dy)) < 1e-9);
    QVERIFY(std::fabs(chart->LeftAxis->Maximum - (y.Maximum() + dy)) < 1e-9);
    QVERIFY(!chart->ZoomState().Restored());

    // Leaving the plot ends the pan: coming back in with the button still
    // held moves nothing.
    const TAxisScale panned = chart->BottomAxis->Scale();
    const QPoint outside(2, 2);
    QTest::mousePress(chart.get(), Qt::RightButton, Qt::NoModifier, start);
    MoveWithButtons(*chart, outside, Qt::RightButton);
    MoveWithButtons(*chart, start + QPoint(40, 0), Qt::RightButton);
    QTest::mouseRelease(chart.get(), Qt::RightButton, Qt::NoModifier, start + QPoint(40, 0));
    QVERIFY(chart->BottomAxis->Scale() == panned);

    chart->ResetZoom();
    QVERIFY(AllAutomatic(*chart));
}

void ChartZoomWidgetTest::zoomSurvivesClearAndAddPoint()
{
    auto chart = CurveChart();
    Drag(*chart, Qt::LeftButton, PlotCentre(*chart) - QPoint(80, 80), PlotCentre(*chart) + QPoint(80, 80));
    const TAxisScale zoomed = chart->BottomAxis->Scale();

    chart->Series(0)->ClearPoints();
    chart->Series(0)->AddPoint(0, 0);
    chart->Series(0)->AddPoint(5000, 3);
    QVERIFY(chart->BottomAxis->Scale() == zoomed);
    QCOMPARE(chart->Layout().Bottom().Map.Maximum(), zoomed.Maximum);

    chart->ResetZoom();
    QVERIFY(AllAutomatic(*chart));
    QVERIFY(chart->Layout().Bottom().Map.Maximum() >= 5000);  // scales to the new data
}

void ChartZoomWidgetTest::rightClickWithoutMovingIsReported()
{
    auto chart = CurveChart();
    QSignalSpy clicks(chart->MouseZoomer(), &ChartZoomer::RightClicked);
    const QPoint at = PlotCentre(*chart) + QPoint(30, -20);

    QTest::mouseClick(chart.get(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.takeFirst().at(0).toPoint(), at);
    QVERIFY(AllAutomatic(*chart));  // a click pans nothing

    // A right drag pans as ever and is no click, even when it comes back to
    // where it started; neither is a left click.
    Drag(*chart, Qt::RightButton, at, at + QPoint(25, 0), 2);
    QVERIFY(!chart->BottomAxis->Automatic);
    QTest::mousePress(chart.get(), Qt::RightButton, Qt::NoModifier, at);
    MoveWithButtons(*chart, at + QPoint(1, 0), Qt::RightButton);
    MoveWithButtons(*chart, at, Qt::RightButton);
    QTest::mouseRelease(chart.get(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicks.count(), 0);

    // Outside the plot there is nothing to pan: a click there is reported.
    QTest::mouseClick(chart.get(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(clicks.count(), 1);
}

void ChartZoomWidgetTest::deepZoomKeepsLabelsReadoutAndPlot_data()
{
    QTest::addColumn<bool>("characteristics");
    QTest::newRow("characteristics") << true;
    QTest::newRow("curve") << false;
}

// Zoomed into the middle again and again, each time to half the range: down
// to what the labels' fifteen digits tell apart, both axes keep two labels
// or more with texts that differ, the readout tells neighbouring pixels
// apart, and the plot keeps its place (it only narrows for longer labels).
void ChartZoomWidgetTest::deepZoomKeepsLabelsReadoutAndPlot()
{
    QFETCH(bool, characteristics);
    auto chart = characteristics ? CharacteristicsChart() : CurveChart();
    TChartLayout previous = chart->Layout();
    int deepest = 0;
    for (int zoom = 1; zoom <= 60; ++zoom) {
        const QRectF plot = previous.Plot;
        const QPoint from((plot.left() * 3 + plot.right()) / 4, (plot.top() * 3 + plot.bottom()) / 4);
        const QPoint to((plot.left() + plot.right() * 3) / 4, (plot.top() + plot.bottom() * 3) / 4);
        Drag(*chart, Qt::LeftButton, from, to);
        const TChartLayout layout = chart->Layout();
        const TAxisMap& x = layout.Bottom().Map;
        // Zoomed in as far as the doubles go: the range no longer narrows.
        if (x.Maximum() - x.Minimum() > (x.Maximum() - x.Minimum() + std::fabs(x.Maximum())) * 1e-13)
            deepest = zoom;
        else
            break;
        const QString where = QStringLiteral("zoom %1").arg(zoom);
        for (const TAxisLayout* axis : {&layout.Bottom(), &layout.Left()}) {
            QStringList texts;
            for (const TAxisLabel& label : axis->Labels.Labels)
                if (label.Shown)
                    texts << label.Text;
            QVERIFY2(texts.size() >= 2, qPrintable(where + QStringLiteral(": ") + texts.join(QLatin1Char(' '))));
            QVERIFY2(texts.removeDuplicates() == 0, qPrintable(where + QStringLiteral(": ") + texts.join(' ')));
        }
        // While fifteen digits can tell one pixel from the next.
        const TAxisMap& y = layout.Left().Map;
        const auto resolved = [](const TAxisMap& map) {
            return std::fabs(map.ValueDistance(1)) >
                   1e-14 * std::max(std::fabs(map.Minimum()), std::fabs(map.Maximum()));
        };
        const QPoint at = layout.Plot.center().toPoint();
        if (resolved(x) && resolved(y))
            QVERIFY2(chart->ReadoutText(layout, at) != chart->ReadoutText(layout, at + QPoint(1, 1)),
                     qPrintable(where + QStringLiteral(": ") + chart->ReadoutText(layout, at)));
        // Once zoomed past the windows' usual ranges, the labels only gain
        // digits: the plot may move right for them but never jumps back,
        // and its height never changes.
        QVERIFY2(
            layout.Plot.bottom() == previous.Plot.bottom() && (zoom <= 8 || layout.Plot.left() >= previous.Plot.left()),
            qPrintable(where + QStringLiteral(": plot left %1, was %2; bottom %3, was %4")
                                   .arg(layout.Plot.left())
                                   .arg(previous.Plot.left())
                                   .arg(layout.Plot.bottom())
                                   .arg(previous.Plot.bottom())));
        previous = layout;
    }
    QVERIFY2(deepest >= 35, qPrintable(QString::number(deepest)));
}

QTEST_MAIN(ChartZoomWidgetTest)
#include "chart_zoom_widget_test.moc"
