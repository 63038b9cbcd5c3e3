// SPDX-License-Identifier: GPL-3.0-or-later
// The chart widget off screen: mouse zoom, pan and restore driven by real
// mouse events, label texts and spacing with the real font, and what the
// painted pixels show.
#include "chart_samples.h"
#include "chart_test_support.h"

#include "chart/TChart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>

using namespace chart_test;

namespace {

bool AllAutomatic(const TChart& chart)
{
    for (const TChartAxis* a : {chart.BottomAxis, chart.TopAxis, chart.LeftAxis, chart.RightAxis})
        if (!a->Automatic || !a->AutomaticMinimum || !a->AutomaticMaximum)
            return false;
    return true;
}

QString ExpectedDecimal()
{
    return qEnvironmentVariable("MAGCIRC_TEST_DECIMAL") == QStringLiteral("comma") ? QStringLiteral(",")
                                                                                   : QStringLiteral(".");
}

}  // namespace

class ChartWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void rubberBand_data();
    void rubberBand();
    void zoomSetsTheRectanglesValueRange();
    void panFollowsThePointerAndEndsOutsideThePlot();
    void resetZoomOnANeverZoomedChartChangesNothing();
    void zoomSurvivesClearAndAddPoint();
    void pressOutsideThePlotStartsNothing();
    void rightClickWithoutMovingIsReported();

    void labelsUseTheLocaleSeparators();
    void labelsKeepTheirStepAndSpacing_data();
    void labelsKeepTheirStepAndSpacing();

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

void ChartWidgetTest::rubberBand_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("zoomedBefore");
    QTest::addColumn<QString>("expected");  // "same", "zoomed", "restored"

    QTest::newRow("16x16 right-down") << QPoint(16, 16) << false << "same";
    QTest::newRow("16 wide") << QPoint(16, 80) << false << "same";
    QTest::newRow("16 high") << QPoint(80, 16) << false << "same";
    QTest::newRow("16 up-left on a zoomed chart") << QPoint(-16, -16) << true << "same";
    QTest::newRow("17x17 right-down") << QPoint(17, 17) << false << "zoomed";
    QTest::newRow("up-left restores") << QPoint(-60, -60) << true << "restored";
    QTest::newRow("left-down restores") << QPoint(-60, 60) << true << "restored";
    QTest::newRow("right-up restores") << QPoint(60, -60) << true << "restored";
}

void ChartWidgetTest::rubberBand()
{
    QFETCH(QPoint, delta);
    QFETCH(bool, zoomedBefore);
    QFETCH(QString, expected);

    auto chart = CurveChart();
    const QPoint centre = PlotCentre(*chart);
    if (zoomedBefore) {
        Drag(*chart, Qt::LeftButton, centre - QPoint(100, 80), centre + QPoint(100, 80));
        QVERIFY(!chart->ZoomState().Restored());
    }
    const TAxisScale bottomBefore = chart->BottomAxis->Scale();
    const TAxisScale leftBefore = chart->LeftAxis->Scale();

    Drag(*chart, Qt::LeftButton, centre, centre + delta);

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

void ChartWidgetTest::zoomSetsTheRectanglesValueRange()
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

void ChartWidgetTest::panFollowsThePointerAndEndsOutsideThePlot()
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

void ChartWidgetTest::resetZoomOnANeverZoomedChartChangesNothing()
{
    auto chart = CurveChart();
    chart->LeftAxis->SetMinMax(0, 2);  // fixed by a layout, not by the user
    chart->ResetZoom();
    chart->ResetZoom();
    QVERIFY(chart->BottomAxis->Automatic);
    QVERIFY(!chart->LeftAxis->Automatic);
    QCOMPARE(chart->LeftAxis->Minimum, 0.0);
    QCOMPARE(chart->LeftAxis->Maximum, 2.0);
    QVERIFY(chart->ZoomState().Restored());
}

void ChartWidgetTest::zoomSurvivesClearAndAddPoint()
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

void ChartWidgetTest::pressOutsideThePlotStartsNothing()
{
    auto chart = CurveChart();
    const QRectF plot = chart->Layout().Plot;
    const QPoint outside(static_cast<int>(plot.left()) - 10, static_cast<int>(plot.top()) - 10);
    Drag(*chart, Qt::LeftButton, outside, outside + QPoint(100, 100));
    Drag(*chart, Qt::RightButton, outside, outside + QPoint(100, 100));
    QVERIFY(AllAutomatic(*chart));
    QVERIFY(chart->ZoomState().Restored());
}

void ChartWidgetTest::rightClickWithoutMovingIsReported()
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

void ChartWidgetTest::labelsUseTheLocaleSeparators()
{
    // The test runs once under each separator; the chart must follow it.
    QCOMPARE(QLocale::system().decimalPoint(), ExpectedDecimal());
    auto chart = CurveChart();
    const TChartLayout layout = chart->Layout();

    QStringList left;
    for (const TAxisLabel& l : layout.Left().Labels.Labels)
        left << l.Text;
    QVERIFY2(left.contains(QStringLiteral("0") + ExpectedDecimal() + QStringLiteral("5")), qPrintable(left.join(' ')));

    const QString thousand = QStringLiteral("1") + QLocale::system().groupSeparator() + QStringLiteral("000");
    bool found = false;
    for (const TAxisLabel& l : layout.Bottom().Labels.Labels)
        found = found || l.Text == thousand;
    QVERIFY(found);
}

void ChartWidgetTest::labelsKeepTheirStepAndSpacing_data()
{
    QTest::addColumn<bool>("characteristics");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("windowFont");  // the 8-point font the chart windows set
    const QSize window(chart_samples::ChartWidth, chart_samples::ChartHeight);
    QTest::newRow("characteristics, window size") << true << window << false;
    QTest::newRow("curve, window size") << false << window << false;
    QTest::newRow("characteristics, window size and font") << true << window << true;
    QTest::newRow("curve, window size and font") << false << window << true;
    QTest::newRow("characteristics, small") << true << QSize(260, 180) << false;
    QTest::newRow("curve, small") << false << QSize(260, 180) << false;
    QTest::newRow("characteristics, large") << true << QSize(1600, 1000) << false;
}

void ChartWidgetTest::labelsKeepTheirStepAndSpacing()
{
    QFETCH(bool, characteristics);
    QFETCH(QSize, size);
    QFETCH(bool, windowFont);
    TChart chart;
    if (windowFont)
        chart.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    if (characteristics) {
        chart_samples::ConfigureCharacteristicsChart(chart);
        chart_samples::FillCharacteristics(chart);
    } else {
        chart_samples::ConfigureCurveChart(chart);
        chart_samples::FillCurve(chart);
    }
    chart.resize(size);
    const TChartLayout layout = chart.Layout();
    const QFontMetricsF metrics(chart.font());

    const TChartAxis* axes[2] = {chart.BottomAxis, chart.LeftAxis};
    const TAxisLayout* laid[2] = {&layout.Bottom(), &layout.Left()};
    for (int a = 0; a < 2; ++a) {
        const TAxisLabels& labels = laid[a]->Labels;
        QVERIFY(labels.Labels.size() >= 2);
        QVERIFY(labels.Step >= axes[a]->Increment);
        const double separation = axes[a]->LabelsSeparation / 100.0;
        QRectF previous;
        for (const TAxisLabel& l : labels.Labels) {
            if (!l.Shown)
                continue;
            const double w = metrics.horizontalAdvance(l.Text);
            const double h = metrics.height();
            const QRectF box =
                axes[a]->Horizontal ? QRectF(l.Pixel - w / 2, 0, w, h) : QRectF(0, l.Pixel - h / 2, w, h);
            QVERIFY2(box.left() >= 0 && box.right() <= size.width() && box.top() >= -h, qPrintable(l.Text));
            if (!previous.isNull()) {
                const double gap = axes[a]->Horizontal ? box.left() - previous.right() : previous.top() - box.bottom();
                const double needed = separation * (axes[a]->Horizontal ? std::max(w, previous.width()) : h);
                QVERIFY2(gap >= needed - 1e-6, qPrintable(l.Text));
            }
            previous = box;
        }
    }
}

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
    const QPoint at(qRound(layout.Bottom().Map.ToPixel(1)), qRound(layout.Left().Map.ToPixel(1)));
    const QImage image = Grab(*chart);
    const QColor red(255, 0, 0);
    // An upright cross of 2 * 4 + 1 pixels each way, nothing else.
    QCOMPARE(image.pixelColor(at), red);
    QCOMPARE(image.pixelColor(at + QPoint(4, 0)), red);
    QCOMPARE(image.pixelColor(at + QPoint(0, -4)), red);
    QVERIFY(image.pixelColor(at + QPoint(3, 3)) != red);
    QCOMPARE(CountNear(image, red), CountNear(image, red, QRect(at - QPoint(4, 4), at + QPoint(4, 4))));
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
        s->AddPoint(10, 0);
    }
    // A third, unrelated series gives the Y axis a range.
    TLineSeries* frame = chart->AddSeries();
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
        s->AddPoint(-10, 0);
        s->AddPoint(10, 0);
        chart->BottomAxis->SetMinMax(-5, 5);
        chart->LeftAxis->SetMinMax(-1, 1);
        const QRect plot = chart->Layout().Plot.toAlignedRect().adjusted(-2, -2, 2, 2);
        const QImage image = Grab(*chart);
        const int all = CountNear(image, red, QRect(), 200);
        const int inside = CountNear(image, red, plot, 200);
        QVERIFY(inside > 0);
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
        QVERIFY(std::isfinite(a.Map.Minimum()) && std::isfinite(a.Map.Maximum()));
        QVERIFY(a.Map.Minimum() < a.Map.Maximum());
    }
    const QImage image = Grab(chart);
    QCOMPARE(image.size(), size);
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
    QCOMPARE(chart->size(), QSize(500, 320));
}

QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
