// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReportPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "core/number_text.h"
#include "export/ChartExport.h"

namespace magcirc {

namespace {

// At most this many curve points per row of the curve table.
constexpr int kCurvePointsPerRow = 8;

QString DirectionText(FluxDirection direction)
{
    // Any direction other than Down is written as "вверх".
    return direction == FluxDirection::Down ? QStringLiteral("вниз") : QStringLiteral("вверх");
}

}  // namespace

QByteArray A4Pdf(const QString& title, const std::function<void(QPainter&, QPdfWriter&)>& paint)
{
    // The page has zero margins, so page coordinates start at the paper's edge and kMargin does
    // the margining. The painter lives only inside the lambda, and ending it completes the PDF
    // before PdfDocument returns its bytes.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return PdfDocument(title, kDpi, a4, [&](QPdfWriter& writer) {
        QPainter painter(&writer);
        paint(painter, writer);
    });
}

QString PageNumber(double value)
{
    return QString::fromStdString(FormatGeneral(value, kReportSeparator));
}

// The title (left, bold) and the note (right) share one 28-high box, with a rule 32 below the top.
// The caller advances by the fixed 42 returned.
qreal PaintPageTitle(QPainter& painter, qreal y, const QString& title, const QString& note)
{
    painter.setPen(Qt::black);
    painter.setFont(ReportFont(20, true));
    painter.drawText(QRectF(kMargin, y, kContentWidth, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(ReportFont(11));
    painter.drawText(QRectF(kMargin, y, kContentWidth, 28), Qt::AlignRight | Qt::AlignVCenter, note);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(kMargin, y + 32), QPointF(kMargin + kContentWidth, y + 32));
    return 42;
}

QFont ReportFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The columns come from `widths`, not from the rows: cells past a row's end are drawn blank, and
// entries past the widths are not drawn. Header cells are shaded grey and bold. Text is inset 4
// units, with the first column left-aligned and the rest right-aligned. The height returned is
// rows × kRowHeight.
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

// A bold 13 px line in a 20-high box; the caller advances by the fixed 24 returned.
qreal PaintHeading(QPainter& painter, qreal x, qreal y, const QString& text)
{
    painter.setFont(ReportFont(13, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y, kContentWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    return 24;
}

// A header row and then one row per branch. Direction comes before K here, unlike the worked
// solution's table.
std::vector<QStringList> InputRows(const CircuitValue& circuit)
{
    const CircuitParameters& p = circuit.Parameters;
    std::vector<QStringList> rows{{QStringLiteral("Ветвь"), QStringLiteral("δL, мм"), QStringLiteral("L, м"),
                                   QStringLiteral("S, см²"), QStringLiteral("F, А"), QStringLiteral("Поток"),
                                   QStringLiteral("K")}};
    for (int k = 0; k < kBranchCount; ++k) {
        rows.push_back({QString::number(k + 1), PageNumber(p.GapLength[k]), PageNumber(p.SteelLength[k]),
                        PageNumber(p.CrossSection[k]), PageNumber(p.Mmf[k]), DirectionText(circuit.Direction[k]),
                        PageNumber(p.Weight[k])});
    }
    return rows;
}

qreal PaintCurveTable(QPainter& painter, QPointF topLeft, qreal width, const MagnetizationCurve& curve)
{
    // The points shown are entries n through 2n of the curve arrays (n + 1 points), read at index
    // n + k.
    const int n = curve.CurvePointCount;
    qreal y = topLeft.y();
    // The points are split into rows of at most eight. For example, n = 10 gives points 0–7 and
    // then 8–10.
    for (int first = 0; first <= n; first += kCurvePointsPerRow) {
        const int last = std::min(n, first + kCurvePointsPerRow - 1);
        QStringList h{QStringLiteral("H, А/м")};
        QStringList b{QStringLiteral("B, Тл")};
        for (int k = first; k <= last; ++k) {
            h << PageNumber(curve.CurveH[std::size_t(n + k)]);
            b << PageNumber(curve.CurveB[std::size_t(n + k)]);
        }
        const qreal headerWidth = 58;
        std::vector<qreal> widths{headerWidth};
        // After the 58-wide header column, each point column gets an equal share of the rest, for
        // example (400 − 58)/8 = 42.75. A short last row is trimmed to its own point count, so its
        // cells keep the same width.
        widths.resize(std::size_t(kCurvePointsPerRow + 1), (width - headerWidth) / kCurvePointsPerRow);
        widths.resize(std::size_t(last - first + 2));
        // Each row is headed by its quantity in the first column.
        y += PaintTable(painter, QPointF(topLeft.x(), y), {h, b}, widths, false, true) + 6;
    }
    return y - topLeft.y();
}

}  // namespace magcirc
