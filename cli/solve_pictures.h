// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures magcirc-solve writes, painted offscreen exactly as the
// characteristics window paints its chart and as the main window makes its
// report: the chart is the window's own chart, filled from the build.
#include <QByteArray>

#include "cli/solve_command.h"
#include "cli/solve_report.h"

namespace magcirc::solve {

struct PictureFiles {
    QByteArray Chart;   // empty unless --chart
    QByteArray Report;  // empty unless --report
};

// Needs a QApplication (any platform, offscreen too).
// The chart carries the operating point's marks and results box, as the
// window shows them after a build.
PictureFiles MakePictureFiles(const SolveCommand& command, const SeriesRecorder& series,
                              const OperatingPointSolution& solution);

}  // namespace magcirc::solve
