// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures magcirc-solve writes, painted without a window exactly as the
// characteristics window paints its chart and as the main window makes its
// report: a chart set up as the window sets up its own, filled from the build.
#include <QByteArray>

#include "cli/solve_command.h"
#include "core/operating_point.h"

namespace magcirc::solve {

struct PictureFiles {
    QByteArray Chart;   // empty unless --chart
    QByteArray Report;  // empty unless --report
};

// Needs a QGuiApplication (any platform, offscreen too) for the fonts.
// The chart carries the operating point's marks and results box, as the
// window shows them after a build.
PictureFiles MakePictureFiles(const SolveCommand& command, const CompletedBuild& build);

// Throws Error naming the option, the file and the reason when a file
// cannot even begin to be saved there; checked for every output before the
// first is written.
void CheckPictureFile(const QString& option, const QString& path);

// Replaces the file at `path` as a whole or not at all; throws Error naming
// the option, the file and the reason.
void WritePictureFile(const QString& option, const QString& path, const QByteArray& content);

}  // namespace magcirc::solve
