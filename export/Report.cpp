// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

#include "chart/ChartModel.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/operating_point_text.h"
#include "core/worked_solution.h"
#include "export/ChartExport.h"
#include "export/ReportPage.h"
#include "pictures/schematic_catalogue.h"
#include "pictures/schematic_rule.h"

namespace magcirc {

namespace {

// One block of the page's point listing: a heading above an optional table.
struct PointSection {
    QString Heading;
    std::vector<QStringList> Rows;  // with a header row; empty: the heading alone
};

// The summary lines are the results box's; below them each point in full
// precision, for a reader who checks the numbers.
std::vector<PointSection> OperatingPointSections(const OperatingPointSolution& solution)
{
    std::vector<PointSection> sections;
    const std::size_t count = solution.Points.size();
    for (std::size_t r = 0; r < count; ++r) {
        const OperatingPoint& point = solution.Points[r];
        PointSection section;
        // The point number is added only when there are several points; the heading always ends
        // with Um.
        section.Heading = QStringLiteral("Все цифры");
        if (count > 1)
            section.Heading += QStringLiteral(", точка %1 из %2").arg(r + 1).arg(count);
        section.Heading += QStringLiteral(": Um = ") + PageNumber(point.Um) + QStringLiteral(" А");
        section.Rows.push_back({QStringLiteral("Ветвь"), QStringLiteral("Φ, Тл·см²"), QStringLiteral("Φ, Вб"),
                                QStringLiteral("B, Тл"), QStringLiteral("H, А/м")});
        for (int k = 0; k < kBranchCount; ++k) {
            const BranchState& state = point.Branch[std::size_t(k)];
            section.Rows.push_back({QString::number(k + 1), PageNumber(state.Flux), PageNumber(state.FluxWb),
                                    PageNumber(state.B), PageNumber(state.H)});
        }
        sections.push_back(section);
    }
    return sections;
}

// The worked solution's lines, with the page's comma.
QStringList SolutionLines(const CompletedBuild& build)
{
    QStringList lines;
    // The lines come back as UTF-8 and are converted as such, using the report's decimal
    // separator.
    for (const std::string& line : WorkedSolutionLines(build, kReportSeparator))
        lines << QString::fromStdString(line);
    return lines;
}

// In a fixed pitch, which keeps the solution's tables in columns; as large
// as lets the longest line fit the page, up to the summary's size.
void PaintSolutionPage(QPainter& painter, const QStringList& lines)
{
    // The font starts at 11 px and shrinks in proportion to the widest line. For example, a widest
    // line of 1.5× the content width gives int(11/1.5) = 7 px. It never goes below 6 px, so at
    // that floor a longer line is left as it is.
    constexpr int kLargestPixels = 11;
    constexpr int kSmallestPixels = 6;
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setPixelSize(kLargestPixels);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, QFontMetricsF(fixed).horizontalAdvance(line));
    if (widest > kContentWidth)
        fixed.setPixelSize(std::max(kSmallestPixels, int(kLargestPixels * kContentWidth / widest)));
    painter.setPen(Qt::black);
    painter.setFont(fixed);
    const QFontMetricsF metrics(fixed);
    qreal y = kMargin;
    for (const QString& line : lines) {
        // Each line is placed by its baseline, the top of the line plus the ascent, and advances
        // by the font's line spacing from the top margin.
        painter.drawText(QPointF(kMargin, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

}  // namespace

void PaintSchematic(QPainter& painter, const QRectF& target, const CircuitValue& circuit)
{
    // The picture catalogue draws in the group box's coordinates. The painter maps that box onto
    // `target`, and save/restore keeps the transform from leaking to later painting.
    const QSizeF group = kSchematicGroupBox.size();
    painter.save();
    painter.translate(target.topLeft());
    // The two axes scale independently, so a target with another aspect ratio distorts the
    // schematic. The summary page keeps the box's ratio for this reason.
    painter.scale(target.width() / group.width(), target.height() / group.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The double-density images: the page is printed finer than a screen.
    PaintSchematicPictures(painter, SchematicEntriesOf(circuit), 2);
    painter.restore();
}

QStringList OperatingPointLines(const CompletedBuild& build)
{
    QStringList lines;
    for (const std::string& line : OperatingPointBoxLines(build.OperatingPoints(), kReportSeparator))
        lines << QString::fromStdString(line);
    return lines;
}

namespace {

// The first page: the inputs and the schematic, the curve, the chart and the
// operating point.
void PaintSummaryPage(QPainter& painter, const CompletedBuild& build, const QDate& date, const PaintedChart& chart,
                      const QString& steelName)
{
    // Each Paint* helper returns the height it used, and `y` is the running cursor down the page.
    const std::vector<QStringList> inputs = InputRows(build.Circuit());
    const std::vector<PointSection> sections = OperatingPointSections(build.OperatingPoints());
    const QStringList summary = OperatingPointLines(build);
    const qreal left = kMargin;
    qreal y = kMargin;

    y += PaintPageTitle(painter, y, QStringLiteral("Расчёт разветвлённой магнитной цепи"),
                        date.toString(QStringLiteral("dd.MM.yyyy")));

    // Inputs and curve on the left, the schematic on the right.
    const qreal schematicWidth = 300;
    // The left column is what remains after the 300-wide schematic and a 14-unit gap.
    const qreal leftWidth = kContentWidth - schematicWidth - 14;
    const qreal top = y;
    y += PaintHeading(painter, left, y, QStringLiteral("Исходные данные"));
    // The six fixed widths sum to 50 + 4·58 + 62 = 344, and the last column takes the rest of the
    // left column.
    y += PaintTable(painter, QPointF(left, y), inputs, {50, 58, 58, 58, 58, 62, leftWidth - 344}) + 14;
    y += PaintHeading(painter, left, y,
                      steelName.isEmpty() ? QStringLiteral("Кривая намагничивания стали")
                                          : QStringLiteral("Кривая намагничивания: ") + steelName);
    y += PaintCurveTable(painter, QPointF(left, y), leftWidth, build.Curve());
    // The height follows the group box's aspect ratio, so the schematic is not distorted.
    const qreal schematicHeight = schematicWidth * kSchematicGroupBox.height() / kSchematicGroupBox.width();
    const QRectF schematic(left + kContentWidth - schematicWidth, top, schematicWidth, schematicHeight);
    PaintSchematic(painter, schematic, build.Circuit());
    painter.setPen(QPen(Qt::black, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(schematic);
    // The next block starts below whichever column ended lower, the tables or the schematic.
    y = std::max(y, schematic.bottom()) + 14;

    y += PaintHeading(painter, left, y, CharacteristicsChartTitle());
    // The chart fills the content width at the 688 : 453 ratio of the default chart size, and is
    // painted in page units at the cursor.
    const QSize chartSize(int(kContentWidth),
                          qRound(kContentWidth * kDefaultChartSize.height() / kDefaultChartSize.width()));
    painter.save();
    painter.translate(left, y);
    RenderChart(painter, chart, QRect(QPoint(0, 0), chartSize));
    painter.restore();
    y += chartSize.height() + 14;

    y += PaintHeading(painter, left, y, QStringLiteral("Рабочая точка"));
    painter.setFont(ReportFont(12));
    for (const QString& line :
         summary.mid(!summary.isEmpty() && summary.first() == QStringLiteral("Рабочая точка") ? 1 : 0)) {
        painter.drawText(QRectF(left, y, kContentWidth, 17), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 17;
    }
    y += 8;
    for (const PointSection& section : sections) {
        painter.setFont(ReportFont(11, true));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, y, kContentWidth, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         section.Heading);
        y += 24;
        if (!section.Rows.empty())
            y += PaintTable(painter, QPointF(left, y), section.Rows, {64, 160, 160, 160, kContentWidth - 544}) + 10;
    }
}

}  // namespace

QByteArray ReportPdf(const CompletedBuild& build, const QDate& date, const PaintedChart& chart,
                     const QString& steelName)
{
    // The solution text is built before painting starts; page one holds the summary and page two
    // the solution.
    const QStringList solution = SolutionLines(build);
    return A4Pdf(QStringLiteral("Расчёт разветвлённой магнитной цепи"), [&](QPainter& painter, QPdfWriter& writer) {
        PaintSummaryPage(painter, build, date, chart, steelName);
        writer.newPage();
        PaintSolutionPage(painter, solution);
    });
}

QString ReportDialogFilter()
{
    return QStringLiteral("Отчёт PDF (*.pdf)");
}

QString ReportSaveFileName(const QString& chosenName)
{
    // For example, "report" becomes "report.pdf".
    return WithDefaultExtension(chosenName, QStringLiteral("pdf"));
}

}  // namespace magcirc
