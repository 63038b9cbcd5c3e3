// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The A4 report a student hands in: title and date, the circuit's inputs,
// its schematic, the magnetization curve, the characteristics chart and the
// operating point on the first page, the worked solution on the second, all
// from one successful build. The main window
// and magcirc-solve make it from the same data, so they make the same page.
#include <QByteArray>
#include <QDate>
#include <QStringList>

#include "core/operating_point.h"

class QPainter;
class QRectF;
struct PaintedChart;

namespace magcirc {

// The schematic of the main window for a built circuit: the legs with or
// without gaps, the coils and arrows, the flux arrows, drawn from the
// picture catalogue into `target` (scaled from the group's 433 × 345).
void PaintSchematic(QPainter& painter, const QRectF& target, const CircuitValue& circuit);

// The operating point's summary lines on the page: those of the
// characteristics chart's results box, with a comma.
QStringList OperatingPointLines(const CompletedBuild& build);

// The whole page as a PDF document, dated `date`. `chart` is painted as it
// stands (scales, colours, marks). `steelName` names the built-in steel the
// curve is, as its menu names it ("Сталь 1211"); it is empty for a curve
// typed, edited or loaded from a file.
QByteArray ReportPdf(const CompletedBuild& build, const QDate& date, const PaintedChart& chart,
                     const QString& steelName);

QString ReportDialogFilter();
// The chosen name with ".pdf" added when it has no extension of its own.
QString ReportSaveFileName(const QString& chosenName);

}  // namespace magcirc
