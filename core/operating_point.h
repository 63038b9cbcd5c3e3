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
#include <vector>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/magnetization_curve.h"

namespace magcirc {

// What a build that ran to its end leaves behind: the curve it used, the
// branch tables it wrote and the weights it parsed. Only BuildCircuit makes
// one, so holding one means the build succeeded; a failed build leaves none,
// hence no operating point.
class CompletedBuild {
public:
    const MagnetizationCurve& Curve() const { return curve_; }
    const BranchCharacteristics& Branches() const { return branches_; }
    const std::array<double, kBranchCount>& Weights() const { return weights_; }
    int LastIndex() const { return curve_.CurveLastIndex; }

private:
    friend CompletedBuild BuildCircuit(const MagnetizationCurve&, BranchCharacteristics&, const BuildRequest&, char,
                                       BuildSink&);
    CompletedBuild(const MagnetizationCurve& curve, const BranchCharacteristics& branches,
                   const std::array<double, kBranchCount>& weights)
        : curve_(curve), branches_(branches), weights_(weights)
    {
    }

    MagnetizationCurve curve_;
    BranchCharacteristics branches_;
    std::array<double, kBranchCount> weights_;
};

// RunBuild with the same arguments and effects; when it returns, the tables
// and weights it used. A build that fails throws RunBuild's Error.
CompletedBuild BuildCircuit(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                            const BuildRequest& request, char decimalSeparator, BuildSink& sink);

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
