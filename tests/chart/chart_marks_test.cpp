// SPDX-License-Identifier: GPL-3.0-or-later
// Marks and note over the series: where they land in pixels, that they
// follow zoom and stay inside the plot, that they never change scaling,
// series or colours, and that setting the same ones again does not repaint.
#include "chart_test_support.h"

#include "chart/ChartModel.h"
#include "chart/ChartSetup.h"
#include "chart/TChart.h"
#include "core/default_circuit.h"
#include "core/operating_point.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace chart_test;

namespace {

const QColor MarkColor(255, 0, 255);

// A bare chart with one series spanning x 0..10, y 0..1, marks in MarkColor.
std::unique_ptr<TChart> MarkedChart()
{
    auto chart = BareChart(400, 300);
    // All four margins are set to 10 pixels in one chained assignment, so the plot fills nearly
    // the whole 400 x 300 chart.
    chart->MarginLeft = chart->MarginRight = chart->MarginTop = chart->MarginBottom = 10;
    TLineSeries* s = chart->AddSeries();
    s->SetSeriesColor(clNavy);
    // The two points span x 0..10 and y 0..1, so the data marks used below (x 2.5, 4, 7, 9.9; y
    // 0.4, 0.5, 0.99) all fall inside the automatic axis ranges before any zoom.
    s->AddPoint(0, 0);
    s->AddPoint(10, 1);
    return chart;
}

// Maps x through the bottom axis and y through the left axis, rounding each to the nearest whole
// pixel. The tests compare label ring positions to these rounded points, so they assume rings land
// on whole pixels.
QPoint PixelOf(const TChartLayout& layout, double x, double y)
{
    return QPoint(qRound(layout.Bottom().Map.ToPixel(x)), qRound(layout.Left().Map.ToPixel(y)));
}

// Every pixel of the mark colour lies in the given rectangle.
bool AllMarkPixelsWithin(const QImage& image, const QRect& area)
{
    // Both counts use zero tolerance, so only the exact mark colour is counted. If the count over
    // the whole image equals the count inside the area, no mark pixel lies outside it.
    return CountNear(image, MarkColor, QRect(), 0) == CountNear(image, MarkColor, area, 0);
}

// How far a label may lie from its ring: right beside it, or up to two
// lines out where the rings crowd.
constexpr double RingReach = 6;
double LabelReach(const PlacedMarkLabel& label)
{
    // Worked example: a label box 12 pixels high may lie up to 6 + 2 + 24 + 1 = 33 pixels from its
    // ring.
    return RingReach + 2 + 2 * label.Box.height() + 1;
}

double DistanceTo(const QRectF& box, QPointF point)
{
    // Each offset is zero while the point lies within the box's span on that axis. Example: box
    // (0,0)-(10,10) and point (13,14) give dx 3, dy 4 and a distance of 5.
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

// Drops every series point, memo line and show request from BuildCircuit, so only the returned
// build is used.
class NoSink final : public magcirc::BuildSink {
public:
    void ClearSeries(magcirc::CharacteristicsSeries) override {}
    void AddPoint(magcirc::CharacteristicsSeries, double, double) override {}
    void AppendMemoLine(std::string_view) override {}
    void ShowChart() override {}
};

using ShownBranches = std::array<bool, 3>;

// The circuit the program starts with, built with the given branches drawn.
magcirc::CompletedBuild DefaultBuild(const ShownBranches& shown)
{
    magcirc::MagnetizationCurve curve;
    magcirc::LoadDefaultCurve(curve);
    magcirc::BranchCharacteristics branches;
    magcirc::CircuitValue circuit{magcirc::kDefaultCircuitParameters, {}};
    // Each branch takes its flux direction from the default direction index for that branch.
    for (int k = 0; k < magcirc::kBranchCount; ++k)
        circuit.Direction[k] = magcirc::FluxDirectionFor(magcirc::kDefaultDirectionIndex[k]);
    NoSink sink;
    // The three shown flags are passed in branch order, followed by a fourth flag that is always
    // true. The '.' character passed here is the same one later passed to OperatingPointNote.
    return magcirc::BuildCircuit(curve, branches, circuit, {shown[0], shown[1], shown[2], true}, '.', sink);
}

QImage Rendered(const ChartModel& chart, QSize size)
{
    // Paints the model straight into an RGB32 image of the given size, with no widget involved, so
    // two renders of the same model can be compared pixel by pixel.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    RenderChart(painter, chart.Painted(), QRect(QPoint(0, 0), size));
    return image;
}

class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    // Counts each paint event that reaches the chart. Returning false lets the event through, so
    // the chart still paints normally.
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
    void defaultBuildLabelsItsRings_data();
    void defaultBuildLabelsItsRings();
    void everyOperatingPointsRingsAreNamedApart();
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
    // A dotted line covers only part of the column. Example: a plot 280 pixels high needs between
    // 70 and 140 mark pixels in the column.
    QVERIFY2(onLine > plot.height() / 4 && onLine < plot.height() / 2, qPrintable(QString::number(onLine)));
    // Two pixels to either side must hold no mark pixels, so the line cannot be wider than one
    // column.
    QCOMPARE(CountNear(image, MarkColor, line.translated(-2, 0), 0), 0);
    QCOMPARE(CountNear(image, MarkColor, line.translated(2, 0), 0), 0);

    // The ring: around the point, hollow, small.
    const QPoint centre = PixelOf(layout, 7, 0.5);
    // QRect built from two corners includes both of them, so this box is 15 x 15 pixels around the
    // ring centre.
    const QRect ring(centre - QPoint(7, 7), centre + QPoint(7, 7));
    QVERIFY(CountNear(image, MarkColor, ring, 0) > 20);
    // The 5 x 5 square at the centre must be empty: the ring is hollow.
    QVERIFY(CountNear(image, MarkColor, QRect(centre - QPoint(2, 2), centre + QPoint(2, 2)), 0) == 0);
    // Each 3 x 3 box five pixels out in the four directions must hold some mark colour, which puts
    // the ring's radius near 5 pixels.
    for (const QPoint& side : {QPoint(5, 0), QPoint(-5, 0), QPoint(0, 5), QPoint(0, -5)})
        QVERIFY(CountNear(image, MarkColor, QRect(centre + side - QPoint(1, 1), QSize(3, 3)), 0) > 0);
    // Apart from the line and the ring, nothing else in the image may be painted in the mark
    // colour.
    QVERIFY(AllMarkPixelsWithin(image, line.united(ring)));
}

void ChartMarksTest::marksFollowZoomAndStayInThePlot()
{
    auto chart = MarkedChart();
    chart->ClipPoints = false;  // marks stay in the plot even so
    // The chart is shown and waited on until exposed, so the later mouse drag acts on a visible
    // widget.
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    // The second ring sits at (9.9, 0.99), right by the data's top-right corner, so a zoom around
    // the first ring pushes it out of view.
    chart->SetMarks({VerticalLineMark(4, MarkColor), RingMark(4, 0.4, MarkColor, QStringLiteral("Φ1")),
                     RingMark(9.9, 0.99, MarkColor, QStringLiteral("Φ2"))});
    const QPoint before = PixelOf(chart->Layout(), 4, 0.4);
    // The vertical line carries no text, so only the two rings produce labels.
    QCOMPARE(chart->MarkLabels().size(), std::size_t{2});

    // Zoom onto the first ring: it moves; the second lands past the plot's
    // corner and is cut off there.
    Drag(*chart, Qt::LeftButton, before - QPoint(40, 30), before + QPoint(60, 50));
    // A restored zoom state would mean the drag did not zoom.
    QVERIFY(!chart->ZoomState().Restored());
    const TChartLayout zoomed = chart->Layout();
    const QPoint after = PixelOf(zoomed, 4, 0.4);
    QVERIFY(after != before);
    const QImage image = Grab(*chart);
    QVERIFY(CountNear(image, MarkColor, QRect(after - QPoint(7, 7), after + QPoint(7, 7)), 0) > 20);
    // Even with point clipping off, every mark pixel stays inside the zoomed plot, and some marks
    // are still visible there.
    QVERIFY(AllMarkPixelsWithin(image, zoomed.Plot.toAlignedRect()));
    QVERIFY(CountNear(image, MarkColor, zoomed.Plot.toAlignedRect(), 0) > 0);
    // The first ring's label went along with it; the cut-off ring has none.
    const std::vector<PlacedMarkLabel> labels = chart->MarkLabels();
    QCOMPARE(labels.size(), std::size_t{1});
    QCOMPARE(labels[0].Text, QStringLiteral("Φ1"));
    // The label's ring must equal the rounded pixel of (4, 0.4) under the new layout, so the label
    // moved with its ring.
    QCOMPARE(labels[0].Ring, QPointF(after));
    QVERIFY(DistanceTo(labels[0].Box, labels[0].Ring) <= LabelReach(labels[0]));
    QVERIFY(zoomed.Plot.contains(labels[0].Box));
    // A tolerance of 60 takes in the smoothed edges of the label's text, which is drawn in the
    // mark colour here.
    QVERIFY(CountNear(image, MarkColor, labels[0].Box.toAlignedRect(), 60) > 5);
}

void ChartMarksTest::defaultBuildLabelsItsRings_data()
{
    QTest::addColumn<ShownBranches>("shown");
    QTest::addColumn<QStringList>("texts");
    // Labels come in a fixed order: the sum's first, then each shown branch in branch order.
    QTest::newRow("all branches") << std::array{true, true, true}
                                  << QStringList{QStringLiteral("ΣΦ"), QStringLiteral("Φ1"), QStringLiteral("Φ2"),
                                                 QStringLiteral("Φ3")};
    QTest::newRow("branch 2 hidden") << std::array{true, false, true}
                                     << QStringList{QStringLiteral("ΣΦ"), QStringLiteral("Φ1"), QStringLiteral("Φ3")};
    // With every branch hidden, the sum's ring and label remain.
    QTest::newRow("only the sum") << std::array{false, false, false} << QStringList{QStringLiteral("ΣΦ")};
}

// The default circuit as magcirc-solve and the report paint it: a label on
// every ring, the sum's and each shown branch's, beside its own ring and
// clear of the rest; and labelling the rings changes the picture only there.
void ChartMarksTest::defaultBuildLabelsItsRings()
{
    QFETCH(ShownBranches, shown);
    QFETCH(QStringList, texts);
    const magcirc::CompletedBuild build = DefaultBuild(shown);
    // The default circuit yields exactly one operating point; every ring checked below belongs to
    // it.
    QCOMPARE(build.OperatingPoints().Points.size(), std::size_t{1});
    const magcirc::OperatingPoint& point = build.OperatingPoints().Points.front();
    ChartModel chart;
    // The chart model is set up and filled exactly as the characteristics chart is, then given the
    // marks and the note as its overlay.
    FillCharacteristicsSeries(SetUpCharacteristicsChart(chart.Parts()), build);
    chart.Overlay = {OperatingPointMarks(build.OperatingPoints(), shown),
                     OperatingPointNote(build.OperatingPoints(), '.')};
    const QSize size(688, 453);
    QImage image(size, QImage::Format_RGB32);
    // Renders into the image and returns where each label was placed. The same image then serves
    // below to measure text.
    const std::vector<PlacedMarkLabel> labels = RenderedMarkLabels(chart.Painted(), size, &image);

    QStringList placed;
    for (const PlacedMarkLabel& label : labels)
        placed << label.Text;
    QCOMPARE(placed, texts);
    // Each at its own ring: the sum's at (Um, 0), a branch's at (Um, Φk).
    const PaintedChart painted = chart.Painted();
    // Recomputes the layout from the same look, axes, series, size and text measure that painting
    // used, so the pixels computed here match the rendered ones.
    const TChartLayout layout = ComputeChartLayout(ChartLayoutInput(
        *painted.Look, painted.Axes, painted.Series, size, MeasureOn(painted.Look->Font, &image, *painted.Texts)));
    // Rings are listed in the same order as the labels, the sum first, because labels[i] is
    // checked against rings[i].
    std::vector<QPointF> rings{PixelOf(layout, point.Um, 0)};
    for (int k = 0; k < magcirc::kBranchCount; ++k) {
        if (shown[k])
            rings.push_back(PixelOf(layout, point.Um, point.Branch[k].Flux));
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PlacedMarkLabel& label = labels[i];
        QCOMPARE(label.Ring, rings[i]);
        QVERIFY2(layout.Plot.contains(label.Box), qPrintable(label.Text));
        const double own = DistanceTo(label.Box, label.Ring);
        // A label must stay clear of its own ring, at least RingReach away, yet no farther than
        // LabelReach.
        QVERIFY2(own >= RingReach && own <= LabelReach(label), qPrintable(label.Text));
        for (const QPointF& ring : rings)
            QVERIFY2(DistanceTo(label.Box, ring) >= std::max(RingReach, own - 0.5), qPrintable(label.Text));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!label.Box.intersects(labels[j].Box), qPrintable(label.Text + " over " + labels[j].Text));
    }

    // Painted there, in black, and nowhere else.
    const QImage labelled = Rendered(chart, size);
    // Clearing the label texts and rendering again gives a picture that differs from the labelled
    // one only where text was drawn.
    for (ChartMark& mark : chart.Overlay.Marks)
        mark.Label.clear();
    const QImage bare = Rendered(chart, size);
    int inLabels = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (labelled.pixel(x, y) == bare.pixel(x, y))
                continue;
            // Smoothed text may tint the pixel around its box.
            const auto within = [&](const PlacedMarkLabel& label) {
                // Tests the pixel's centre, at x + 0.5 and y + 0.5, against the box grown by one
                // pixel on every side.
                return label.Box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
            };
            QVERIFY2(std::any_of(labels.begin(), labels.end(), within),
                     qPrintable(QStringLiteral("a changed pixel outside the labels at %1, %2").arg(x).arg(y)));
            ++inLabels;
        }
    }
    for (const PlacedMarkLabel& label : labels)
        QVERIFY2(CountNear(labelled, clBlack, label.Box.toAlignedRect(), 90) > 8, qPrintable(label.Text));
    // At least one pixel must differ, or the comparison above would pass without any labels being
    // drawn.
    QVERIFY(inLabels > 0);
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
    // The zoom is reset and the overlay cleared, so the second drag starts from the same automatic
    // ranges as the first. Equal scales then show that marks play no part in zooming.
    chart->ResetZoom();
    chart->SetMarks({});
    chart->SetNote({});
    Drag(*chart, Qt::LeftButton, from, to);
    QVERIFY(chart->BottomAxis->Scale() == withMarks);
}

// Two operating points close together, a branch's flux near zero at each: a
// name on every ring, the hidden branch's excepted, and no two overprinted.
void ChartMarksTest::everyOperatingPointsRingsAreNamedApart()
{
    magcirc::OperatingPointSolution solution;
    // Two points only 0.3 apart on Um, with branch 3's flux at 0.01, put the Φ3 ring almost on top
    // of the ΣΦ ring at zero flux. Labels must still be placed apart.
    for (const double um : {3.0, 3.3}) {
        magcirc::OperatingPoint point;
        point.Um = um;
        point.Branch[0].Flux = 0.5;
        point.Branch[1].Flux = 0.9;
        point.Branch[2].Flux = 0.01;
        solution.Points.push_back(point);
    }
    // Branch 2 is hidden, so each point gives rings for ΣΦ, Φ1 and Φ3. Only ring marks are
    // collected, because the marks may include other shapes.
    const std::vector<ChartMark> marks = OperatingPointMarks(solution, {true, false, true});
    QStringList names;
    for (const ChartMark& mark : marks) {
        if (mark.Kind == ChartMark::Shape::Ring)
            names << mark.Label;
    }
    const QStringList perPoint{QStringLiteral("ΣΦ"), QStringLiteral("Φ1"), QStringLiteral("Φ3")};
    QCOMPARE(names, perPoint + perPoint);

    auto chart = MarkedChart();
    // MarkedChart spans x 0..10 and y 0..1, which holds both Um values and all three fluxes.
    chart->SetMarks(marks);
    const std::vector<PlacedMarkLabel> labels = chart->MarkLabels();
    QCOMPARE(labels.size(), std::size_t(6));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i].Text, names[int(i)]);
        QVERIFY(chart->Layout().Plot.contains(labels[i].Box));
        for (const PlacedMarkLabel& other : labels)
            QVERIFY2(DistanceTo(labels[i].Box, other.Ring) >= RingReach, qPrintable(labels[i].Text + " over a ring"));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(!labels[i].Box.intersects(labels[j].Box), qPrintable(labels[i].Text + " over " + labels[j].Text));
    }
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
    // A yellow chart and back wall make the note's white box differ from the plain image. Hiding
    // the series line leaves the note as the only change.
    chart->Color = QColor(255, 255, 0);  // the note's white must stand out
    chart->BackWall.Brush = {QColor(255, 255, 0), bsSolid};
    chart->Series(0)->LinePen.Visible = false;
    const QImage plain = Grab(*chart);
    chart->SetNote({{QStringLiteral("Um = 12,5 А"), QStringLiteral("Φ = 0,25 мВб"), QStringLiteral("третья")}, corner});
    const QImage noted = Grab(*chart);
    const QRect plot = chart->Layout().Plot.toAlignedRect();

    // Grows a bounding rectangle over every pixel that differs between the two grabs.
    QRect changed;
    for (int y = 0; y < noted.height(); ++y)
        for (int x = 0; x < noted.width(); ++x)
            if (noted.pixel(x, y) != plain.pixel(x, y))
                changed = changed.united(QRect(x, y, 1, 1));
    QVERIFY(plot.contains(changed));
    // Three lines of text with a white background.
    QVERIFY(changed.height() > 3 * QFontMetrics(chart->Font).ascent());
    // More than half of the changed area must be exactly white: the note's background.
    QVERIFY(CountNear(noted, clWhite, changed, 0) > changed.width() * changed.height() / 2);
    const bool left = corner == ChartCorner::TopLeft || corner == ChartCorner::BottomLeft;
    const bool top = corner == ChartCorner::TopLeft || corner == ChartCorner::TopRight;
    // The note's outer sides must lie within 10 pixels of the sides of the plot that make up the
    // chosen corner.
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

    // Flushes pending events first so earlier paints are not counted, applies the change, flushes
    // again, and returns how many paint events arrived in between.
    auto paintsAfter = [&](auto change) {
        QApplication::processEvents();
        const int before = counter.Paints;
        change();
        QApplication::processEvents();
        return counter.Paints - before;
    };
    QVERIFY(paintsAfter([&] { chart->SetMarks(marks); }) > 0);
    // Setting marks equal to the current ones must not schedule a paint; the same holds for the
    // note below.
    QCOMPARE(paintsAfter([&] { chart->SetMarks(marks); }), 0);
    QVERIFY(paintsAfter([&] { chart->SetNote(note); }) > 0);
    QCOMPARE(paintsAfter([&] { chart->SetNote(note); }), 0);
    // Clearing the marks repaints and empties them, while the note set earlier stays as it was.
    QVERIFY(paintsAfter([&] { chart->SetMarks({}); }) > 0);
    QCOMPARE(chart->Marks().size(), std::size_t{0});
    QCOMPARE(chart->Note(), note);
}

QTEST_MAIN(ChartMarksTest)
#include "chart_marks_test.moc"
