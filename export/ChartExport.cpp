// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <array>

#include "chart/ChartModel.h"
#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

// setResolution and setPageLayout must come before `paint` starts a QPainter on the writer. The
// PDF is written into `bytes` when that painter ends, so `paint` has to finish its painting before
// it returns.
QByteArray PdfDocument(const QString& title, int dpi, const QPageLayout& layout,
                       const std::function<void(QPdfWriter&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("magcirc"));
    writer.setResolution(dpi);
    writer.setPageLayout(layout);
    paint(writer);
    return bytes;
}

namespace {

// Ties each picture format to its save-dialog filter text and its file extension.
struct FormatInfo {
    PictureFormat Format;
    const char* Filter;
    const char* Extension;
};

// The entries are in PictureFormat's order, and the dialog lists them that way. Png and Png2x
// share the extension "png" and differ only by filter.
const std::array<FormatInfo, 4> kFormats{{
    {PictureFormat::Png, "Рисунок PNG (*.png)", "png"},
    {PictureFormat::Png2x, "Рисунок PNG, вдвое больше точек (*.png)", "png"},
    {PictureFormat::Svg, "Векторный рисунок SVG (*.svg)", "svg"},
    {PictureFormat::Pdf, "Документ PDF (*.pdf)", "pdf"},
}};

QByteArray PngBytes(const QImage& image, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setText(QStringLiteral("Title"), title);
    // A failed write is reported as an Error carrying Qt's message, rather than returning partial
    // bytes.
    if (!writer.write(image))
        throw Error("PNG: " + writer.errorString().toStdString());
    return bytes;
}

QByteArray SvgBytes(const PaintedChart& chart, QSize size, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setTitle(title);
    // The resolution, size and viewBox are all set before painting and in the same screen-pixel
    // units. As a result, one chart pixel is one SVG user unit.
    generator.setResolution(kVectorDpi);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    PaintChartOn(generator, chart, size);
    return bytes;
}

QByteArray PdfBytes(const PaintedChart& chart, QSize size, const QString& title)
{
    // The page size in points is pixels × 72/kVectorDpi. A 688 × 453 chart becomes a 516 × 339.75
    // pt page with no margins, so the page is exactly the chart.
    const QSizeF points = QSizeF(size) * 72.0 / kVectorDpi;
    const QPageLayout page(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    return PdfDocument(title, kVectorDpi, page, [&](QPdfWriter& writer) { PaintChartOn(writer, chart, size); });
}

// Finds a format's entry; a value not in the table falls back to the first entry (PNG).
const FormatInfo& Info(PictureFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.Format == format)
            return info;
    return kFormats.front();
}

}  // namespace

void PaintChartOn(QPaintDevice& device, const PaintedChart& chart, QSize size)
{
    QPainter painter(&device);
    RenderChart(painter, chart, QRect(QPoint(0, 0), size));
}

QImage ChartImage(const PaintedChart& chart, QSize size, qreal scale)
{
    // The pixel size is the logical size times the scale, rounded. At scale 2, 688 × 453 becomes
    // 1376 × 906 pixels, while painting still uses 688 × 453 logical units.
    QImage image(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // RGB32 has no alpha and its pixels start undefined, so the image is filled white before the
    // chart is painted.
    image.fill(Qt::white);
    PaintChartOn(image, chart, size);
    return image;
}

QByteArray ChartPicture(const PaintedChart& chart, QSize size, PictureFormat format, const QString& title)
{
    switch (format) {
    case PictureFormat::Png:
        return PngBytes(ChartImage(chart, size, 1.0), title);
    case PictureFormat::Png2x:
        return PngBytes(ChartImage(chart, size, 2.0), title);
    case PictureFormat::Svg:
        return SvgBytes(chart, size, title);
    case PictureFormat::Pdf:
        return PdfBytes(chart, size, title);
    }
    // Reached only by a value outside the enumeration, which yields empty bytes.
    return {};
}

QString CharacteristicsChartTitle()
{
    return QStringLiteral("Вебер-амперные характеристики ветвей");
}

QString CurveChartTitle()
{
    return QStringLiteral("Кривая намагничивания стали");
}

QString PictureDialogFilter()
{
    QStringList filters;
    for (const FormatInfo& info : kFormats)
        filters << QString::fromUtf8(info.Filter);
    // The filters are joined with ";;" as Qt's file dialogs expect.
    return filters.join(QStringLiteral(";;"));
}

PictureTarget ChoosePictureTarget(const QString& chosenName, const QString& chosenFilter)
{
    // A filter text that matches no entry leaves PNG as the choice.
    PictureFormat filtered = PictureFormat::Png;
    for (const FormatInfo& info : kFormats)
        if (chosenFilter == QString::fromUtf8(info.Filter))
            filtered = info.Format;
    // The suffix is compared in lower case, so "CHART.SVG" is treated as SVG.
    const QString suffix = QFileInfo(chosenName).suffix().toLower();
    for (const FormatInfo& info : kFormats) {
        if (suffix != QLatin1String(info.Extension))
            continue;
        // The entries are compared by extension, so PNG and PNG 2× count as the same type. For
        // example, "a.png" with the PNG 2× filter stays PNG 2×, "a.svg" with that filter becomes
        // SVG, and "a" with the PDF filter becomes "a.pdf" as PDF.
        const bool keepScale = Info(filtered).Extension == std::string_view(info.Extension);
        return {chosenName, keepScale ? filtered : info.Format};
    }
    return {chosenName + QLatin1Char('.') + QLatin1String(Info(filtered).Extension), filtered};
}

QByteArray PointsCsv(const QString& xHeader, const QString& yHeader, const std::vector<CsvSeries>& series)
{
    std::vector<CsvPointRows> rows;
    for (const CsvSeries& entry : series) {
        // Each series becomes one titled group of (x, y) pairs, read by index from its X and Y
        // values.
        CsvPointRows& row = rows.emplace_back(CsvPointRows{entry.Title, {}});
        for (int i = 0; i < entry.Series->Count(); ++i)
            row.Points.emplace_back(entry.Series->XValues[i], entry.Series->YValues[i]);
    }
    return PointsCsv({QStringLiteral("Ряд"), xHeader, yHeader}, rows);
}

QString CsvDialogFilter()
{
    return QStringLiteral("Точки графика, CSV (*.csv)");
}

QString WithDefaultExtension(const QString& chosenName, const QString& extension)
{
    // For example, "points" becomes "points.csv", while "points.txt" keeps its own extension.
    return QFileInfo(chosenName).suffix().isEmpty() ? chosenName + QLatin1Char('.') + extension : chosenName;
}

QString CsvSaveFileName(const QString& chosenName)
{
    return WithDefaultExtension(chosenName, QStringLiteral("csv"));
}

}  // namespace magcirc
