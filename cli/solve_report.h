// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What magcirc-solve writes: the readable table, the JSON document and the
// series file, each from the finished solution or build.
#include <QByteArray>
#include <QString>

#include "cli/solve_command.h"
#include "core/operating_point.h"

namespace magcirc::solve {

// A series of the build in the order the chart holds it: ascending Um,
// equal Um in the order the build added them.
SeriesPoints ChartOrder(const SeriesPoints& added);

QString TableReport(const SolveCommand& command, const OperatingPointSolution& solution);

// {"operating_points":[{"Um":…,"flux":[…],"B":[…],"H":[…],"residual":…}],
//  "zero_intervals":[[a,b],…],"range":[a,b]}, numbers in the shortest form
// that reads back exactly.
QByteArray JsonReport(const OperatingPointSolution& solution);

// "series,Um,flux", then one row per point of series 1..6.
QByteArray SeriesCsv(const CompletedBuild& build);

// Replaces the file at `path` with `content` as a whole or not at all;
// throws Error naming --series, the file and the reason.
void WriteSeriesFile(const QString& path, const QByteArray& content);

}  // namespace magcirc::solve
