// SPDX-License-Identifier: GPL-3.0-or-later
// How the two chart windows set up their charts, property by property, as
// their layouts give them: a slip in any colour, marker or axis setting shows
// here. The expected values are written out as numbers, never taken from the
// code under test.
#include <QTest>

#include "chart/TChart.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

class ChartWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void characteristicsChartIsSetUpAsItsLayout();
    void curveChartIsSetUpAsItsLayout();
    void curveChartShowsEveryMarkerWhole();
};

namespace {

QString Rgb(const QColor& colour)
{
    // An invalid colour reads "default", so it never matches any Rgb triple.
    return colour.isValid() ? QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue())
                            : QStringLiteral("default");
}

QString Rgb(int red, int green, int blue)
{
    return Rgb(QColor(red, green, blue));
}

// One property: what it is called, what the chart holds, what the layout says.
struct Property {
    // Actual and Expected are kept as text, so one string comparison covers every property type.
    QString Name;
    QString Actual;
    QString Expected;
};

class Properties {
public:
    // actual and expected share one type T, which needs a Text overload; enum properties are cast
    // to int to reach one.
    template <class T>
    void Add(const QString& name, const T& actual, const T& expected)
    {
        List.push_back({name, Text(actual), Text(expected)});
    }
    // The expected colour is already text from Rgb, while the actual colour is converted here.
    void AddColour(const QString& name, const QColor& actual, const QString& expected)
    {
        List.push_back({name, Rgb(actual), expected});
    }

    // All mismatches at once, one a line.
    QString Mismatches() const
    {
        // Every differing property is collected, in the order it was added, instead of stopping at
        // the first.
        QStringList lines;
        for (const Property& property : List)
            if (property.Actual != property.Expected)
                lines << QStringLiteral("%1: %2, expected %3").arg(property.Name, property.Actual, property.Expected);
        return lines.join(QLatin1Char('\n'));
    }

private:
    static QString Text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Text(int value) { return QString::number(value); }
    // Seventeen significant digits expose any difference between doubles: 0.1 prints as
    // 0.10000000000000001.
    static QString Text(double value) { return QString::number(value, 'g', 17); }
    // The quotes make an empty title visible as "".
    static QString Text(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }
    static QString Text(const QStringList& value)
    {
        // For example, a list of a and b prints [a|b], and an empty list prints [].
        return QLatin1Char('[') + value.join(QLatin1Char('|')) + QLatin1Char(']');
    }

    std::vector<Property> List;
};

// The axis properties both layouts speak of; the name prefixes each entry.
struct AxisExpected {
    // The tests fill these fields by position, so their order here fixes what each bare number
    // means.
    QString LineColour;
    int LineStyle;
    int LineWidth;
    bool LineVisible;
    bool Visible;
    QString GridColour;
    int GridStyle;
    bool GridCentered;
    double Increment;
    int LabelsSeparation;
    int LabelStyle;
    int TickLength;
    int MinorTickLength;
    int MinorTickCount;
    bool TicksInner;
    bool TickOnLabelsOnly;
};

void AddAxis(Properties& p, const QString& name, const TChartAxis& axis, const AxisExpected& e)
{
    p.AddColour(name + QStringLiteral(".Axis.Color"), axis.Axis.Color, e.LineColour);
    p.Add(name + QStringLiteral(".Axis.Style"), int(axis.Axis.Style), e.LineStyle);
    p.Add(name + QStringLiteral(".Axis.Width"), axis.Axis.Width, e.LineWidth);
    p.Add(name + QStringLiteral(".Axis.Visible"), axis.Axis.Visible, e.LineVisible);
    p.Add(name + QStringLiteral(".Visible"), axis.Visible, e.Visible);
    p.AddColour(name + QStringLiteral(".Grid.Color"), axis.Grid.Color, e.GridColour);
    p.Add(name + QStringLiteral(".Grid.Style"), int(axis.Grid.Style), e.GridStyle);
    p.Add(name + QStringLiteral(".GridCentered"), axis.GridCentered, e.GridCentered);
    p.Add(name + QStringLiteral(".Increment"), axis.Increment, e.Increment);
    p.Add(name + QStringLiteral(".LabelsSeparation"), axis.LabelsSeparation, e.LabelsSeparation);
    p.Add(name + QStringLiteral(".LabelStyle"), int(axis.LabelStyle), e.LabelStyle);
    p.Add(name + QStringLiteral(".TickLength"), axis.TickLength, e.TickLength);
    p.Add(name + QStringLiteral(".MinorTickLength"), axis.MinorTickLength, e.MinorTickLength);
    p.Add(name + QStringLiteral(".MinorTickCount"), axis.MinorTickCount, e.MinorTickCount);
    p.Add(name + QStringLiteral(".TicksInner.Visible"), axis.TicksInner.Visible, e.TicksInner);
    p.Add(name + QStringLiteral(".TickOnLabelsOnly"), axis.TickOnLabelsOnly, e.TickOnLabelsOnly);
    // The three automatic flags are folded into one entry, which must be true for every axis.
    p.Add(name + QStringLiteral(".Automatic"), axis.Automatic && axis.AutomaticMinimum && axis.AutomaticMaximum, true);
}

struct SeriesExpected {
    QString Title;
    QString Colour;
    bool MarkersVisible;
    int MarkerStyle;
    int MarkerSize;  // half-width and half-height alike
    bool InflateMargins;
};

// Hidden marks, ascending X, unordered Y and multipliers of 1 hold for every series, so they take
// no expected field.
void AddSeries(Properties& p, const QString& name, const TLineSeries& series, const SeriesExpected& e)
{
    p.Add(name + QStringLiteral(".Title"), series.Title, e.Title);
    p.AddColour(name + QStringLiteral(".SeriesColor"), series.SeriesColor(), e.Colour);
    p.Add(name + QStringLiteral(".Pointer.Visible"), series.Pointer.Visible, e.MarkersVisible);
    p.Add(name + QStringLiteral(".Pointer.Style"), int(series.Pointer.Style), e.MarkerStyle);
    p.Add(name + QStringLiteral(".Pointer.HorizSize"), series.Pointer.HorizSize, e.MarkerSize);
    p.Add(name + QStringLiteral(".Pointer.VertSize"), series.Pointer.VertSize, e.MarkerSize);
    // InflateMargins is compared only for series whose markers are visible.
    if (e.MarkersVisible)
        p.Add(name + QStringLiteral(".Pointer.InflateMargins"), series.Pointer.InflateMargins, e.InflateMargins);
    p.Add(name + QStringLiteral(".Marks.Visible"), series.Marks.Visible, false);
    p.Add(name + QStringLiteral(".XValues.Name"), series.XValues.Name, QStringLiteral("X"));
    p.Add(name + QStringLiteral(".XValues.Order"), int(series.XValues.Order), int(loAscending));
    p.Add(name + QStringLiteral(".XValues.Multiplier"), series.XValues.Multiplier, 1.0);
    p.Add(name + QStringLiteral(".YValues.Name"), series.YValues.Name, QStringLiteral("Y"));
    p.Add(name + QStringLiteral(".YValues.Order"), int(series.YValues.Order), int(loNone));
    p.Add(name + QStringLiteral(".YValues.Multiplier"), series.YValues.Multiplier, 1.0);
}

void AddPanel(Properties& p, const TChart& chart)
{
    // Both charts share these settings: fill the window, a white panel and wall, a clear wall
    // brush, zoom, and panning both ways.
    p.Add(QStringLiteral("Align"), int(chart.Align), int(alClient));
    p.AddColour(QStringLiteral("Color"), chart.Color, Rgb(255, 255, 255));
    p.AddColour(QStringLiteral("BackWall.Brush.Color"), chart.BackWall.Brush.Color, Rgb(255, 255, 255));
    p.Add(QStringLiteral("BackWall.Brush.Style"), int(chart.BackWall.Brush.Style), int(bsClear));
    p.Add(QStringLiteral("AllowZoom"), chart.AllowZoom, true);
    p.Add(QStringLiteral("AllowPanning"), int(chart.AllowPanning), int(pmBoth));
}

}  // namespace

void ChartWindowsTest::characteristicsChartIsSetUpAsItsLayout()
{
    ProgramRun run;
    const TChart& chart = *Form2->Chart1;
    Properties p;
    AddPanel(p, chart);
    // This chart has no bevel and no margins, unlike the curve chart, which keeps its default
    // margins.
    p.Add(QStringLiteral("BevelWidth"), chart.BevelWidth, 0);
    p.Add(QStringLiteral("MarginLeft"), chart.MarginLeft, 0);
    p.Add(QStringLiteral("MarginTop"), chart.MarginTop, 0);
    p.Add(QStringLiteral("MarginRight"), chart.MarginRight, 0);
    p.Add(QStringLiteral("MarginBottom"), chart.MarginBottom, 0);
    p.Add(QStringLiteral("ClipPoints"), chart.ClipPoints, false);
    p.Add(QStringLiteral("TopAxis.Visible"), chart.TopAxis->Visible, false);
    p.Add(QStringLiteral("TopAxis.Axis.Visible"), chart.TopAxis->Axis.Visible, false);
    p.Add(QStringLiteral("RightAxis.Visible"), chart.RightAxis->Visible, false);
    // Both axis lines white on white; light grey solid grids.
    AddAxis(p, QStringLiteral("BottomAxis"), *chart.BottomAxis,
            {Rgb(255, 255, 255), psDashDot, 2, true, true, Rgb(218, 218, 218), psSolid, false, 0.1, 20, talValue, 6, 3,
             4, false, true});
    AddAxis(p, QStringLiteral("LeftAxis"), *chart.LeftAxis,
            {Rgb(255, 255, 255), psSolid, 1, true, true, Rgb(216, 216, 216), psSolid, false, 0.0, 10, talAuto, 6, 3, 4,
             true, true});

    QCOMPARE(chart.SeriesCount(), 6);
    // Entries follow Series1 to Series6. Only the fifth has a title, and the last two draw no
    // markers.
    const std::array<SeriesExpected, 6> series{{
        {QString(), Rgb(0, 128, 0), true, psCross, 4, false},
        {QString(), Rgb(0, 128, 64), true, psCross, 4, true},
        {QString(), Rgb(0, 128, 64), true, psCross, 4, true},
        {QString(), Rgb(0, 0, 128), true, psCross, 4, true},
        {QStringLiteral("Abces"), Rgb(64, 0, 64), false, psDiagCross, 4, true},
        {QString(), Rgb(64, 0, 64), false, psTriangle, 4, true},
    }};
    for (int i = 0; i < 6; ++i)
        AddSeries(p, QStringLiteral("Series%1").arg(i + 1), *chart.Series(i), series[std::size_t(i)]);
    // The window's names for them are the chart's series in drawing order.
    for (const magcirc::CharacteristicsSeries which : magcirc::kAllCharacteristicsSeries)
        QCOMPARE(Form2->Series(which), chart.Series(int(magcirc::ChartIndex(which))));

    const QString mismatches = p.Mismatches();
    // The leading newline starts the list of mismatches on its own line in the failure message.
    QVERIFY2(mismatches.isEmpty(), qPrintable(QLatin1Char('\n') + mismatches));
}

void ChartWindowsTest::curveChartIsSetUpAsItsLayout()
{
    ProgramRun run;
    const TChart& chart = *Form4->Chart1;
    Properties p;
    AddPanel(p, chart);
    p.Add(QStringLiteral("BevelOuter"), int(chart.BevelOuter), int(bvNone));
    p.Add(QStringLiteral("BorderWidth"), chart.BorderWidth, 1);
    // What the layout leaves alone keeps the chart's defaults.
    p.Add(QStringLiteral("MarginLeft"), chart.MarginLeft, 3);
    p.Add(QStringLiteral("MarginTop"), chart.MarginTop, 4);
    p.Add(QStringLiteral("MarginRight"), chart.MarginRight, 3);
    p.Add(QStringLiteral("MarginBottom"), chart.MarginBottom, 4);
    p.Add(QStringLiteral("ClipPoints"), chart.ClipPoints, true);
    // The bottom and left axes differ only in increment, 1.0 against 0.01, and in
    // TickOnLabelsOnly.
    AddAxis(p, QStringLiteral("BottomAxis"), *chart.BottomAxis,
            {Rgb(0, 0, 0), psSolid, 2, true, true, Rgb(192, 192, 192), psSolid, true, 1.0, 10, talAuto, 4, 2, 3, true,
             true});
    AddAxis(p, QStringLiteral("LeftAxis"), *chart.LeftAxis,
            {Rgb(0, 0, 0), psSolid, 2, true, true, Rgb(192, 192, 192), psSolid, true, 0.01, 10, talAuto, 4, 2, 3, true,
             false});

    QCOMPARE(chart.SeriesCount(), 1);
    // The single series uses black markers, 3 pixels each way, with margins inflated.
    AddSeries(p, QStringLiteral("Series1"), *chart.Series(0), {QString(), Rgb(0, 0, 0), true, psCross, 3, true});
    QCOMPARE(Form4->Series1, chart.Series(0));

    const QString mismatches = p.Mismatches();
    QVERIFY2(mismatches.isEmpty(), qPrintable(QLatin1Char('\n') + mismatches));
}

// The markers at the curve's extreme points, the origin at the lower left
// and the last point at the upper right, lie wholly inside the plot, clear
// of the axis lines drawn along its edges, at the window's size and smaller.
void ChartWindowsTest::curveChartShowsEveryMarkerWhole()
{
    ProgramRun run;
    Form4->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form4));
    // The checks run at the window's own size and again at a smaller one.
    for (const QSize size : {QSize(688, 453), QSize(400, 250)}) {
        Form4->resize(size);
        // The resize reaches the chart through the event loop, so its size is polled until it
        // matches.
        QTRY_COMPARE(Form4->Chart1->size(), size);
        const TChart& chart = *Form4->Chart1;
        const TChartLayout layout = chart.Layout();
        const TLineSeries& curve = *Form4->Series1;
        QCOMPARE(curve.Count(), 11);
        // A stroke of the cross reaches half its pen past the marker's size.
        const double h = curve.Pointer.HorizSize + curve.Pointer.Pen.Width / 2.0;
        const double v = curve.Pointer.VertSize + curve.Pointer.Pen.Width / 2.0;
        const QRectF clear =
            layout.Plot.adjusted(chart.LeftAxis->Axis.Width / 2.0, chart.TopAxis->Axis.Width / 2.0,
                                 -chart.RightAxis->Axis.Width / 2.0, -chart.BottomAxis->Axis.Width / 2.0);
        for (int i = 0; i < curve.Count(); ++i) {
            // Points are mapped to pixels through the same layout the chart draws with.
            const QPointF at(layout.Bottom().Map.ToPixel(curve.XValues[i]),
                             layout.Left().Map.ToPixel(curve.YValues[i]));
            const QRectF marker(at.x() - h, at.y() - v, 2 * h, 2 * v);
            // contains needs the whole marker rectangle inside, so a marker that touches an axis
            // line fails.
            QVERIFY2(clear.contains(marker),
                     qPrintable(QStringLiteral("point %1 at %2 x %3, plot clear of lines %4 %5 %6 %7")
                                    .arg(i)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(clear.left())
                                    .arg(clear.top())
                                    .arg(clear.right())
                                    .arg(clear.bottom())));
        }
    }
}

QTEST_MAIN(ChartWindowsTest)
#include "chart_windows_test.moc"
