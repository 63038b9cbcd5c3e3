// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts every printed page of the program is made of: the A4 page in
// screen pixels, its fonts, title line, tables and headings, so that the
// report, the task sheets and the answer key look like one family.
#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "core/build.h"
#include "core/magnetization_curve.h"

class QPainter;
class QPdfWriter;

namespace magcirc {

// The page is laid out in screen pixels (96 per inch): A4 is 794 × 1123.
inline constexpr int kDpi = 96;
inline constexpr qreal kPageWidth = 794;
inline constexpr qreal kPageHeight = 1123;
inline constexpr qreal kMargin = 45;
inline constexpr qreal kContentWidth = kPageWidth - 2 * kMargin;
inline constexpr qreal kRowHeight = 19;
// Pages write numbers as a Russian text does, with a comma.
inline constexpr char kReportSeparator = ',';

// A PDF of A4 pages in screen pixels, without margins, painted by `paint`
// (which begins further pages on the writer).
QByteArray A4Pdf(const QString& title, const std::function<void(QPainter&, QPdfWriter&)>& paint);

// A number as the pages print it.
QString PageNumber(double value);

QFont ReportFont(int pixelSize, bool bold = false);

// The title on the left and a note (a date, the course) on the right of the
// top line, ruled off below; returns the height it takes.
qreal PaintPageTitle(QPainter& painter, qreal y, const QString& title, const QString& note);

// A table whose header cells (the first row, the first column, as asked)
// are bold and shaded; returns its height.
qreal PaintTable(QPainter& painter, QPointF topLeft, const std::vector<QStringList>& rows,
                 const std::vector<qreal>& widths, bool headerRow = true, bool headerColumn = false);

// A bold heading across the content width; returns the height it takes.
qreal PaintHeading(QPainter& painter, qreal x, qreal y, const QString& text);

// The circuit's data as the pages' table shows them, header row first.
std::vector<QStringList> InputRows(const CircuitValue& circuit);

// The table points of the curve (the origin and the n points above it) in
// rows of at most eight points; returns the height.
qreal PaintCurveTable(QPainter& painter, QPointF topLeft, qreal width, const MagnetizationCurve& curve);

}  // namespace magcirc
