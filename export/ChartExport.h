// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart leaves the program: as a PNG picture at one or two pixels per
// screen pixel, as vector graphics (SVG, a one-page PDF), and as its points
// in CSV. Every picture is painted for its target by the chart's own
// painting, with the chart's current scales and marks, never grabbed from
// the screen; none needs a window on screen.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "io/csv.h"

class QPaintDevice;
struct PaintedChart;
class TLineSeries;
class QPageLayout;
class QPdfWriter;

namespace magcirc {

enum class PictureFormat { Png, Png2x, Svg, Pdf };

// A PDF document made by the program: titled, its pages laid out as given
// at `dpi` units per inch, their content from `paint`.
QByteArray PdfDocument(const QString& title, int dpi, const QPageLayout& layout,
                       const std::function<void(QPdfWriter&)>& paint);

// The size the command line and the report paint the characteristics
// chart at: its window's chart at the size the window opens with.
inline constexpr QSize kDefaultChartSize{688, 453};

// Vector targets (SVG, PDF, a printer) are laid out and painted at the
// screen's logical resolution, so the chart's one-pixel pens, pixel tick
// lengths and point-sized labels keep their proportions at any page size.
inline constexpr int kVectorDpi = 96;

// The chart laid out for `size` and painted at the device's top left: what
// every picture and the printed page are made of. A vector device must be
// set to kVectorDpi before.
void PaintChartOn(QPaintDevice& device, const PaintedChart& chart, QSize size);

// The chart painted into an image of size × scale pixels whose device pixel
// ratio is the scale, so text and lines keep their size and get sharper.
QImage ChartImage(const PaintedChart& chart, QSize size, qreal scale = 1.0);

// The file's bytes for the chart at `size` (screen pixels). The title is
// the document's own (a PDF's and an SVG's title, a PNG's Title text), which
// viewers and file managers show in place of the file name.
QByteArray ChartPicture(const PaintedChart& chart, QSize size, PictureFormat format, const QString& title);

// The titles of the two charts' pictures.
QString CharacteristicsChartTitle();
QString CurveChartTitle();

// The save dialog's filters, one per format, in PictureFormat's order.
QString PictureDialogFilter();

// Where a picture goes and as what: a known extension (.png, .svg, .pdf)
// decides the type; a PNG name keeps the scale of a chosen PNG filter;
// without a known extension the chosen filter decides and its extension is
// added.
struct PictureTarget {
    QString Path;
    PictureFormat Format = PictureFormat::Png;
};
PictureTarget ChoosePictureTarget(const QString& chosenName, const QString& chosenFilter);

struct CsvSeries {
    QString Title;
    const TLineSeries* Series = nullptr;
};

// A header row "Ряд,<x>,<y>", then one row per point of every non-empty
// series: title, x, y; through the program's one CSV writer.
QByteArray PointsCsv(const QString& xHeader, const QString& yHeader, const std::vector<CsvSeries>& series);

QString CsvDialogFilter();
// The chosen name with ".<extension>" added when it has no extension of its own.
QString WithDefaultExtension(const QString& chosenName, const QString& extension);
// The chosen name with ".csv" added when it has no extension of its own.
QString CsvSaveFileName(const QString& chosenName);

}  // namespace magcirc
