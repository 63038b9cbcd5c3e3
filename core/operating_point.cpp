// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operating_point.h"

#include <algorithm>
#include <array>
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
// At most two parts per product, kept on the stack: the solver may ask for
// the sum at every table voltage.
struct ExactParts {
    std::array<double, 2 * kBranchCount> Values{};
    std::size_t Count = 0;
};

ExactParts ExactWeightedSum(const BranchValues& weights, const BranchValues& flux)
{
    // Below this, a product's rounding error can fall under the smallest
    // subnormal and would itself be rounded.
    constexpr double kSmallestExactProduct = std::numeric_limits<double>::min() * 0x1p53;
    ExactParts parts;
    const auto add = [&parts](double value) {
        for (std::size_t i = 0; i < parts.Count; ++i) {
            const SumAndError step = TwoSum(value, parts.Values[i]);
            parts.Values[i] = step.error;
            value = step.sum;
        }
        parts.Values[parts.Count++] = value;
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

Extended Magnitude(Extended value)
{
#if MAGCIRC_HARDWARE_EXTENDED
    // One instruction, where the comparison would wait for the processor's
    // flags: the solver asks for hundreds of these per circuit.
    return std::fabs(value);
#else
    return value < 0 ? -value : value;
#endif
}

// The rounded sum where rounding may have turned its sign: the exact sum's
// sign decides, and the rounded value stands wherever it agrees.
Extended ExactlySigned(const BranchValues& weights, const BranchValues& flux, Extended rounded)
{
    const ExactParts parts = ExactWeightedSum(weights, flux);
    if (parts.Count == 0)
        return rounded;
    // The largest nonzero part decides the sign of the whole.
    int exactSign = 0;
    for (std::size_t i = parts.Count; i > 0 && exactSign == 0; --i)
        exactSign = SignOf(parts.Values[i - 1]);
    if (exactSign == SignOf(rounded))
        return rounded;
    // From the smallest part up: the total keeps the largest part's sign.
    Extended total = 0;
    for (std::size_t i = 0; i < parts.Count; ++i)
        total += parts.Values[i];
    return total;
}

// g from the three branch fluxes, summed in the order of the summed
// characteristic. Kept double-extended: only the residual is ever stored.
// Rounding alone may not decide the sign: a flux below 2^-64 of another is
// lost beside it, and a sum that never vanishes would count as zero there.
// The sign is what tells a root, so it is taken from the exact sum, and the
// rounded value stands wherever it agrees.
inline Extended WeightedSum(const BranchValues& weights, const BranchValues& flux)
{
    const Extended first = static_cast<Extended>(weights[0]) * flux[0];
    const Extended second = static_cast<Extended>(weights[1]) * flux[1];
    const Extended third = static_cast<Extended>(weights[2]) * flux[2];
    const Extended rounded = (first + second) + third;
    // The three products and two sums round by less than 2^-62 of the
    // products' magnitudes together: a rounded sum beyond 2^-58 of them has
    // the exact sum's sign, which the costly exact parts would only confirm.
    if (Magnitude(rounded) > (Magnitude(first) + Magnitude(second) + Magnitude(third)) * 0x1p-58)
        return rounded;
    return ExactlySigned(weights, flux, rounded);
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
    explicit Solver(const CompletedBuild& build) : build_(build), lookup_(build.Branches(), build.LastIndex())
    {
        for (int k = 0; k < kBranchCount; ++k) {
            const Column& u = build.Branches().BranchUm[k];
            // Written so that a not-a-number anywhere counts as out of order.
            bool rising = true;
            for (int i = 0; i < build.LastIndex(); ++i)
                rising = rising && u[i] <= u[i + 1];
            rising_[k] = rising;
        }
    }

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
        pieces.reserve(knots.size());
        // g at every table voltage, as the lookup gives it there.
        std::vector<Extended> values;
        values.reserve(knots.size());
        values.push_back(SumAt(knots.front()));
        PieceWalk walk;
        for (std::size_t j = 0; j + 1 < knots.size(); ++j) {
            Extended atKnot = 0;
            pieces.push_back(PieceOver(knots[j], knots[j + 1], walk, atKnot));
            values.push_back(atKnot);
        }

        for (std::size_t j = 0; j < knots.size(); ++j) {
            // At a table voltage g may step: it is a root there when zero lies
            // among the value there and the values it comes from and goes to.
            // Below the lowest table voltage every lookup holds its first
            // entry, so a characteristic that starts with a vertical step
            // steps from there.
            const Extended value = values[j];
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

    // The bracket over (lo, hi) of a table that never falls, found from a
    // cursor that rising stretches move only forward, where BracketOver scans
    // the whole table for every stretch: the entries at or below lo are a
    // prefix of the table, and no entry lies strictly between lo and hi.
    static Bracket RisingBracketOver(const Column& u, int a, double lo, double hi, int& cursor)
    {
        if (u[a] <= lo)
            return {a, false};
        if (u[0] >= hi)
            return {0, false};
        while (cursor < a && u[cursor + 1] <= lo)
            ++cursor;
        return {cursor, true};
    }

    // What the walk over the stretches carries from one to the next: the
    // cursors, and each branch's bracket and value at the high end of the
    // last stretch, which is its value at the low end of the next whenever
    // the next has the same bracket (the same inputs give the same value).
    struct PieceWalk {
        std::array<int, kBranchCount> cursor{};
        std::array<Bracket, kBranchCount> bracket{};
        BranchValues high{};
        bool started = false;
    };

    // The stretches must come in rising order, each with the same walk.
    // atKnot is g at hi as the lookup gives it, which differs from the
    // piece's high end where a characteristic steps at hi.
    Piece PieceOver(double lo, double hi, PieceWalk& walk, Extended& atKnot)
    {
        const BranchCharacteristics& branches = build_.Branches();
        const int a = build_.LastIndex();
        BranchValues low{};
        BranchValues high{};
        BranchValues knot{};
        bool allInside = true;
        for (int k = 0; k < kBranchCount; ++k) {
            const Column& u = branches.BranchUm[k];
            const Column& p = branches.BranchFlux[k];
            const Bracket bracket =
                rising_[k] ? RisingBracketOver(u, a, lo, hi, walk.cursor[k]) : BracketOver(u, a, lo, hi);
            const Bracket& before = walk.bracket[k];
            const bool same = walk.started && before.at == bracket.at && before.between == bracket.between;
            // Narrowed like the lookup's answers, so that on a continuous
            // characteristic a piece meets the lookup at the table voltages.
            low[k] = same ? walk.high[k] : static_cast<double>(ValueAt(u, p, bracket, lo));
            high[k] = static_cast<double>(ValueAt(u, p, bracket, hi));
            walk.bracket[k] = bracket;
            walk.high[k] = high[k];
            // Inside the table the lookup at hi interpolates between the
            // same two entries, by the same steps, as the high end: its
            // division is spared. The entries below hi are those at or
            // below lo, since no entry lies between the two.
            const bool inside = bracket.between && u[0] < hi && hi < u[a];
            knot[k] = inside ? high[k] : lookup_.At(k, hi);
            allInside = allInside && inside;
        }
        walk.started = true;
        const Extended atHigh = WeightedSum(build_.Weights(), high);
        atKnot = allInside ? atHigh : WeightedSum(build_.Weights(), knot);
        return {WeightedSum(build_.Weights(), low), atHigh};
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
    std::array<bool, kBranchCount> rising_{};  // the branch's table never falls
};

}  // namespace

std::vector<double> TableVoltages(const CompletedBuild& build)
{
    // The finite entries, table after table; table k's run ends at ends[k].
    std::array<double, kBranchCount * kCurveCapacity> entries{};
    std::array<std::size_t, kBranchCount> ends{};
    std::size_t count = 0;
    bool runsRise = true;
    for (int k = 0; k < kBranchCount; ++k) {
        const Column& u = build.Branches().BranchUm[k];
        const std::size_t start = count;
        for (int i = 0; i <= build.LastIndex(); ++i) {
            // A completed build stores only finite values; the test keeps
            // the sort well-defined regardless.
            if (!std::isfinite(u[i]))
                continue;
            const double knot = u[i] + 0.0;
            runsRise = runsRise && (count == start || entries[count - 1] <= knot);
            entries[count++] = knot;
        }
        ends[k] = count;
    }
    std::vector<double> knots(count);
    if (runsRise) {
        // A branch's table mostly rises already: merging the three runs costs
        // far less than sorting their union, and gives the same order.
        const auto at = [&entries](std::size_t index) { return entries.begin() + static_cast<std::ptrdiff_t>(index); };
        std::array<double, 2 * kCurveCapacity> firstTwo{};
        const auto firstTwoEnd = std::merge(at(0), at(ends[0]), at(ends[0]), at(ends[1]), firstTwo.begin());
        std::merge(firstTwo.begin(), firstTwoEnd, at(ends[1]), at(ends[2]), knots.begin());
    } else {
        std::copy(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count), knots.begin());
        std::sort(knots.begin(), knots.end());
    }
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    return knots;
}

OperatingPointSolution SolveOperatingPoint(const CompletedBuild& build)
{
    return Solver(build).Solve();
}

}  // namespace magcirc
