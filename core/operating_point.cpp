// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operating_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/branch_flux_lookup.h"
#include "core/extended.h"

namespace magcirc {

namespace {

void ClearAllSeries(BuildSink& sink)
{
    for (const CharacteristicsSeries series : kAllCharacteristicsSeries)
        sink.ClearSeries(series);
}

}  // namespace

CompletedBuild BuildCircuit(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                            const CircuitValue& circuit, const DrawnSeries& drawn, char decimalSeparator,
                            BuildSink& sink)
{
    ClearAllSeries(sink);
    BuildSeries series = RunParsedBuild(curve, branches, circuit, drawn, decimalSeparator, sink);
    CompletedBuild build(circuit, curve, branches, drawn, std::move(series));
    build.solution_ = SolveOperatingPoint(build);
    return build;
}

CompletedBuild BuildCircuit(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                            const BuildRequest& request, char decimalSeparator, BuildSink& sink)
{
    // The chart empties before any field is read, so a bad field leaves it empty.
    ClearAllSeries(sink);
    const CircuitValue circuit = ParseCircuit(request, decimalSeparator);
    BuildSeries series = RunParsedBuild(curve, branches, circuit, request.ticked, decimalSeparator, sink);
    CompletedBuild build(circuit, curve, branches, request.ticked, std::move(series));
    build.solution_ = SolveOperatingPoint(build);
    return build;
}

namespace {

using Column = std::array<double, kCurveCapacity>;

// Which entries of a branch table the flux lookup reads at some Um: entry
// `at` alone (an end of the table), or the segment from `at` to `at + 1`.
struct Bracket {
    int at = 0;
    bool between = false;
};

// The lookup's own rules: the last entry strictly below x over the whole
// table, the low end held when x is at or below U[0], the high end when x is
// at or above U[a], the high end deciding when both apply.
Bracket BracketAt(const Column& u, int a, double x)
{
    if (x >= u[a])
        return {a, false};
    if (x <= u[0])
        return {0, false};
    int s = 0;
    for (int i = 0; i <= a; ++i) {
        if (u[i] < x)
            s = i;
    }
    return {s, true};
}

// The bracket for every x strictly between lo and hi, two neighbours in the
// union of the table voltages, so that no entry lies strictly between them.
Bracket BracketOver(const Column& u, int a, double lo, double hi)
{
    if (u[a] <= lo)
        return {a, false};
    if (u[0] >= hi)
        return {0, false};
    int s = 0;
    for (int i = 0; i <= a; ++i) {
        if (u[i] <= lo)
            s = i;
    }
    return {s, true};
}

// Any column of the table (flux, or the curve's B or H) at x, grouped exactly
// as the flux lookup groups its interpolation.
Extended ValueAt(const Column& u, const Column& v, Bracket bracket, double x)
{
    const int s = bracket.at;
    if (!bracket.between)
        return v[s];
    const Extended valueStep = static_cast<Extended>(v[s + 1]) - v[s];
    const Extended offset = static_cast<Extended>(x) - u[s];
    const Extended voltageStep = static_cast<Extended>(u[s + 1]) - u[s];
    return valueStep * (offset / voltageStep) + v[s];
}

using BranchValues = std::array<double, kBranchCount>;

// a + b as the rounded sum and its exact error: a + b == sum + error.
struct SumAndError {
    double sum;
    double error;
};

SumAndError TwoSum(double a, double b)
{
    const double sum = a + b;
    const double b2 = sum - a;
    const double a2 = sum - b2;
    return {sum, (a - a2) + (b - b2)};
}

// K1·Φ1 + K2·Φ2 + K3·Φ3 held exactly, as a few doubles of increasing
// magnitude that do not overlap (each product is split into its rounded
// value and error by a fused multiply-add, then each part is added by
// error-free sums). Empty when a product leaves the range of a double, or
// comes so near its bottom that the product's error may not be a double any
// more: there the double-extended sum, with its wider exponent, is the
// better judge, and no flux a circuit carries is that small.
std::vector<double> ExactWeightedSum(const BranchValues& weights, const BranchValues& flux)
{
    // Below this, a product's rounding error can fall under the smallest
    // subnormal and would itself be rounded.
    constexpr double kSmallestExactProduct = std::numeric_limits<double>::min() * 0x1p53;
    std::vector<double> parts;
    const auto add = [&parts](double value) {
        for (double& part : parts) {
            const SumAndError step = TwoSum(value, part);
            part = step.error;
            value = step.sum;
        }
        parts.push_back(value);
    };
    for (int k = 0; k < kBranchCount; ++k) {
        const double product = weights[k] * flux[k];
        if (!std::isfinite(product))
            return {};
        if (product != 0 ? std::fabs(product) < kSmallestExactProduct : weights[k] != 0 && flux[k] != 0)
            return {};
        add(product);
        add(std::fma(weights[k], flux[k], -product));
    }
    return parts;
}

int SignOf(Extended value)
{
    return (value > 0) - (value < 0);
}

// g from the three branch fluxes, summed in the order of the summed
// characteristic. Kept double-extended: only the residual is ever stored.
// Rounding alone may not decide the sign: a flux below 2^-64 of another is
// lost beside it, and a sum that never vanishes would count as zero there.
// The sign is what tells a root, so it is taken from the exact sum, and the
// rounded value stands wherever it agrees.
Extended WeightedSum(const BranchValues& weights, const BranchValues& flux)
{
    const Extended rounded =
        (static_cast<Extended>(weights[0]) * flux[0] + static_cast<Extended>(weights[1]) * flux[1]) +
        static_cast<Extended>(weights[2]) * flux[2];
    const std::vector<double> parts = ExactWeightedSum(weights, flux);
    if (parts.empty())
        return rounded;
    // The largest nonzero part decides the sign of the whole.
    int exactSign = 0;
    for (auto part = parts.rbegin(); part != parts.rend() && exactSign == 0; ++part)
        exactSign = SignOf(*part);
    if (exactSign == SignOf(rounded))
        return rounded;
    // From the smallest part up: the total keeps the largest part's sign.
    Extended total = 0;
    for (const double part : parts)
        total += part;
    return total;
}

// g on one stretch between neighbouring table voltages: the values its linear
// piece takes at the two ends. Where a characteristic has a vertical step at
// an end, these are the limits from inside the stretch, not the lookup there.
struct Piece {
    Extended atLow = 0;
    Extended atHigh = 0;
};

bool OppositeSigns(Extended x, Extended y)
{
    return (x < 0 && y > 0) || (x > 0 && y < 0);
}

class Solver {
public:
    explicit Solver(const CompletedBuild& build) : build_(build), lookup_(build.Branches(), build.LastIndex()) {}

    OperatingPointSolution Solve()
    {
        OperatingPointSolution solution;
        const std::vector<double> knots = TableVoltages(build_);
        if (knots.empty())
            return solution;
        solution.RangeFrom = knots.front();
        solution.RangeTo = knots.back();

        std::vector<double> roots;
        std::vector<ZeroInterval>& zeros = solution.ZeroIntervals;
        std::vector<Piece> pieces;
        for (std::size_t j = 0; j + 1 < knots.size(); ++j)
            pieces.push_back(PieceOver(knots[j], knots[j + 1]));

        for (std::size_t j = 0; j < knots.size(); ++j) {
            // At a table voltage g may step: it is a root there when zero lies
            // among the value there and the values it comes from and goes to.
            // Below the lowest table voltage every lookup holds its first
            // entry, so a characteristic that starts with a vertical step
            // steps from there.
            const Extended value = SumAt(knots[j]);
            const Extended fromBelow = j == 0 ? BelowRange() : pieces[j - 1].atHigh;
            const Extended toAbove = j < pieces.size() ? pieces[j].atLow : value;
            if (std::min({fromBelow, value, toAbove}) <= 0 && std::max({fromBelow, value, toAbove}) >= 0) {
                roots.push_back(knots[j]);
            }
            if (j == pieces.size())
                break;

            const Piece& piece = pieces[j];
            if (piece.atLow == 0 && piece.atHigh == 0) {
                if (!zeros.empty() && zeros.back().To == knots[j] && value == 0) {
                    zeros.back().To = knots[j + 1];
                } else {
                    zeros.push_back({knots[j], knots[j + 1]});
                }
            } else if (OppositeSigns(piece.atLow, piece.atHigh)) {
                roots.push_back(ZeroOfPiece(piece, knots[j], knots[j + 1]));
            }
        }

        std::sort(roots.begin(), roots.end());
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
        for (const double um : roots) {
            const bool inInterval = std::any_of(zeros.begin(), zeros.end(),
                                                [um](const ZeroInterval& z) { return um >= z.From && um <= z.To; });
            if (!inInterval)
                solution.Points.push_back(PointAt(um));
        }
        return solution;
    }

private:
    BranchValues FluxAt(double um)
    {
        BranchValues flux{};
        for (int k = 0; k < kBranchCount; ++k)
            flux[k] = lookup_.At(k, um);
        return flux;
    }

    Extended SumAt(double um) { return WeightedSum(build_.Weights(), FluxAt(um)); }

    Extended BelowRange() const
    {
        BranchValues first{};
        for (int k = 0; k < kBranchCount; ++k)
            first[k] = build_.Branches().BranchFlux[k][0];
        return WeightedSum(build_.Weights(), first);
    }

    Piece PieceOver(double lo, double hi) const
    {
        const BranchCharacteristics& branches = build_.Branches();
        BranchValues low{};
        BranchValues high{};
        for (int k = 0; k < kBranchCount; ++k) {
            const Column& u = branches.BranchUm[k];
            const Column& p = branches.BranchFlux[k];
            const Bracket bracket = BracketOver(u, build_.LastIndex(), lo, hi);
            // Narrowed like the lookup's answers, so that on a continuous
            // characteristic a piece meets the lookup at the table voltages.
            low[k] = static_cast<double>(ValueAt(u, p, bracket, lo));
            high[k] = static_cast<double>(ValueAt(u, p, bracket, hi));
        }
        return {WeightedSum(build_.Weights(), low), WeightedSum(build_.Weights(), high)};
    }

    // The zero of a piece whose ends have opposite signs.
    static double ZeroOfPiece(const Piece& piece, double lo, double hi)
    {
        const Extended fraction = piece.atLow / (piece.atLow - piece.atHigh);
        const Extended um = static_cast<Extended>(lo) + (static_cast<Extended>(hi) - lo) * fraction;
        return std::clamp(static_cast<double>(um), lo, hi) + 0.0;
    }

    OperatingPoint PointAt(double um)
    {
        const BranchCharacteristics& branches = build_.Branches();
        const MagnetizationCurve& curve = build_.Curve();
        OperatingPoint point;
        point.Um = um;
        const BranchValues flux = FluxAt(um);
        for (int k = 0; k < kBranchCount; ++k) {
            const Column& u = branches.BranchUm[k];
            const Bracket bracket = BracketAt(u, build_.LastIndex(), um);
            BranchState& state = point.Branch[k];
            state.Flux = flux[k];
            // 1 T·cm² = 1e-4 Wb; the values below lie between two stored
            // doubles, so none of them can leave the range of a double.
            state.FluxWb = static_cast<double>(static_cast<Extended>(flux[k]) / 10000);
            state.B = static_cast<double>(ValueAt(u, curve.CurveB, bracket, um));
            state.H = static_cast<double>(ValueAt(u, curve.CurveH, bracket, um));
        }
        point.Residual = static_cast<double>(WeightedSum(build_.Weights(), flux));
        return point;
    }

    const CompletedBuild& build_;
    BranchFluxLookup lookup_;
};

}  // namespace

std::vector<double> TableVoltages(const CompletedBuild& build)
{
    std::vector<double> knots;
    for (const Column& u : build.Branches().BranchUm) {
        for (int i = 0; i <= build.LastIndex(); ++i) {
            // A completed build stores only finite values; the test keeps
            // the sort well-defined regardless.
            if (std::isfinite(u[i]))
                knots.push_back(u[i] + 0.0);
        }
    }
    std::sort(knots.begin(), knots.end());
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    return knots;
}

OperatingPointSolution SolveOperatingPoint(const CompletedBuild& build)
{
    return Solver(build).Solve();
}

}  // namespace magcirc
