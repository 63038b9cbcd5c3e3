// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating point of the circuit: the magnetic voltage Um at which the
// weighted sum of the branch fluxes
//
//     g(Um) = K1·Φ1(Um) + K2·Φ2(Um) + K3·Φ3(Um)
//
// is zero (the flux law at the node), with each branch's flux, induction and
// field strength there. Φk is the build's own flux lookup, so g is exactly
// linear between consecutive values of the three tables' Um columns; every
// root is the zero of one such piece, found without iteration or tolerance.
#include <array>
#include <utility>
#include <vector>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/magnetization_curve.h"

namespace magcirc {

// One branch at the operating point. B and H lie at the same position between
// the two curve points as Um between the branch's two table points; they are
// the steel's own values, in the branch's assumed flux direction, so an "up"
// branch has Flux = -B·S.
struct BranchState {
    double Flux = 0;    // Φk, T·cm² (the chart's unit)
    double FluxWb = 0;  // Φk, Wb
    double B = 0;       // T
    double H = 0;       // A/m
};

struct OperatingPoint {
    double Um = 0;                                   // A
    std::array<BranchState, kBranchCount> Branch{};  // branch k at index k - 1
    // g(Um), T·cm²: zero up to rounding, except where g steps over zero at a
    // table voltage (a vertical characteristic), where it shows the step.
    double Residual = 0;
};

// g is zero for every Um from From to To.
struct ZeroInterval {
    double From = 0;  // A
    double To = 0;    // A
};

struct OperatingPointSolution {
    std::vector<OperatingPoint> Points;       // in increasing Um
    std::vector<ZeroInterval> ZeroIntervals;  // in increasing Um, apart from the points
    // The Um the three tables span; with neither points nor intervals there
    // is no operating point within it.
    double RangeFrom = 0;
    double RangeTo = 0;

    bool HasOperatingPoint() const { return !Points.empty() || !ZeroIntervals.empty(); }
};

// What a build that ran to its end leaves behind, and all that the chart, the
// results box, "copy results", the CSV, the report and magcirc-solve take
// from it: the circuit it parsed, the curve it used, the branch tables it
// wrote, the six series, the extents and the operating points. Only
// BuildCircuit makes one, so holding one means the build succeeded; a failed
// build leaves none, hence no operating point.
class CompletedBuild {
public:
    const CircuitValue& Circuit() const { return circuit_; }
    const MagnetizationCurve& Curve() const { return curve_; }
    const BranchCharacteristics& Branches() const { return branches_; }
    const std::array<double, kBranchCount>& Weights() const { return circuit_.Parameters.Weight; }
    int LastIndex() const { return curve_.CurveLastIndex; }
    // Which of the three branches and the sum the build drew.
    const DrawnSeries& Drawn() const { return drawn_; }
    // A series as the build added its points (empty when not drawn).
    const SeriesPoints& Series(CharacteristicsSeries series) const { return series_.Points[ChartIndex(series)]; }
    double UmExtent() const { return series_.UmExtent; }
    double FluxExtent() const { return series_.FluxExtent; }
    const OperatingPointSolution& OperatingPoints() const { return solution_; }

private:
    friend CompletedBuild BuildCircuit(const MagnetizationCurve&, BranchCharacteristics&, const CircuitValue&,
                                       const DrawnSeries&, char, BuildSink&);
    friend CompletedBuild BuildCircuit(const MagnetizationCurve&, BranchCharacteristics&, const BuildRequest&, char,
                                       BuildSink&);
    CompletedBuild(const CircuitValue& circuit, const MagnetizationCurve& curve, const BranchCharacteristics& branches,
                   const DrawnSeries& drawn, BuildSeries series)
        : circuit_(circuit), curve_(curve), branches_(branches), drawn_(drawn), series_(std::move(series))
    {
    }

    CircuitValue circuit_;
    MagnetizationCurve curve_;
    BranchCharacteristics branches_;
    DrawnSeries drawn_;
    BuildSeries series_;
    OperatingPointSolution solution_;
};

// RunBuild with the same arguments and effects; when it returns, all it
// computed. A build that fails throws RunBuild's Error.
CompletedBuild BuildCircuit(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                            const BuildRequest& request, char decimalSeparator, BuildSink& sink);

// The same for a circuit parsed already: the six series are emptied, then
// built as RunParsedBuild builds them.
CompletedBuild BuildCircuit(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                            const CircuitValue& circuit, const DrawnSeries& drawn, char decimalSeparator,
                            BuildSink& sink);

// Every root of g over the tables' range. A zero that g only touches is a
// root; a stretch where g is zero throughout is an interval; where g steps
// from one sign to the other at a table voltage, that voltage is a root.
// Pure and deterministic; throws nothing.
OperatingPointSolution SolveOperatingPoint(const CompletedBuild& build);

// The union of the three tables' Um columns, ascending, without repeats (a
// zero of either sign is plain zero): the ends of the pieces on which g is
// linear.
std::vector<double> TableVoltages(const CompletedBuild& build);

}  // namespace magcirc
