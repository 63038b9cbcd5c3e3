// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

#include "chart/TChart.h"
#include "core/default_circuit.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/operating_point_text.h"
#include "core/worked_solution.h"
#include "export/ChartExport.h"
#include "export/ReportPage.h"
#include "ui/pictures/schematic_catalogue.h"

namespace magcirc {

namespace {

// At most this many curve points per row of the curve table.
constexpr int kCurvePointsPerRow = 8;

QString Number(double value)
{
    return QString::fromStdString(FormatGeneral(value, kReportSeparator));
}

double Value(const std::string& text, char separator)
{
    return ParseFloat(text, separator);
}

QString DirectionText(int index)
{
    return index == kDirectionDown ? QStringLiteral("вниз") : QStringLiteral("вверх");
}

}  // namespace

QFont ReportFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

qreal PaintTable(QPainter& painter, QPointF topLeft, const std::vector<QStringList>& rows,
                 const std::vector<qreal>& widths, bool headerRow, bool headerColumn)
{
    const QFont plain = ReportFont(11);
    const QFont bold = ReportFont(11, true);
    painter.setPen(QPen(Qt::black, 0.6));
    qreal y = topLeft.y();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        qreal x = topLeft.x();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, y, widths[c], kRowHeight);
            const bool header = (headerRow && r == 0) || (headerColumn && c == 0);
            painter.fillRect(cell, header ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
            painter.drawRect(cell);
            painter.setFont(header ? bold : plain);
            const QString text = c < std::size_t(rows[r].size()) ? rows[r][qsizetype(c)] : QString();
            painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                             text);
            x += widths[c];
        }
        y += kRowHeight;
    }
    return y - topLeft.y();
}

qreal PaintHeading(QPainter& painter, qreal x, qreal y, const QString& text)
{
    painter.setFont(ReportFont(13, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y, kContentWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    return 24;
}

std::vector<QStringList> InputRows(const ReportInput& input)
{
    const CircuitFieldTexts& f = input.Request.fields;
    const char s = input.DecimalSeparator;
    std::vector<QStringList> rows{{QStringLiteral("Ветвь"), QStringLiteral("δL, мм"), QStringLiteral("L, м"),
                                   QStringLiteral("S, см²"), QStringLiteral("F, А"), QStringLiteral("Поток"),
                                   QStringLiteral("K")}};
    for (int k = 0; k < kBranchCount; ++k) {
        rows.push_back({QString::number(k + 1), Number(Value(f.GapLength[k], s)), Number(Value(f.SteelLength[k], s)),
                        Number(Value(f.CrossSection[k], s)), Number(Value(f.Mmf[k], s)),
                        DirectionText(input.Request.directionIndex[k]), Number(Value(f.Weight[k], s))});
    }
    return rows;
}

// The table points of the curve (the origin and the n points above it).
qreal PaintCurveTable(QPainter& painter, QPointF topLeft, qreal width, const MagnetizationCurve& curve)
{
    const int n = curve.CurvePointCount;
    qreal y = topLeft.y();
    for (int first = 0; first <= n; first += kCurvePointsPerRow) {
        const int last = std::min(n, first + kCurvePointsPerRow - 1);
        QStringList h{QStringLiteral("H, А/м")};
        QStringList b{QStringLiteral("B, Тл")};
        for (int k = first; k <= last; ++k) {
            h << Number(curve.CurveH[std::size_t(n + k)]);
            b << Number(curve.CurveB[std::size_t(n + k)]);
        }
        const qreal headerWidth = 58;
        std::vector<qreal> widths{headerWidth};
        widths.resize(std::size_t(kCurvePointsPerRow + 1), (width - headerWidth) / kCurvePointsPerRow);
        widths.resize(std::size_t(last - first + 2));
        // Each row is headed by its quantity in the first column.
        y += PaintTable(painter, QPointF(topLeft.x(), y), {h, b}, widths, false, true) + 6;
    }
    return y - topLeft.y();
}

namespace {

struct PointSection {
    QString Heading;
    std::vector<QStringList> Rows;  // with a header row; empty: the heading alone
};

OperatingPointSolution Solve(const ReportInput& input)
{
    BranchCharacteristics branches;
    IgnoringBuildSink sink;
    return SolveOperatingPoint(BuildCircuit(input.Curve, branches, input.Request, input.DecimalSeparator, sink));
}

// The summary lines are the results box's; below them each point in full
// precision, for a reader who checks the numbers.
std::vector<PointSection> OperatingPointSections(const OperatingPointSolution& solution)
{
    std::vector<PointSection> sections;
    const std::size_t count = solution.Points.size();
    for (std::size_t r = 0; r < count; ++r) {
        const OperatingPoint& point = solution.Points[r];
        PointSection section;
        section.Heading = QStringLiteral("Все цифры");
        if (count > 1)
            section.Heading += QStringLiteral(", точка %1 из %2").arg(r + 1).arg(count);
        section.Heading += QStringLiteral(": Um = ") + Number(point.Um) + QStringLiteral(" А");
        section.Rows.push_back({QStringLiteral("Ветвь"), QStringLiteral("Ф, Тл·см²"), QStringLiteral("Ф, Вб"),
                                QStringLiteral("B, Тл"), QStringLiteral("H, А/м")});
        for (int k = 0; k < kBranchCount; ++k) {
            const BranchState& state = point.Branch[std::size_t(k)];
            section.Rows.push_back(
                {QString::number(k + 1), Number(state.Flux), Number(state.FluxWb), Number(state.B), Number(state.H)});
        }
        sections.push_back(section);
    }
    return sections;
}

bool PictureShown(const SchematicPicture& picture, const BuildRequest& request, char separator)
{
    if (picture.branch == 0)
        return true;
    const int k = picture.branch - 1;
    const double gap = Value(request.fields.GapLength[k], separator);
    const double mmf = Value(request.fields.Mmf[k], separator);
    switch (picture.image) {
    case SchematicImage::Core:
        return true;
    case SchematicImage::Coil1:
    case SchematicImage::Coil2:
    case SchematicImage::Coil3:
        return mmf != 0;
    case SchematicImage::PlainLeg:
        return gap == 0;
    case SchematicImage::GappedLeg:
        return gap != 0;
    case SchematicImage::FluxDown:
        return request.directionIndex[k] == kDirectionDown;
    case SchematicImage::FluxUp:
        return request.directionIndex[k] != kDirectionDown;
    case SchematicImage::CurrentRight:
    case SchematicImage::MmfUp:
        return mmf > 0;
    case SchematicImage::CurrentLeft:
    case SchematicImage::MmfDown:
        return mmf < 0;
    }
    return false;
}

// The lines of a text, without the last line's end.
QStringList ToQStringList(const std::string& text)
{
    QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

void PaintSchematic(QPainter& painter, const QRectF& target, const BuildRequest& request, char decimalSeparator)
{
    const QSizeF group = kSchematicGroupBox.size();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / group.width(), target.height() / group.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(QPointF(0, 0), group), Qt::white);
    for (const SchematicPicture& picture : kSchematicPictures) {
        if (!PictureShown(picture, request, decimalSeparator))
            continue;
        painter.save();
        painter.setClipRect(picture.box);
        // The double-density image: the page is printed finer than a screen.
        painter.drawImage(QRectF(picture.box.topLeft(), QSizeF(picture.naturalSize())),
                          SchematicImagePicture(picture.image, 2));
        painter.restore();
    }
    painter.restore();
}

QStringList OperatingPointLines(const ReportInput& input)
{
    QStringList lines;
    for (const std::string& line : OperatingPointBoxLines(Solve(input), kReportSeparator))
        lines << QString::fromStdString(line);
    return lines;
}

std::string WorkedSolutionFor(const ReportInput& input, char decimalSeparator)
{
    BranchCharacteristics branches;
    IgnoringBuildSink sink;
    const CompletedBuild build = BuildCircuit(input.Curve, branches, input.Request, input.DecimalSeparator, sink);
    return WorkedSolutionText(ParseCircuitParameters(input.Request.fields, input.DecimalSeparator), build,
                              SolveOperatingPoint(build), decimalSeparator);
}

QByteArray ReportPdf(const ReportInput& input, const TChart& chart)
{
    // Everything that can fail is computed before the page is begun.
    const QStringList solutionLines = ToQStringList(WorkedSolutionFor(input, kReportSeparator));
    const std::vector<QStringList> inputs = InputRows(input);
    const OperatingPointSolution solution = Solve(input);
    const std::vector<PointSection> sections = OperatingPointSections(solution);
    QStringList summary;
    for (const std::string& line : OperatingPointBoxLines(solution, kReportSeparator))
        summary << QString::fromStdString(line);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Расчёт разветвлённой магнитной цепи"));
    writer.setCreator(QStringLiteral("magcirc"));
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

    QPainter painter(&writer);
    const qreal left = kMargin;
    qreal y = kMargin;

    painter.setFont(ReportFont(20, true));
    painter.drawText(QRectF(left, y, kContentWidth, 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Расчёт разветвлённой магнитной цепи"));
    painter.setFont(ReportFont(11));
    painter.drawText(QRectF(left, y, kContentWidth, 28), Qt::AlignRight | Qt::AlignVCenter,
                     input.Date.toString(QStringLiteral("dd.MM.yyyy")));
    y += 32;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(left, y), QPointF(left + kContentWidth, y));
    y += 10;

    // Inputs and curve on the left, the schematic on the right.
    const qreal schematicWidth = 300;
    const qreal leftWidth = kContentWidth - schematicWidth - 14;
    const qreal top = y;
    y += PaintHeading(painter, left, y, QStringLiteral("Исходные данные"));
    y += PaintTable(painter, QPointF(left, y), inputs, {50, 58, 58, 58, 58, 62, leftWidth - 344}) + 14;
    y += PaintHeading(painter, left, y, QStringLiteral("Кривая намагничивания стали"));
    y += PaintCurveTable(painter, QPointF(left, y), leftWidth, input.Curve);
    const qreal schematicHeight = schematicWidth * kSchematicGroupBox.height() / kSchematicGroupBox.width();
    const QRectF schematic(left + kContentWidth - schematicWidth, top, schematicWidth, schematicHeight);
    PaintSchematic(painter, schematic, input.Request, input.DecimalSeparator);
    painter.setPen(QPen(Qt::black, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(schematic);
    y = std::max(y, schematic.bottom()) + 14;

    y += PaintHeading(painter, left, y, QStringLiteral("Вебер-амперные характеристики ветвей"));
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

    // The worked solution in a fixed pitch, which keeps its tables in columns.
    writer.newPage();
    painter.setPen(Qt::black);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    // As large as lets the longest line fit the page, up to the summary's size.
    constexpr int kLargestSolutionPixels = 11;
    fixed.setPixelSize(kLargestSolutionPixels);
    qreal widest = 0;
    for (const QString& line : solutionLines)
        widest = std::max(widest, QFontMetricsF(fixed).horizontalAdvance(line));
    if (widest > kContentWidth)
        fixed.setPixelSize(std::max(6, int(kLargestSolutionPixels * kContentWidth / widest)));
    painter.setFont(fixed);
    const qreal lineHeight = QFontMetricsF(fixed).lineSpacing();
    y = kMargin;
    for (const QString& line : solutionLines) {
        painter.drawText(QPointF(left, y + QFontMetricsF(fixed).ascent()), line);
        y += lineHeight;
    }
    painter.end();
    return bytes;
}

QString ReportDialogFilter()
{
    return QStringLiteral("Отчёт PDF (*.pdf)");
}

QString ReportSaveFileName(const QString& chosenName)
{
    return WithDefaultExtension(chosenName, QStringLiteral("pdf"));
}

}  // namespace magcirc
