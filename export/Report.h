// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-page A4 report a student hands in: title and date, the circuit's
// inputs, its schematic, the magnetization curve, the characteristics chart
// and the operating point, all from one successful build. The main window
// and magcirc-solve make it from the same data, so they make the same page.
#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <string>

#include "core/build.h"
#include "core/magnetization_curve.h"

class QPainter;
class QRectF;
class TChart;

namespace magcirc {

struct ReportInput {
    BuildRequest Request;         // the texts the build read
    char DecimalSeparator = '.';  // the one those texts are written with
    MagnetizationCurve Curve;     // the curve the build used
    QDate Date;
};

// The schematic of the main window for these entries: the legs with or
// without gaps, the coils and arrows, the flux arrows, drawn from the
// picture catalogue into `target` (scaled from the group's 433 × 345).
// Throws Error when an entry does not read as a number.
void PaintSchematic(QPainter& painter, const QRectF& target, const BuildRequest& request, char decimalSeparator);

// The operating point's summary lines on the page: those of the
// characteristics chart's results box, with a comma.
QStringList OperatingPointLines(const ReportInput& input);

// The worked solution of the input's circuit (core/worked_solution.h), its
// numbers written with `decimalSeparator`. Throws Error when the input does
// not build.
std::string WorkedSolutionFor(const ReportInput& input, char decimalSeparator);

// The whole page as a PDF document. `chart` is painted as it stands (scales,
// colours, marks). Throws Error when the input does not build.
// A second page holds the worked solution.
QByteArray ReportPdf(const ReportInput& input, const TChart& chart);

QString ReportDialogFilter();
// The chosen name with ".pdf" added when it has no extension of its own.
QString ReportSaveFileName(const QString& chosenName);

}  // namespace magcirc
