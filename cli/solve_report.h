// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What magcirc-solve writes: the readable table, the JSON document and the
// series file, each from the finished solution or build, and the writing of
// the files.
#include <QByteArray>
#include <QString>

#include "cli/solve_command.h"
#include "core/operating_point.h"

namespace magcirc::solve {

// The build of the command's circuit. The numbers were checked when the
// options were read, so it can fail only by overflow; throws Error naming
// the options at fault.
CompletedBuild BuildCommand(const SolveCommand& command);

// A series of the build in the order the chart holds it: ascending Um,
// equal Um in the order the build added them.
SeriesPoints ChartOrder(const SeriesPoints& added);

QString TableReport(const SolveCommand& command, const OperatingPointSolution& solution);

// {"operating_points":[{"Um":…,"flux":[…],"B":[…],"H":[…],"residual":…}],
//  "zero_intervals":[[a,b],…],"range":[a,b]}, numbers in the shortest form
// that reads back exactly.
QByteArray JsonReport(const OperatingPointSolution& solution);

// A number as QJsonDocument writes it.
QByteArray JsonNumber(double value);

// JsonReport's line with "line" added, written directly: a batch writes one
// per circuit, and building the document would cost more than the solving.
void AppendJsonRecord(QByteArray& out, const OperatingPointSolution& solution, int line);

// "series,Um,flux", then one row per point of series 1..6, through the
// program's one CSV writer.
QByteArray SeriesCsv(const CompletedBuild& build);

// Throws Error naming the option, the file and the reason when a file the
// command asks for cannot even begin to be saved; checked before anything
// is computed.
void CheckOutputFiles(const SolveCommand& command);

struct OutputFile {
    QString Option;  // without its dashes
    QString Path;
    QByteArray Bytes;
};

// Writes every file or none (a run that fails writes nothing); throws Error
// naming the option of the file that failed, the file and the reason.
void WriteOutputFiles(const std::vector<OutputFile>& outputs);

}  // namespace magcirc::solve
