// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many circuits in one run: one circuit per input line, one result per line,
// each the same as magcirc-solve --json gives for the same options.
#include <QByteArray>
#include <QByteArrayView>

#include "cli/solve_command.h"

namespace magcirc::solve {

struct BatchResult {
    QByteArray Output;  // one JSON line per circuit
    int BadLines = 0;
};

// JSON lines whose keys are the circuit options' long names, or CSV with a
// header of those names; values as on the command line, a key left out (or
// an empty CSV field) taking its default. A good line gives the --json
// object with "line" added; a bad one {"error":…,"line":…} with the Russian
// line the command line would print for it. Blank lines are skipped.
BatchResult RunBatch(QByteArrayView input, BatchFormat format);

}  // namespace magcirc::solve
