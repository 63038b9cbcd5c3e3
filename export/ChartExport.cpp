// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <array>
#include <charconv>
#include <cmath>

#include "chart/ChartModel.h"
#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

// Vector targets are painted at the screen's logical resolution, so the
// chart's one-pixel pens and pixel tick lengths keep their proportions.
constexpr int kScreenDpi = 96;

struct FormatInfo {
    PictureFormat Format;
    const char* Filter;
    const char* Extension;
};

const std::array<FormatInfo, 4> kFormats{{
    {PictureFormat::Png, "Рисунок PNG (*.png)", "png"},
    {PictureFormat::Png2x, "Рисунок PNG, вдвое больше точек (*.png)", "png"},
    {PictureFormat::Svg, "Векторный рисунок SVG (*.svg)", "svg"},
    {PictureFormat::Pdf, "Документ PDF (*.pdf)", "pdf"},
}};

void Render(QPaintDevice& device, const PaintedChart& chart, QSize size)
{
    QPainter painter(&device);
    RenderChart(painter, chart, QRect(QPoint(0, 0), size));
}

QByteArray PngBytes(const QImage& image, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setText(QStringLiteral("Title"), title);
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
    generator.setResolution(kScreenDpi);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    Render(generator, chart, size);
    return bytes;
}

QByteArray PdfBytes(const PaintedChart& chart, QSize size, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("magcirc"));
    writer.setResolution(kScreenDpi);
    const QSizeF points = QSizeF(size) * 72.0 / kScreenDpi;
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    Render(writer, chart, size);
    return bytes;
}

const FormatInfo& Info(PictureFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.Format == format)
            return info;
    return kFormats.front();
}

}  // namespace

QImage ChartImage(const PaintedChart& chart, QSize size, qreal scale)
{
    QImage image(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    Render(image, chart, size);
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
    return filters.join(QStringLiteral(";;"));
}

PictureTarget ChoosePictureTarget(const QString& chosenName, const QString& chosenFilter)
{
    PictureFormat filtered = PictureFormat::Png;
    for (const FormatInfo& info : kFormats)
        if (chosenFilter == QString::fromUtf8(info.Filter))
            filtered = info.Format;
    const QString suffix = QFileInfo(chosenName).suffix().toLower();
    for (const FormatInfo& info : kFormats) {
        if (suffix != QLatin1String(info.Extension))
            continue;
        const bool keepScale = Info(filtered).Extension == std::string_view(info.Extension);
        return {chosenName, keepScale ? filtered : info.Format};
    }
    return {chosenName + QLatin1Char('.') + QLatin1String(Info(filtered).Extension), filtered};
}

QByteArray CsvNumber(double value)
{
    const std::string general = FormatGeneral(value, '.');
    if (!std::isfinite(value))
        return QByteArray::fromStdString(general);
    try {
        // Bit for bit: a negative zero must not come back as a positive one.
        const double back = ParseFloat(general, '.');
        if (back == value && std::signbit(back) == std::signbit(value))
            return QByteArray::fromStdString(general);
    } catch (const Error&) {
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QByteArray(buffer.data(), result.ptr - buffer.data());
}

QByteArray CsvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QByteArray PointsCsv(const QString& xHeader, const QString& yHeader, const std::vector<CsvSeries>& series)
{
    QByteArray csv = CsvField(QStringLiteral("Ряд")) + ',' + CsvField(xHeader) + ',' + CsvField(yHeader) + "\r\n";
    for (const CsvSeries& entry : series) {
        const QByteArray title = CsvField(entry.Title);
        for (int i = 0; i < entry.Series->Count(); ++i)
            csv +=
                title + ',' + CsvNumber(entry.Series->XValues[i]) + ',' + CsvNumber(entry.Series->YValues[i]) + "\r\n";
    }
    return csv;
}

QString CsvDialogFilter()
{
    return QStringLiteral("Точки графика, CSV (*.csv)");
}

QString WithDefaultExtension(const QString& chosenName, const QString& extension)
{
    return QFileInfo(chosenName).suffix().isEmpty() ? chosenName + QLatin1Char('.') + extension : chosenName;
}

QString CsvSaveFileName(const QString& chosenName)
{
    return WithDefaultExtension(chosenName, QStringLiteral("csv"));
}

}  // namespace magcirc
