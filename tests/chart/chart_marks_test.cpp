// SPDX-License-Identifier: GPL-3.0-or-later
// Marks and note over the series: where they land in pixels, that they
// follow zoom and stay inside the plot, that they never change scaling,
// series or colours, and that setting the same ones again does not repaint.
#include "chart_test_support.h"

#include "chart/TChart.h"

#include <QImage>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace chart_test;

namespace {

const QColor MarkColor(255, 0, 255);

// A bare chart with one series spanning x 0..10, y 0..1, marks in MarkColor.
std::unique_ptr<TChart> MarkedChart()
{
    auto chart = BareChart(400, 300);
    chart->MarginLeft = chart->MarginRight = chart->MarginTop = chart->MarginBottom = 10;
    TLineSeries* s = chart->AddSeries();
    s->SetSeriesColor(clNavy);
    s->AddPoint(0, 0);
    s->AddPoint(10, 1);
    return chart;
}

QPoint PixelOf(const TChartLayout& layout, double x, double y)
{
    return QPoint(qRound(layout.Bottom().Map.ToPixel(x)), qRound(layout.Left().Map.ToPixel(y)));
}

// Every pixel of the mark colour lies in the given rectangle.
bool AllMarkPixelsWithin(const QImage& image, const QRect& area)
{
    return CountNear(image, MarkColor, QRect(), 0) == CountNear(image, MarkColor, area, 0);
}

class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

}  // namespace

class ChartMarksTest : public QObject {
    Q_OBJECT

private slots:
    void marksLandOnTheirPixels();
    void marksFollowZoomAndStayInThePlot();
    void marksChangeNoScaleSeriesOrColour();
    void noteSitsInItsCorner_data();
    void noteSitsInItsCorner();
    void settingTheSameMarksDoesNotRepaint();
};

void ChartMarksTest::marksLandOnTheirPixels()
{
    auto chart = MarkedChart();
    chart->SetMarks({VerticalLineMark(2.5, MarkColor), RingMark(7, 0.5, MarkColor)});
    const TChartLayout layout = chart->Layout();
    const QImage image = Grab(*chart);
    const QRect plot = layout.Plot.toAlignedRect();

    // The dotted line: about every third pixel of the column, top to bottom.
    const int column = PixelOf(layout, 2.5, 0).x();
    const QRect line(column, plot.top(), 1, plot.height());
    const int onLine = CountNear(image, MarkColor, line, 0);
    QVERIFY2(onLine > plot.height() / 4 && onLine < plot.height() / 2, qPrintable(QString::number(onLine)));
    QCOMPARE(CountNear(image, MarkColor, line.translated(-2, 0), 0), 0);
    QCOMPARE(CountNear(image, MarkColor, line.translated(2, 0), 0), 0);

    // The ring: around the point, hollow, small.
    const QPoint centre = PixelOf(layout, 7, 0.5);
    const QRect ring(centre - QPoint(7, 7), centre + QPoint(7, 7));
    QVERIFY(CountNear(image, MarkColor, ring, 0) > 20);
    QVERIFY(CountNear(image, MarkColor, QRect(centre - QPoint(2, 2), centre + QPoint(2, 2)), 0) == 0);
    for (const QPoint& side : {QPoint(5, 0), QPoint(-5, 0), QPoint(0, 5), QPoint(0, -5)})
        QVERIFY(CountNear(image, MarkColor, QRect(centre + side - QPoint(1, 1), QSize(3, 3)), 0) > 0);
    QVERIFY(AllMarkPixelsWithin(image, line.united(ring)));
}

void ChartMarksTest::marksFollowZoomAndStayInThePlot()
{
    auto chart = MarkedChart();
    chart->ClipPoints = false;  // marks stay in the plot even so
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    chart->SetMarks({VerticalLineMark(4, MarkColor), RingMark(4, 0.4, MarkColor), RingMark(9.9, 0.99, MarkColor)});
    const QPoint before = PixelOf(chart->Layout(), 4, 0.4);

    // Zoom onto the first ring: it moves; the second lands past the plot's
    // corner and is cut off there.
    Drag(*chart, Qt::LeftButton, before - QPoint(40, 30), before + QPoint(60, 50));
    QVERIFY(!chart->ZoomState().Restored());
    const TChartLayout zoomed = chart->Layout();
    const QPoint after = PixelOf(zoomed, 4, 0.4);
    QVERIFY(after != before);
    const QImage image = Grab(*chart);
    QVERIFY(CountNear(image, MarkColor, QRect(after - QPoint(7, 7), after + QPoint(7, 7)), 0) > 20);
    QVERIFY(AllMarkPixelsWithin(image, zoomed.Plot.toAlignedRect()));
    QVERIFY(CountNear(image, MarkColor, zoomed.Plot.toAlignedRect(), 0) > 0);
}

void ChartMarksTest::marksChangeNoScaleSeriesOrColour()
{
    auto chart = CharacteristicsChart();
    const TChartLayout plain = chart->Layout();
    QList<QColor> colours;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        colours << chart->Series(i)->SeriesColor();

    // Far outside the data on both axes: automatic scaling must not reach it.
    chart->SetMarks({VerticalLineMark(1e6), RingMark(-1e6, 1e6), RingMark(0, 0)});
    chart->SetNote({{QStringLiteral("a"), QStringLiteral("b")}, ChartCorner::TopRight});
    const TChartLayout marked = chart->Layout();
    for (AxisPosition position : AxisPositions) {
        QCOMPARE(marked.Axes[position].Map.Minimum(), plain.Axes[position].Map.Minimum());
        QCOMPARE(marked.Axes[position].Map.Maximum(), plain.Axes[position].Map.Maximum());
    }
    QCOMPARE(marked.Plot, plain.Plot);
    QCOMPARE(chart->SeriesCount(), 6);
    for (int i = 0; i < chart->SeriesCount(); ++i)
        QCOMPARE(chart->Series(i)->SeriesColor(), colours[i]);

    // The same zoom gives the same ranges with and without marks.
    const QPoint from = PlotCentre(*chart) - QPoint(100, 60);
    const QPoint to = PlotCentre(*chart) + QPoint(80, 70);
    Drag(*chart, Qt::LeftButton, from, to);
    const TAxisScale withMarks = chart->BottomAxis->Scale();
    chart->ResetZoom();
    chart->SetMarks({});
    chart->SetNote({});
    Drag(*chart, Qt::LeftButton, from, to);
    QVERIFY(chart->BottomAxis->Scale() == withMarks);
}

void ChartMarksTest::noteSitsInItsCorner_data()
{
    QTest::addColumn<ChartCorner>("corner");
    QTest::newRow("top left") << ChartCorner::TopLeft;
    QTest::newRow("top right") << ChartCorner::TopRight;
    QTest::newRow("bottom left") << ChartCorner::BottomLeft;
    QTest::newRow("bottom right") << ChartCorner::BottomRight;
}

void ChartMarksTest::noteSitsInItsCorner()
{
    QFETCH(ChartCorner, corner);
    auto chart = MarkedChart();
    chart->Color = QColor(255, 255, 0);  // the note's white must stand out
    chart->BackWall.Brush = {QColor(255, 255, 0), bsSolid};
    chart->Series(0)->LinePen.Visible = false;
    const QImage plain = Grab(*chart);
    chart->SetNote({{QStringLiteral("Um = 12,5 А"), QStringLiteral("Φ = 0,25 мВб"), QStringLiteral("третья")}, corner});
    const QImage noted = Grab(*chart);
    const QRect plot = chart->Layout().Plot.toAlignedRect();

    QRect changed;
    for (int y = 0; y < noted.height(); ++y)
        for (int x = 0; x < noted.width(); ++x)
            if (noted.pixel(x, y) != plain.pixel(x, y))
                changed = changed.united(QRect(x, y, 1, 1));
    QVERIFY(plot.contains(changed));
    // Three lines of text with a white background.
    QVERIFY(changed.height() > 3 * QFontMetrics(chart->Font).ascent());
    QVERIFY(CountNear(noted, clWhite, changed, 0) > changed.width() * changed.height() / 2);
    const bool left = corner == ChartCorner::TopLeft || corner == ChartCorner::BottomLeft;
    const bool top = corner == ChartCorner::TopLeft || corner == ChartCorner::TopRight;
    QVERIFY(left ? changed.left() - plot.left() < 10 : plot.right() - changed.right() < 10);
    QVERIFY(top ? changed.top() - plot.top() < 10 : plot.bottom() - changed.bottom() < 10);
    QVERIFY(changed.width() < plot.width() / 2);
}

void ChartMarksTest::settingTheSameMarksDoesNotRepaint()
{
    auto chart = MarkedChart();
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    PaintCounter counter;
    chart->installEventFilter(&counter);
    const std::vector<ChartMark> marks{VerticalLineMark(3), RingMark(3, 0.3)};
    const ChartNote note{{QStringLiteral("x")}, ChartCorner::TopLeft};

    auto paintsAfter = [&](auto change) {
        QApplication::processEvents();
        const int before = counter.Paints;
        change();
        QApplication::processEvents();
        return counter.Paints - before;
    };
    QVERIFY(paintsAfter([&] { chart->SetMarks(marks); }) > 0);
    QCOMPARE(paintsAfter([&] { chart->SetMarks(marks); }), 0);
    QVERIFY(paintsAfter([&] { chart->SetNote(note); }) > 0);
    QCOMPARE(paintsAfter([&] { chart->SetNote(note); }), 0);
    QVERIFY(paintsAfter([&] { chart->SetMarks({}); }) > 0);
    QCOMPARE(chart->Marks().size(), std::size_t{0});
    QCOMPARE(chart->Note(), note);
}

QTEST_MAIN(ChartMarksTest)
#include "chart_marks_test.moc"
