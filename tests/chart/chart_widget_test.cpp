// SPDX-License-Identifier: GPL-3.0-or-later
// The chart widget off screen: what the painted pixels show (markers,
// colours, drawing order, clipping), the pointer readout, degenerate data
// and following the parent.
#include "chart_samples.h"
#include "chart_test_support.h"

#include "chart/TChart.h"

#include <QImage>
#include <QtTest>

#include <cfloat>
#include <cmath>

using namespace chart_test;

class ChartWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void onePointDrawsAMarkerAndNoLine();
    void recolourChangesTheDrawnColour();
    void segmentsTakeTheLaterPointsColour();
    void laterSeriesPaintOverEarlierOnes();
    void clipPointsKeepsSeriesInThePlot();
    void triangleFillFollowsItsBrushColour();
    void readoutShowsOnlyInItsStrip();
    void readoutStripRepaintsAsTheWholeChart();
    void degenerateDataPaints_data();
    void degenerateDataPaints();
    void clientAlignmentFollowsTheParent();
};

void ChartWidgetTest::onePointDrawsAMarkerAndNoLine()
{
    auto chart = BareChart();
    TLineSeries* s = chart->AddSeries();
    s->SetSeriesColor(QColor(255, 0, 0));
    s->LinePen.Width = 3;
    s->Pointer.Visible = true;
    s->Pointer.Style = psCross;
    s->AddPoint(1, 1);

    const TChartLayout layout = chart->Layout();
    // Data coordinates are mapped to pixels through the layout's bottom and left axis maps, then
    // rounded to the nearest pixel.
    const QPoint at(qRound(layout.Bottom().Map.ToPixel(1)), qRound(layout.Left().Map.ToPixel(1)));
    const QImage image = Grab(*chart);
    const QColor red(255, 0, 0);
    // An upright cross of 2 * 4 + 1 pixels each way, nothing else.
    QCOMPARE(image.pixelColor(at), red);
    QCOMPARE(image.pixelColor(at + QPoint(4, 0)), red);
    QCOMPARE(image.pixelColor(at + QPoint(0, -4)), red);
    QVERIFY(image.pixelColor(at + QPoint(3, 3)) != red);
    QCOMPARE(CountNear(image, red), CountNear(image, red, QRect(at - QPoint(4, 4), at + QPoint(4, 4))));
    // 9 pixels across plus 9 down, sharing the centre, gives 17. The equal counts before it show
    // that no red lies outside the cross's box.
    QCOMPARE(CountNear(image, red), 17);
}

void ChartWidgetTest::recolourChangesTheDrawnColour()
{
    auto chart = BareChart();
    TLineSeries* s = chart->AddSeries();
    s->SetSeriesColor(clGreen);
    s->LinePen.Width = 3;
    s->Pointer.Visible = true;
    s->AddPoint(0, 0);
    s->AddPoint(10, 5);
    s->AddPoint(20, 0);
    QVERIFY(CountNear(Grab(*chart), clGreen) > 50);

    s->SetSeriesColor(clNavy);
    const QImage after = Grab(*chart);
    // No green left anywhere shows that both the markers and the lines took the new colour.
    QCOMPARE(CountNear(after, clGreen), 0);
    QVERIFY(CountNear(after, clNavy) > 50);
}

void ChartWidgetTest::segmentsTakeTheLaterPointsColour()
{
    const QColor own(0, 255, 0);
    const QColor seriesColor(255, 0, 0);
    auto chart = BareChart();
    TLineSeries* s = chart->AddSeries();
    s->SetSeriesColor(seriesColor);
    s->LinePen.Width = 5;
    s->AddPoint(0, 0);
    // Only the middle point has a colour of its own. The segment into it takes that colour, and
    // the segment out of it takes the series colour of the point it ends at.
    s->AddPoint(10, 1, own);
    s->AddPoint(20, 0);

    const TChartLayout layout = chart->Layout();
    auto at = [&](double x, double y) {
        return QPoint(qRound(layout.Bottom().Map.ToPixel(x)), qRound(layout.Left().Map.ToPixel(y)));
    };
    const QImage image = Grab(*chart);
    QCOMPARE(image.pixelColor(at(5, 0.5)), own);           // into the own-coloured point
    QCOMPARE(image.pixelColor(at(15, 0.5)), seriesColor);  // into a default-coloured one
}

void ChartWidgetTest::laterSeriesPaintOverEarlierOnes()
{
    const QColor first(255, 0, 0);
    const QColor second(0, 0, 255);
    auto chart = BareChart();
    for (const QColor& c : {first, second}) {
        TLineSeries* s = chart->AddSeries();
        s->SetSeriesColor(c);
        s->LinePen.Width = 7;
        s->AddPoint(0, 0);
        // Both series lie on the same line, so only the order they paint in decides which colour
        // shows.
        s->AddPoint(10, 0);
    }
    // A third, unrelated series gives the Y axis a range.
    TLineSeries* frame = chart->AddSeries();
    // With its line pen off, this series only widens the ranges: Y runs from -1 to 1, so y = 0 is
    // the middle of the plot.
    frame->LinePen.Visible = false;
    frame->AddPoint(0, -1);
    frame->AddPoint(10, 1);

    const TChartLayout layout = chart->Layout();
    const QPoint middle(qRound(layout.Bottom().Map.ToPixel(5)), qRound(layout.Left().Map.ToPixel(0)));
    const QImage image = Grab(*chart);
    QCOMPARE(image.pixelColor(middle), second);
    QCOMPARE(CountNear(image, first), 0);
}

void ChartWidgetTest::clipPointsKeepsSeriesInThePlot()
{
    const QColor red(255, 0, 0);
    for (bool clip : {true, false}) {
        auto chart = BareChart();
        chart->ClipPoints = clip;
        chart->MarginLeft = chart->MarginRight = chart->MarginTop = chart->MarginBottom = 20;
        TLineSeries* s = chart->AddSeries();
        s->SetSeriesColor(red);
        s->LinePen.Width = 3;
        // The line runs from -10 to 10 while the axis shows -5 to 5, so without clipping it runs
        // past the plot on both sides.
        s->AddPoint(-10, 0);
        s->AddPoint(10, 0);
        chart->BottomAxis->SetMinMax(-5, 5);
        chart->LeftAxis->SetMinMax(-1, 1);
        // Widened by 2 pixels so the 3-pixel pen's spill at the plot's edge still counts as
        // inside. The tolerance of 200 also catches the smoothed edge pixels.
        const QRect plot = chart->Layout().Plot.toAlignedRect().adjusted(-2, -2, 2, 2);
        const QImage image = Grab(*chart);
        const int all = CountNear(image, red, QRect(), 200);
        const int inside = CountNear(image, red, plot, 200);
        QVERIFY(inside > 0);
        // Everything inside the plot must match clipping being on; stray pixels outside it must
        // match clipping being off.
        QCOMPARE(all == inside, clip);
    }
}

void ChartWidgetTest::triangleFillFollowsItsBrushColour()
{
    const QColor point(0, 0, 128);
    const QColor brush(255, 255, 0);
    for (bool ownBrush : {false, true}) {
        auto chart = BareChart();
        TLineSeries* s = chart->AddSeries();
        s->SetSeriesColor(point);
        s->Pointer.Visible = true;
        s->Pointer.Style = psTriangle;
        s->Pointer.HorizSize = s->Pointer.VertSize = 8;
        if (ownBrush)
            s->Pointer.Brush.Color = brush;
        s->AddPoint(1, 1);
        const TChartLayout layout = chart->Layout();
        const QPoint at(qRound(layout.Bottom().Map.ToPixel(1)), qRound(layout.Left().Map.ToPixel(1)));
        const QImage image = Grab(*chart);
        // 3 pixels below the centre is inside the triangle's fill. 8 pixels below is on its
        // outline, which keeps the point colour either way.
        QCOMPARE(image.pixelColor(at + QPoint(0, 3)), ownBrush ? brush : point);
        QCOMPARE(image.pixelColor(at + QPoint(0, 8)), point);  // outline: pen follows the point
    }
}

void ChartWidgetTest::readoutShowsOnlyInItsStrip()
{
    auto chart = CurveChart();
    const TChartLayout layout = chart->Layout();
    const QImage before = Grab(*chart);
    const TAxisScale scale = chart->BottomAxis->Scale();

    // Any pixel that changes on hover must lie in the readout strip and outside the plot. The axis
    // scale must stay the same, so a hover neither zooms nor pans.
    MoveWithButtons(*chart, PlotCentre(*chart), Qt::NoButton);
    const QImage during = Grab(*chart);
    int changedInStrip = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != during.pixel(x, y)) {
                QVERIFY2(layout.Readout.contains(x, y), "the readout drew outside its strip");
                QVERIFY(!layout.Plot.contains(QPointF(x, y)));
                ++changedInStrip;
            }
    QVERIFY(changedInStrip > 0);
    QVERIFY(chart->BottomAxis->Scale() == scale);

    // With the pointer off the plot, the readout is gone and the grab matches the first one
    // exactly.
    MoveWithButtons(*chart, QPoint(1, chart->height() - 1), Qt::NoButton);  // off the plot
    QVERIFY(Grab(*chart) == before);
}

// A pointer move repaints the readout strip alone, from the chart as last
// painted whole; the strip must come out as a whole repaint draws it, also
// after the chart changed under the pointer.
void ChartWidgetTest::readoutStripRepaintsAsTheWholeChart()
{
    auto chart = CharacteristicsChart();
    chart->SetMarks({VerticalLineMark(50, clNavy)});
    // Renders the whole widget, limited to the strip region, into an image filled with a colour
    // the chart never uses. Only the strip is then compared with a normal grab.
    const auto stripMatches = [&chart] {
        const QRect strip = chart->Layout().Readout;
        QImage alone(chart->size(), QImage::Format_RGB32);
        alone.fill(QColor(1, 2, 3));
        chart->render(&alone, QPoint(), QRegion(strip));
        return alone.copy(strip) == Grab(*chart).copy(strip);
    };
    MoveWithButtons(*chart, PlotCentre(*chart), Qt::NoButton);
    QVERIFY(stripMatches());
    MoveWithButtons(*chart, PlotCentre(*chart) + QPoint(9, 4), Qt::NoButton);
    // The data changes between two moves. The strip painted after that must match a whole repaint,
    // not the chart as it was painted before the change.
    chart->Series(3)->AddPoint(0, 40);  // reaches into the strip
    MoveWithButtons(*chart, PlotCentre(*chart), Qt::NoButton);
    QVERIFY(stripMatches());
    chart->SetMarks({});
    MoveWithButtons(*chart, PlotCentre(*chart) + QPoint(9, 4), Qt::NoButton);
    QVERIFY(stripMatches());
}

void ChartWidgetTest::degenerateDataPaints_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QSize>("size");
    const QSize normal(400, 300);
    QTest::newRow("empty series") << QList<QPointF>{} << normal;
    QTest::newRow("one point") << QList<QPointF>{{3, 4}} << normal;
    QTest::newRow("one X") << QList<QPointF>{{2, 1}, {2, 5}, {2, 9}} << normal;
    QTest::newRow("one Y") << QList<QPointF>{{1, 7}, {5, 7}} << normal;
    // The extreme rows test the axis ranges: a span of 2e300, spans near 1e-9 and 1e-12, a small
    // span far from zero, and DBL_MAX, where the difference between the ends overflows.
    QTest::newRow("huge range") << QList<QPointF>{{-1e300, -1e300}, {1e300, 1e300}} << normal;
    QTest::newRow("tiny range") << QList<QPointF>{{1e-9, 0}, {2e-9, 1e-12}} << normal;
    QTest::newRow("far from zero") << QList<QPointF>{{1e12, 5e8}, {1e12 + 3, 5e8 + 1}} << normal;
    QTest::newRow("at the limit") << QList<QPointF>{{DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX}} << normal;
    QTest::newRow("sliver of a widget") << QList<QPointF>{{0, 0}, {1, 1}} << QSize(3, 2);
}

void ChartWidgetTest::degenerateDataPaints()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QSize, size);
    TChart chart;
    TLineSeries* s = chart.AddSeries();
    s->Pointer.Visible = true;
    for (const QPointF& p : points)
        s->AddPoint(p.x(), p.y());
    chart.resize(size);
    const TChartLayout layout = chart.Layout();
    for (const TAxisLayout& a : layout.Axes) {
        // Every axis map must keep finite ends and a strictly positive span, also when the data
        // span is zero or overflows.
        QVERIFY(std::isfinite(a.Map.Minimum()) && std::isfinite(a.Map.Maximum()));
        QVERIFY(a.Map.Minimum() < a.Map.Maximum());
    }
    const QImage image = Grab(chart);
    QCOMPARE(image.size(), size);
    // The colour check is skipped for the empty series and for the 3×2 widget, which has no room
    // to show the data.
    if (!points.isEmpty() && size.width() > 100) {
        // The data is on screen: some pixel has the series colour.
        QVERIFY(CountNear(image, s->SeriesColor(), QRect(), 60) > 0);
    }
}

void ChartWidgetTest::clientAlignmentFollowsTheParent()
{
    QWidget window;
    window.resize(300, 200);
    auto* chart = new TChart(&window);
    chart->Align = alClient;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(chart->geometry(), window.contentsRect());
    window.resize(500, 320);
    // The size is checked straight after the resize with no event processing in between, so the
    // chart must follow its parent at once.
    QCOMPARE(chart->size(), QSize(500, 320));
}

QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
