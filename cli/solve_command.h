// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of magcirc-solve: what it asks for, read and checked
// before anything is computed or written.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/build.h"
#include "core/magnetization_curve.h"

namespace magcirc::solve {

enum class Action { Solve, Batch, Variants, Mark, Help, Version };

enum class BatchFormat { JsonLines, Csv };

struct SolveCommand {
    Action action = Action::Solve;
    // Fields with a point as decimal separator; unset options keep the
    // circuit the program starts with.
    BuildRequest request;
    MagnetizationCurve curve;
    QString steelName;  // the built-in steel the curve is, for the report; else empty
    QString curveName;  // for the report: a steel's name or the file's path
    bool json = false;
    QString seriesPath;    // empty: no series file
    QString chartPath;     // empty: no chart picture; else ends in .png, .svg or .pdf
    int chartWidth = 688;  // the chart window's chart
    int chartHeight = 453;
    QString reportPath;     // empty: no report
    bool solution = false;  // the worked solution instead of the table

    QString batchPath;  // "-": standard input
    BatchFormat batchFormat = BatchFormat::JsonLines;

    int variantCount = 0;
    std::uint64_t seed = 1;
    QString templatePath;  // empty: the built-in template
    QString outDir;

    QString markPath;     // the students' answers
    QString variantsDir;  // the variants they answer
    double tolerance = 0.02;
};

// The options that describe one circuit and its curve, and their long names
// without dashes in the same order, as a batch line names them too.
enum class CircuitOption { Gap, Length, Mmf, Area, Weights, Direction, Steel, Curve };
inline constexpr std::array<std::string_view, 8> kCircuitOptionNames{"gap",     "length", "mmf",   "area",
                                                                     "weights", "dir",    "steel", "curve"};

// The texts given for the circuit options in UTF-8, by their place in
// kCircuitOptionNames; none where an option is left out.
using CircuitOptionTexts = std::array<std::optional<std::string>, kCircuitOptionNames.size()>;

// The place of a circuit option's name in kCircuitOptionNames; none for
// another name.
std::optional<std::size_t> CircuitOptionIndex(std::string_view name);

// The circuit and curve options into `command`, each checked as on the
// command line; a left-out option keeps the circuit the program starts with.
// Throws Error with the same Russian line the command line would give.
void ReadCircuitOptions(const CircuitOptionTexts& given, SolveCommand& command);

// The arguments as the program received them, the program's name first.
// Throws Error with one Russian line that names the option at fault.
SolveCommand ParseSolveCommand(const QStringList& arguments);

// The text of --help.
QString HelpText();

// The text of --version.
QString VersionText();

}  // namespace magcirc::solve
