// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of magcirc-solve: what it asks for, read and checked
// before anything is computed or written.
#include <QString>
#include <QStringList>

#include "core/build.h"
#include "core/magnetization_curve.h"

namespace magcirc::solve {

enum class Action { Solve, Help, Version };

struct SolveCommand {
    Action action = Action::Solve;
    // Fields with a point as decimal separator; unset options keep the
    // circuit the program starts with.
    BuildRequest request;
    MagnetizationCurve curve;
    QString curveName;  // for the report: a steel's name or the file's path
    bool json = false;
    QString seriesPath;    // empty: no series file
    QString chartPath;     // empty: no chart picture; else ends in .png, .svg or .pdf
    int chartWidth = 688;  // the chart window's chart
    int chartHeight = 453;
    QString reportPath;  // empty: no report
};

// The arguments as the program received them, the program's name first.
// Throws Error with one Russian line that names the option at fault.
SolveCommand ParseSolveCommand(const QStringList& arguments);

// The text of --help.
QString HelpText();

// The text of --version.
QString VersionText();

}  // namespace magcirc::solve
