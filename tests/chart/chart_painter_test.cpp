// SPDX-License-Identifier: GPL-3.0-or-later
// Painting apart from the widget: the free painting function gives the
// widget's own pixels, wherever the target rectangle lies and whatever its
// size, and paints nothing outside it.
#include "chart_samples.h"
#include "chart_test_support.h"

#include "chart/ChartPainter.h"
#include "chart/TChart.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace chart_test;

namespace {

std::unique_ptr<TChart> SampleChart(const QString& which)
{
    auto chart = which == QStringLiteral("curve") ? CurveChart() : CharacteristicsChart();
    if (which == QStringLiteral("characteristics with marks")) {
        chart->SetMarks({VerticalLineMark(50, clNavy), RingMark(50, 0.3, clNavy)});
        chart->SetNote({{QStringLiteral("Φ = 0,3"), QStringLiteral("Um = 50")}, ChartCorner::BottomLeft});
    }
    return chart;
}

const QColor Paper(1, 2, 3);  // never used by a chart

// The chart painted by RenderChart into an image of the given size filled
// with Paper, at the given place.
QImage Rendered(const TChart& chart, QSize imageSize, const QRect& target)
{
    QImage image(imageSize, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter painter(&image);
    RenderChart(painter, chart, target);
    painter.end();
    return image;
}

}  // namespace

class ChartPainterTest : public QObject {
    Q_OBJECT

private slots:
    void imageEqualsTheWidget_data();
    void imageEqualsTheWidget();
    void offsetTargetShiftsThePixels_data();
    void offsetTargetShiftsThePixels();
    void filledLinesMatchTheStroker_data();
    void filledLinesMatchTheStroker();
    void labelsMatchDrawText_data();
    void labelsMatchDrawText();
    void noteLinesMatchDrawText_data();
    void noteLinesMatchDrawText();
};

void ChartPainterTest::imageEqualsTheWidget_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QSize>("size");
    const QSize window(chart_samples::ChartWidth, chart_samples::ChartHeight);
    QTest::newRow("characteristics") << "characteristics" << window;
    QTest::newRow("characteristics with marks") << "characteristics with marks" << window;
    QTest::newRow("curve") << "curve" << window;
    QTest::newRow("curve, large") << "curve" << QSize(1300, 820);
    QTest::newRow("characteristics, small") << "characteristics" << QSize(260, 180);
}

void ChartPainterTest::imageEqualsTheWidget()
{
    QFETCH(QString, which);
    QFETCH(QSize, size);
    auto chart = SampleChart(which);
    // Rendered at its own size while the widget still has the window's: the
    // layout is the target's, not the widget's.
    const QImage image = Rendered(*chart, size, QRect(QPoint(0, 0), size));
    chart->resize(size);
    const QImage widget = Grab(*chart);
    QCOMPARE(image.size(), widget.size());
    QVERIFY(image == widget);
}

void ChartPainterTest::offsetTargetShiftsThePixels_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("characteristics") << "characteristics" << false;
    QTest::newRow("characteristics with marks") << "characteristics with marks" << false;
    QTest::newRow("curve") << "curve" << false;
    // The characteristics chart does not clip its series to the plot: zoomed
    // in, they run past the target's edges, and only the target keeps them in.
    QTest::newRow("characteristics, zoomed") << "characteristics" << true;
    QTest::newRow("curve, zoomed") << "curve" << true;
}

void ChartPainterTest::offsetTargetShiftsThePixels()
{
    QFETCH(QString, which);
    QFETCH(bool, zoomed);
    auto chart = SampleChart(which);
    if (zoomed) {
        Drag(*chart, Qt::LeftButton, PlotCentre(*chart) - QPoint(20, 20), PlotCentre(*chart) + QPoint(20, 20));
        QVERIFY(!chart->ZoomState().Restored());
    }
    const QRect atOrigin = chart->rect();
    const QRect offset = atOrigin.translated(37, 23);
    const QSize page = offset.size() + QSize(37 + 50, 23 + 40);

    const QImage reference = Rendered(*chart, atOrigin.size(), atOrigin);
    const QImage shifted = Rendered(*chart, page, offset);
    const QImage inside = shifted.copy(offset);
    if (!zoomed || chart->ClipPoints) {
        QVERIFY(inside == reference);
    } else {
        // A line the target's edge cuts is smoothed a shade differently
        // where the cut lies elsewhere on the device; nothing more.
        int worst = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                const QColor a = reference.pixelColor(x, y);
                const QColor b = inside.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
            }
        QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    }
    // Nothing outside the target.
    QImage outside = shifted;
    QPainter blank(&outside);
    blank.fillRect(offset, Paper);
    blank.end();
    QCOMPARE(CountNear(outside, Paper, QRect(), 0), page.width() * page.height());
}

void ChartPainterTest::filledLinesMatchTheStroker_data()
{
    offsetTargetShiftsThePixels_data();
    QTest::newRow("curve, small") << "curve" << false;
}

// Unscaled, the grid, the ticks and the crosses are filled as rectangles;
// scaled ever so slightly (far below a pixel over the whole chart) they go
// through the stroker. Both must give the same pixels, also on the
// fractional pixel positions of a zoomed or resized chart.
void ChartPainterTest::filledLinesMatchTheStroker()
{
    QFETCH(QString, which);
    QFETCH(bool, zoomed);
    auto chart = SampleChart(which);
    if (QByteArray(QTest::currentDataTag()).endsWith("small"))
        chart->resize(300, 211);
    if (zoomed) {
        Drag(*chart, Qt::LeftButton, PlotCentre(*chart) - QPoint(20, 17), PlotCentre(*chart) + QPoint(23, 20));
        QVERIFY(!chart->ZoomState().Restored());
    }
    const QRect target = chart->rect();
    const QImage filled = Rendered(*chart, target.size(), target);

    QImage stroked(target.size(), QImage::Format_RGB32);
    stroked.fill(Paper);
    QPainter painter(&stroked);
    painter.scale(1 + 1e-9, 1 + 1e-9);
    RenderChart(painter, *chart, target);
    painter.end();
    QVERIFY(filled == stroked);
}

void ChartPainterTest::labelsMatchDrawText_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("dpi");
    QTest::newRow("the chart's own font") << CharacteristicsChart()->Font << 96;
    QTest::newRow("DejaVu Sans 7") << QFont(QStringLiteral("DejaVu Sans"), 7) << 96;
    QTest::newRow("Liberation Sans 9") << QFont(QStringLiteral("Liberation Sans"), 9) << 96;
    QTest::newRow("Liberation Serif 12, bold") << QFont(QStringLiteral("Liberation Serif"), 12, QFont::Bold) << 96;
    QTest::newRow("Liberation Sans 9 at 300 dpi") << QFont(QStringLiteral("Liberation Sans"), 9) << 300;
}

// The labels are drawn from layouts kept between paints, with drawText's
// pixels: on fractional positions, in each alignment, and again from the
// kept layout.
void ChartPainterTest::labelsMatchDrawText()
{
    QFETCH(QFont, font);
    QFETCH(int, dpi);
    LabelTextCache cache;
    const QStringList texts{QStringLiteral("-150"),  QStringLiteral("0"),    QStringLiteral("1,5"),
                            QStringLiteral("12345"), QStringLiteral("1E-5"), QStringLiteral("Φ, Тл·см²"),
                            QStringLiteral(" 7 ")};
    const std::vector<Qt::Alignment> alignments{Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                                Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignBottom};
    QImage expected(240, 40, QImage::Format_RGB32);
    expected.setDotsPerMeterX(qRound(dpi / 0.0254));
    expected.setDotsPerMeterY(qRound(dpi / 0.0254));
    QImage drawn = expected;
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& text : texts)
            for (const Qt::Alignment alignment : alignments)
                for (const QPointF at :
                     {QPointF(10, 5), QPointF(33.3, 7.4), QPointF(57.5, 12.5), QPointF(100.75, 3.25)}) {
                    for (QImage* image : {&expected, &drawn}) {
                        image->fill(Paper);
                        QPainter painter(image);
                        painter.setFont(font);
                        // As high as a line, or a little less (drawText then clips).
                        const double height = QFontMetricsF(painter.font(), painter.device()).height() - pass;
                        const QRectF box(at, QSizeF(120, height));
                        if (image == &expected)
                            painter.drawText(box, int(alignment), text);
                        else
                            DrawLabelText(painter, box, alignment, text, cache);
                    }
                    QVERIFY2(drawn == expected, qPrintable(QStringLiteral("\"%1\" at %2, %3, alignment %4, pass %5")
                                                               .arg(text)
                                                               .arg(at.x())
                                                               .arg(at.y())
                                                               .arg(int(alignment))
                                                               .arg(pass)));
                }
}

void ChartPainterTest::noteLinesMatchDrawText_data()
{
    labelsMatchDrawText_data();
}

// The note is measured as QFontMetricsF measures its text and drawn with
// drawText's pixels, from the kept layouts of its lines: also with an empty
// line, and in a box too small for it (drawText then clips).
void ChartPainterTest::noteLinesMatchDrawText()
{
    QFETCH(QFont, font);
    QFETCH(int, dpi);
    LabelTextCache texts;
    const std::vector<QStringList> notes{{QStringLiteral("Φ = 0,3"), QStringLiteral("Um = 50")},
                                         {QStringLiteral("Um = 12,3456789 А"), QStringLiteral("Φ1 = 0,123 Тл·см²"),
                                          QStringLiteral("Φ2 = -0,5"), QStringLiteral("Φ3 = 1E-5 ")},
                                         {QStringLiteral("a"), QString(), QStringLiteral("b")},
                                         {QStringLiteral("one line")}};
    QImage expected(300, 150, QImage::Format_RGB32);
    expected.setDotsPerMeterX(qRound(dpi / 0.0254));
    expected.setDotsPerMeterY(qRound(dpi / 0.0254));
    QImage drawn = expected;
    for (const QStringList& note : notes) {
        const QString text = note.join(QLatin1Char('\n'));
        const QRectF measured =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
        QCOMPARE(TextLinesSize(note, font, texts), measured.size());
        for (const QPointF at : {QPointF(3, 4), QPointF(7.5, 9.25)})
            for (const double shrink : {0.0, 3.0}) {
                const QRectF box(at,
                                 QSizeF(std::ceil(measured.width()) - shrink, std::ceil(measured.height()) - shrink));
                for (QImage* image : {&expected, &drawn}) {
                    image->fill(Paper);
                    QPainter painter(image);
                    painter.setFont(font);
                    if (image == &expected)
                        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
                    else
                        DrawTextLines(painter, box, note, texts);
                }
                QVERIFY2(drawn == expected, qPrintable(text));
            }
    }
}

QTEST_MAIN(ChartPainterTest)
#include "chart_painter_test.moc"
