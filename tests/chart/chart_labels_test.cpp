// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's axis labels with the real font: texts in the user's
// separators, steps and spacing at the windows' sizes and fonts.
#include "chart_samples.h"
#include "chart_test_support.h"

#include "chart/TChart.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QtTest>

using namespace chart_test;

namespace {

// "comma" in MAGCIRC_TEST_DECIMAL expects ","; any other value, or none, expects ".".
QString ExpectedDecimal()
{
    return qEnvironmentVariable("MAGCIRC_TEST_DECIMAL") == QStringLiteral("comma") ? QStringLiteral(",")
                                                                                   : QStringLiteral(".");
}

}  // namespace

class ChartLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void labelsUseTheLocaleSeparators();
    void labelsKeepTheirStepAndSpacing_data();
    void labelsKeepTheirStepAndSpacing();
};

// First checks that the run really has the expected system separator. Then the left axis must
// carry "0", the decimal point and "5", and the bottom axis must carry one thousand written with
// the system's group separator.
void ChartLabelsTest::labelsUseTheLocaleSeparators()
{
    // The test runs once under each separator; the chart must follow it.
    QCOMPARE(QLocale::system().decimalPoint(), ExpectedDecimal());
    auto chart = CurveChart();
    const TChartLayout layout = chart->Layout();

    QStringList left;
    for (const TAxisLabel& l : layout.Left().Labels.Labels)
        left << l.Text;
    // On failure the message lists every left label.
    QVERIFY2(left.contains(QStringLiteral("0") + ExpectedDecimal() + QStringLiteral("5")), qPrintable(left.join(' ')));

    const QString thousand = QStringLiteral("1") + QLocale::system().groupSeparator() + QStringLiteral("000");
    bool found = false;
    for (const TAxisLabel& l : layout.Bottom().Labels.Labels)
        found = found || l.Text == thousand;
    QVERIFY(found);
}

// Seven rows: both chart kinds at the window size, with and without the window font, both kinds
// small, and only the characteristics large.
void ChartLabelsTest::labelsKeepTheirStepAndSpacing_data()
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

// For the bottom and the left axis: at least two labels, a step no smaller than the axis
// increment, every shown label inside the chart's width, and consecutive shown labels spaced at
// least LabelsSeparation percent apart.
void ChartLabelsTest::labelsKeepTheirStepAndSpacing()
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

    // Paired by index: 0 is the bottom axis, 1 the left.
    const TChartAxis* axes[2] = {chart.BottomAxis, chart.LeftAxis};
    const TAxisLayout* laid[2] = {&layout.Bottom(), &layout.Left()};
    for (int a = 0; a < 2; ++a) {
        const TAxisLabels& labels = laid[a]->Labels;
        QVERIFY(labels.Labels.size() >= 2);
        QVERIFY(labels.Step >= axes[a]->Increment);
        // LabelsSeparation is a percentage, so 50 asks for a gap of half a label.
        const double separation = axes[a]->LabelsSeparation / 100.0;
        QRectF previous;
        for (const TAxisLabel& l : labels.Labels) {
            if (!l.Shown)
                continue;
            const double w = metrics.horizontalAdvance(l.Text);
            const double h = metrics.height();
            // Centres the label on its pixel along the axis. The other coordinate is 0, because
            // only the spread along the axis and the left and right bounds are checked.
            const QRectF box =
                axes[a]->Horizontal ? QRectF(l.Pixel - w / 2, 0, w, h) : QRectF(0, l.Pixel - h / 2, w, h);
            // A top of -h still passes, so a vertical label centred up to half a line above the
            // chart is accepted.
            QVERIFY2(box.left() >= 0 && box.right() <= size.width() && box.top() >= -h, qPrintable(l.Text));
            if (!previous.isNull()) {
                // The vertical gap is measured upwards, so left labels must come from bottom to
                // top, each pixel smaller than the one before.
                const double gap = axes[a]->Horizontal ? box.left() - previous.right() : previous.top() - box.bottom();
                // Horizontal labels need the wider of the two widths times the separation;
                // vertical ones need the line height.
                const double needed = separation * (axes[a]->Horizontal ? std::max(w, previous.width()) : h);
                QVERIFY2(gap >= needed - 1e-6, qPrintable(l.Text));
            }
            previous = box;
        }
    }
}

// Q_OBJECT is in this source file, so its moc output is included below.
QTEST_MAIN(ChartLabelsTest)
#include "chart_labels_test.moc"
