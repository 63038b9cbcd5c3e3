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

#include <vector>

struct PaintedChart;
class TLineSeries;

namespace magcirc {

enum class PictureFormat { Png, Png2x, Svg, Pdf };

// The size the command line and the report paint the characteristics
// chart at: its window's chart at the size the window opens with.
inline constexpr QSize kDefaultChartSize{688, 453};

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

// A number as the CSV files write it: the program's general format with a
// point, or, where its 15 digits would not read back as the same double,
// the shortest text that does.
QByteArray CsvNumber(double value);

// One RFC 4180 field: quoted when it holds a comma, a quote or a line
// break, with its quotes doubled.
QByteArray CsvField(const QString& text);

struct CsvSeries {
    QString Title;
    const TLineSeries* Series = nullptr;
};

// A header row "Ряд,<x>,<y>", then one row per point of every non-empty
// series: title, x, y; UTF-8, CRLF line ends.
QByteArray PointsCsv(const QString& xHeader, const QString& yHeader, const std::vector<CsvSeries>& series);

QString CsvDialogFilter();
// The chosen name with ".<extension>" added when it has no extension of its own.
QString WithDefaultExtension(const QString& chosenName, const QString& extension);
// The chosen name with ".csv" added when it has no extension of its own.
QString CsvSaveFileName(const QString& chosenName);

}  // namespace magcirc
