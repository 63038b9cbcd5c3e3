// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operating_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "circuit_fixture.h"
#include "core/branch_flux_lookup.h"
#include "core/default_circuit.h"

namespace magcirc {
namespace {

using testing::DefaultCurve;
using testing::MessageOf;
using testing::MirroredCurve;
using testing::RecordingSink;
using testing::SameDouble;

// A circuit as the user types it, point as decimal separator.
struct Circuit {
    std::array<std::string, 3> gap{"0", "0", "0.1"};
    std::array<std::string, 3> length{"0.16", "0.055", "0.23"};
    std::array<std::string, 3> mmf{"139.5", "21", "0"};
    std::array<std::string, 3> area{"7.8", "4.9", "4.2"};
    std::array<std::string, 3> weight{"1", "1", "1"};
    std::array<int, 3> direction{kDirectionDown, kDirectionDown, kDirectionDown};

    BuildRequest Request() const
    {
        BuildRequest request;
        request.fields = {.GapLength = gap, .SteelLength = length, .Mmf = mmf, .CrossSection = area, .Weight = weight};
        request.directionIndex = direction;
        return request;
    }
};

CompletedBuild Build(const MagnetizationCurve& curve, const Circuit& circuit)
{
    BranchCharacteristics branches;
    RecordingSink sink;
    return BuildCircuit(curve, branches, circuit.Request(), '.', sink);
}

// g by the plain lookup, summed in double-extended precision: the function
// the solver must find the zeros of, computed without any of its code.
long double G(const CompletedBuild& build, double um)
{
    long double sum = 0;
    for (int k = 1; k <= 3; ++k) {
        sum +=
            static_cast<long double>(build.Weights()[k - 1]) * BranchFluxAt(build.Branches(), build.LastIndex(), k, um);
    }
    return sum;
}

// The same operating point seen from the branch: its Um must follow from the
// branch's own B and H, and its flux must be the lookup's and B times S.
void ExpectConsistentBranches(const CompletedBuild& build, const Circuit& circuit, const OperatingPoint& point)
{
    for (int k = 0; k < 3; ++k) {
        const BranchState& state = point.Branch[k];
        const double sign = circuit.direction[k] == kDirectionUp ? -1 : 1;
        const double length = std::stod(circuit.length[k]);
        const double gap = std::stod(circuit.gap[k]);
        const double mmf = std::stod(circuit.mmf[k]);
        const double area = std::stod(circuit.area[k]);
        SCOPED_TRACE("branch " + std::to_string(k + 1));
        EXPECT_TRUE(SameDouble(BranchFluxAt(build.Branches(), build.LastIndex(), k + 1, point.Um), state.Flux));
        EXPECT_NEAR(state.FluxWb, state.Flux * 1e-4, 1e-19);
        EXPECT_NEAR(state.Flux, sign * state.B * area, 1e-12);
        // Beyond its table a branch holds the end of the curve.
        const auto& um = build.Branches().BranchUm[k];
        const auto [lowest, highest] = std::minmax_element(um.begin(), um.begin() + build.LastIndex() + 1);
        if (point.Um >= *lowest && point.Um <= *highest) {
            EXPECT_NEAR(point.Um, state.H * length + state.B * 10000 * gap / (4 * M_PI) + mmf, 1e-9);
        }
    }
}

// B = H / 1000 up to H = 1000 A/m: every characteristic is a straight line
// through (F, 0) of slope S / R, with R = 1000 L + 10000 δL / (4π) per tesla.
MagnetizationCurve StraightLineCurve()
{
    std::vector<std::pair<double, double>> points;
    for (int h = 100; h <= 1000; h += 100)
        points.emplace_back(h, h / 1000.0);
    return MirroredCurve(points);
}

struct StraightLineCase {
    const char* name;
    std::array<int, 3> direction;
    std::array<const char*, 3> weight;
};

std::ostream& operator<<(std::ostream& out, const StraightLineCase& c)
{
    return out << c.name;
}

class StraightLineTest : public ::testing::TestWithParam<StraightLineCase> {};

// Closed form: g(Um) = Σ ck (Um - Fk) with ck = Kk sk Sk / Rk, so
// Um = Σ ck Fk / Σ ck; there Bk = (Um - Fk) / Rk and Hk = 1000 Bk.
TEST_P(StraightLineTest, MatchesTheClosedForm)
{
    Circuit circuit;
    circuit.gap = {"0", "0", "0.1"};
    circuit.length = {"0.1", "0.2", "0.4"};
    circuit.mmf = {"100", "-20", "30"};
    circuit.area = {"4", "2", "8"};
    circuit.direction = GetParam().direction;
    for (int k = 0; k < 3; ++k)
        circuit.weight[k] = GetParam().weight[k];

    std::array<double, 3> c{};
    std::array<double, 3> reluctance{};
    double numerator = 0;
    double denominator = 0;
    for (int k = 0; k < 3; ++k) {
        reluctance[k] = 1000 * std::stod(circuit.length[k]) + 10000 * std::stod(circuit.gap[k]) / (4 * M_PI);
        const double sign = circuit.direction[k] == kDirectionUp ? -1 : 1;
        c[k] = std::stod(circuit.weight[k]) * sign * std::stod(circuit.area[k]) / reluctance[k];
        numerator += c[k] * std::stod(circuit.mmf[k]);
        denominator += c[k];
    }
    const double um = numerator / denominator;

    const CompletedBuild build = Build(StraightLineCurve(), circuit);
    const OperatingPointSolution solution = SolveOperatingPoint(build);
    ASSERT_EQ(solution.Points.size(), 1u);
    EXPECT_TRUE(solution.ZeroIntervals.empty());
    const OperatingPoint& point = solution.Points[0];
    EXPECT_NEAR(point.Um, um, 1e-12);
    for (int k = 0; k < 3; ++k) {
        const double b = (um - std::stod(circuit.mmf[k])) / reluctance[k];
        ASSERT_LT(std::fabs(b), 1.0) << "the root must lie on the straight part of branch " << k + 1;
        const double sign = circuit.direction[k] == kDirectionUp ? -1 : 1;
        EXPECT_NEAR(point.Branch[k].B, b, 1e-14) << k;
        EXPECT_NEAR(point.Branch[k].H, 1000 * b, 1e-11) << k;
        EXPECT_NEAR(point.Branch[k].Flux, sign * b * std::stod(circuit.area[k]), 1e-13) << k;
        EXPECT_NEAR(point.Branch[k].FluxWb, sign * b * std::stod(circuit.area[k]) * 1e-4, 1e-17) << k;
    }
    EXPECT_NEAR(point.Residual, 0, 1e-14);
    ExpectConsistentBranches(build, circuit, point);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StraightLineTest,
    ::testing::Values(
        StraightLineCase{"AllDownUnitWeights", {kDirectionDown, kDirectionDown, kDirectionDown}, {"1", "1", "1"}},
        StraightLineCase{
            "UpBranchAndNegativeWeight", {kDirectionDown, kDirectionUp, kDirectionDown}, {"1", "-2", "0.5"}},
        StraightLineCase{"NegativeWeightsAllUp", {kDirectionUp, kDirectionUp, kDirectionUp}, {"-1", "-1", "-3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OperatingPointTest, BuiltInCircuitAgreesWithABisectionOfG)
{
    const Circuit circuit;
    const CompletedBuild build = Build(DefaultCurve(), circuit);
    const OperatingPointSolution solution = SolveOperatingPoint(build);
    ASSERT_EQ(solution.Points.size(), 1u);
    EXPECT_TRUE(solution.ZeroIntervals.empty());

    double lo = solution.RangeFrom;
    double hi = solution.RangeTo;
    ASSERT_LT(G(build, lo), 0);
    ASSERT_GT(G(build, hi), 0);
    while (hi - lo > 1e-13) {
        const double mid = lo + (hi - lo) / 2;
        (G(build, mid) < 0 ? lo : hi) = mid;
    }
    const OperatingPoint& point = solution.Points[0];
    EXPECT_NEAR(point.Um, lo, 1e-12);
    EXPECT_NEAR(point.Residual, 0, 1e-13);
    EXPECT_TRUE(SameDouble(static_cast<double>(G(build, point.Um)), point.Residual));
    ExpectConsistentBranches(build, circuit, point);

    const double lowestUm =
        std::min({build.Branches().BranchUm[0][0], build.Branches().BranchUm[1][0], build.Branches().BranchUm[2][0]});
    EXPECT_EQ(solution.RangeFrom, lowestUm);
}

TEST(OperatingPointTest, InterpolatingTheSummedSeriesWouldMissTheRoot)
{
    // The summed series leaves out table voltages of the other branches, so
    // a root read off it lies about 0.015 A off the true one.
    BranchCharacteristics branches;
    RecordingSink sink;
    const CompletedBuild build = BuildCircuit(DefaultCurve(), branches, Circuit().Request(), '.', sink);
    const double um = SolveOperatingPoint(build).Points.at(0).Um;
    const auto sum = sink.PointsOf(CharacteristicsSeries::Sum);
    const auto after = std::find_if(sum.begin(), sum.end(), [](const auto& p) { return p.y > 0; });
    ASSERT_TRUE(after != sum.begin() && after != sum.end());
    const auto before = after - 1;
    const double readOff = before->x + (after->x - before->x) * (0 - before->y) / (after->y - before->y);
    EXPECT_NEAR(readOff - um, 0.0147, 0.0005);
}

// H 100, 200, 300 with B 1.0, 0.5, 2.0: the characteristic of branch 1
// (L1 = 1 m, so Um = H) rises, falls and rises again. Branch 2 sits far to
// the left, so for every Um of branch 1 it holds its end flux 2 S2 and
// K2 Φ2 = -S2 is a constant; branch 3 has weight 0.
struct NonMonotoneCase {
    const char* name;
    const char* area2;
    std::vector<double> roots;
};

std::ostream& operator<<(std::ostream& out, const NonMonotoneCase& c)
{
    return out << c.name;
}

class NonMonotoneTest : public ::testing::TestWithParam<NonMonotoneCase> {};

TEST_P(NonMonotoneTest, FindsEveryRootInOrder)
{
    Circuit circuit;
    circuit.gap = {"0", "0", "0"};
    circuit.length = {"1", "0.055", "0.23"};
    circuit.mmf = {"0", "-10000", "0"};
    circuit.area = {"1", GetParam().area2, "4.2"};
    circuit.weight = {"1", "-0.5", "0"};
    const CompletedBuild build = Build(MirroredCurve({{100, 1.0}, {200, 0.5}, {300, 2.0}}), circuit);
    const OperatingPointSolution solution = SolveOperatingPoint(build);

    ASSERT_EQ(solution.Points.size(), GetParam().roots.size());
    EXPECT_TRUE(solution.ZeroIntervals.empty());
    for (std::size_t r = 0; r < GetParam().roots.size(); ++r) {
        const OperatingPoint& point = solution.Points[r];
        const double level = std::stod(GetParam().area2);
        EXPECT_NEAR(point.Um, GetParam().roots[r], 1e-12) << r;
        EXPECT_NEAR(point.Branch[0].B, level, 1e-14) << r;
        EXPECT_NEAR(point.Branch[0].H, GetParam().roots[r], 1e-12) << r;
        EXPECT_EQ(point.Branch[1].B, 2.0) << "branch 2 holds the end of the curve " << r;
        EXPECT_NEAR(point.Residual, 0, 1e-15) << r;
        ExpectConsistentBranches(build, circuit, point);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NonMonotoneTest,
                         ::testing::Values(NonMonotoneCase{"ThreeCrossings", "0.75", {75, 150, 200 + 100 * 0.25 / 1.5}},
                                           // At B = 1 the first rise only touches the level.
                                           NonMonotoneCase{"TouchThenCrossing", "1", {100, 200 + 100 * 0.5 / 1.5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperatingPointTest, RootExactlyOnATableVoltage)
{
    // Branches 1 and 2 are mirror images about Um = 0, where both tables have
    // an entry (H = -120 and 120 at L = 0.25 m): g is exactly zero there.
    Circuit circuit;
    circuit.gap = {"0", "0", "0"};
    circuit.length = {"0.25", "0.25", "0.23"};
    circuit.mmf = {"30", "-30", "0"};
    circuit.area = {"1", "1", "4.2"};
    circuit.weight = {"1", "1", "0"};
    const CompletedBuild build = Build(DefaultCurve(), circuit);
    ASSERT_EQ(build.Branches().BranchUm[0][5], 0.0);
    ASSERT_EQ(build.Branches().BranchUm[1][15], 0.0);

    const OperatingPointSolution solution = SolveOperatingPoint(build);
    ASSERT_EQ(solution.Points.size(), 1u);
    const OperatingPoint& point = solution.Points[0];
    EXPECT_TRUE(SameDouble(0.0, point.Um));
    EXPECT_EQ(point.Residual, 0.0);
    EXPECT_EQ(point.Branch[0].B, -1.14);
    EXPECT_EQ(point.Branch[0].H, -120);
    EXPECT_EQ(point.Branch[1].B, 1.14);
    EXPECT_EQ(point.Branch[1].H, 120);
}

// A rising curve with every B positive, kept bit for bit as a file holds it.
MagnetizationCurve PositiveCurve()
{
    MagnetizationCurve curve;
    curve.CurvePointCount = 2;
    curve.CurveLastIndex = 4;
    curve.CurveH = {-200, -100, 0, 100, 200};
    curve.CurveB = {0.1, 0.2, 0.3, 0.4, 0.5};
    return curve;
}

TEST(OperatingPointTest, NoSignChangeIsNoOperatingPoint)
{
    // A curve kept bit for bit from a file need not pass through the origin:
    // with every B positive and positive weights, g never reaches zero.
    const CompletedBuild build = Build(PositiveCurve(), Circuit());
    const OperatingPointSolution solution = SolveOperatingPoint(build);
    EXPECT_TRUE(solution.Points.empty());
    EXPECT_TRUE(solution.ZeroIntervals.empty());
    EXPECT_FALSE(solution.HasOperatingPoint());
    // The range is what the three rising tables span.
    const auto& um = build.Branches().BranchUm;
    EXPECT_EQ(solution.RangeFrom, std::min({um[0][0], um[1][0], um[2][0]}));
    EXPECT_EQ(solution.RangeTo, std::max({um[0][4], um[1][4], um[2][4]}));
}

TEST(OperatingPointTest, AllWeightsZeroIsOneIntervalOverTheRange)
{
    Circuit circuit;
    circuit.weight = {"0", "0", "0"};
    const OperatingPointSolution solution = SolveOperatingPoint(Build(DefaultCurve(), circuit));
    EXPECT_TRUE(solution.Points.empty());
    ASSERT_EQ(solution.ZeroIntervals.size(), 1u);
    EXPECT_EQ(solution.ZeroIntervals[0].From, solution.RangeFrom);
    EXPECT_EQ(solution.ZeroIntervals[0].To, solution.RangeTo);
    EXPECT_NEAR(solution.RangeFrom, -403.32, 0.005);
    EXPECT_TRUE(solution.HasOperatingPoint());
}

TEST(OperatingPointTest, IdenticalBranchesOfOppositeDirectionCancelEverywhere)
{
    // Φ1 - Φ1 over a range that still holds branch 3's table voltages: the
    // zero stretches join into one interval, however many pieces it spans.
    Circuit circuit;
    circuit.length = {"0.16", "0.16", "0.23"};
    circuit.mmf = {"139.5", "139.5", "0"};
    circuit.area = {"7.8", "7.8", "4.2"};
    circuit.gap = {"0", "0", "0.1"};
    circuit.weight = {"1", "1", "0"};
    circuit.direction = {kDirectionDown, kDirectionUp, kDirectionDown};
    const OperatingPointSolution solution = SolveOperatingPoint(Build(DefaultCurve(), circuit));
    EXPECT_TRUE(solution.Points.empty());
    ASSERT_EQ(solution.ZeroIntervals.size(), 1u);
    EXPECT_EQ(solution.ZeroIntervals[0].From, solution.RangeFrom);
    EXPECT_EQ(solution.ZeroIntervals[0].To, solution.RangeTo);
}

TEST(OperatingPointTest, SumFarBelowTheFluxesKeepsItsSign)
{
    // Branches 1 and 3 cancel exactly; branch 2, of a cross-section of
    // 1e-20 cm², adds a flux some 1e-20 of theirs that is positive for
    // every Um (every B of the curve is positive). Rounded beside Φ1, it
    // would vanish and the sum would count as zero: a root, or an interval,
    // where the sum never vanishes.
    MagnetizationCurve curve = PositiveCurve();
    Circuit circuit;
    circuit.length = {"0.16", "0.055", "0.16"};
    circuit.mmf = {"139.5", "21", "139.5"};
    circuit.area = {"7.8", "1e-20", "7.8"};
    circuit.gap = {"0", "0", "0"};
    circuit.direction = {kDirectionDown, kDirectionDown, kDirectionUp};
    const CompletedBuild build = Build(curve, circuit);
    const OperatingPointSolution solution = SolveOperatingPoint(build);
    EXPECT_TRUE(solution.Points.empty()) << solution.Points.front().Um;
    EXPECT_TRUE(solution.ZeroIntervals.empty());
    EXPECT_FALSE(solution.HasOperatingPoint());

    // A flux of the other sign at one end makes one root, on the stretch
    // where branch 2 changes sign, never where Φ1 + Φ3 alone is zero.
    curve.CurveB = {-0.1, -0.05, 0.3, 0.4, 0.5};
    const OperatingPointSolution crossing = SolveOperatingPoint(Build(curve, circuit));
    EXPECT_TRUE(crossing.ZeroIntervals.empty());
    EXPECT_EQ(crossing.Points.size(), 1u);
}

TEST(OperatingPointTest, SaturatedEndsCancelling)
{
    // The straight-line curve saturates at 1 T. Branch 2, turned up and
    // shifted, cancels branch 1 where both are saturated.
    Circuit circuit;
    circuit.gap = {"0", "0", "0"};
    circuit.length = {"0.1", "0.1", "0.1"};
    circuit.mmf = {"0", "50", "0"};
    circuit.area = {"1", "1", "1"};
    circuit.weight = {"1", "1", "0"};
    circuit.direction = {kDirectionDown, kDirectionUp, kDirectionDown};
    // Branch 1 spans -100..100, branch 2 -50..150: g is zero exactly at the
    // two ends of the range and positive in between.
    const OperatingPointSolution ends = SolveOperatingPoint(Build(StraightLineCurve(), circuit));
    ASSERT_EQ(ends.Points.size(), 2u);
    EXPECT_EQ(ends.Points[0].Um, -100);
    EXPECT_EQ(ends.Points[1].Um, 150);
    EXPECT_TRUE(ends.ZeroIntervals.empty());

    // Branch 2 moved to 150..350 and weighted -1: g < 0 up to 100, zero
    // from 100 to 150 where both are saturated, positive after: a crossing
    // through a stretch, reported as the stretch alone.
    circuit.mmf = {"0", "250", "0"};
    circuit.weight = {"1", "-1", "0"};
    const OperatingPointSolution stretch = SolveOperatingPoint(Build(StraightLineCurve(), circuit));
    EXPECT_TRUE(stretch.Points.empty());
    ASSERT_EQ(stretch.ZeroIntervals.size(), 1u);
    EXPECT_EQ(stretch.ZeroIntervals[0].From, 100);
    EXPECT_EQ(stretch.ZeroIntervals[0].To, 150);
}

TEST(OperatingPointTest, VerticalCharacteristicSteppingOverZeroIsARoot)
{
    // Without length and gap, branch 1 is vertical at Um = F1: its lookup
    // steps from -1.6 S1 to +1.6 S1 there, and so does g, across zero. The
    // chart shows the summed curve rising through zero at that Um, inside
    // the range or at its low end (branch 3 starts at -403.32).
    for (const double mmf : {-300.0, -500.0}) {
        SCOPED_TRACE(mmf);
        Circuit circuit;
        circuit.length = {"0", "0.055", "0.23"};
        circuit.mmf = {std::to_string(mmf), "21", "0"};
        circuit.area = {"20", "4.9", "4.2"};
        const CompletedBuild build = Build(DefaultCurve(), circuit);
        const OperatingPointSolution solution = SolveOperatingPoint(build);
        ASSERT_EQ(solution.Points.size(), 1u);
        const OperatingPoint& point = solution.Points[0];
        EXPECT_EQ(point.Um, mmf);
        EXPECT_GT(G(build, std::nextafter(mmf, 0.0)), 0);
        EXPECT_LT(G(build, std::nextafter(mmf, -1000.0)), 0);
        EXPECT_TRUE(SameDouble(static_cast<double>(G(build, mmf)), point.Residual)) << "the residual shows the step";
    }
}

TEST(OperatingPointTest, OriginAloneGivesAZeroIntervalAcrossTheMmfs)
{
    // A curve of the origin alone: every branch is the single point (Fk, 0).
    const OperatingPointSolution solution = SolveOperatingPoint(Build(MirroredCurve({}), Circuit()));
    EXPECT_TRUE(solution.Points.empty());
    ASSERT_EQ(solution.ZeroIntervals.size(), 1u);
    EXPECT_EQ(solution.ZeroIntervals[0].From, 0);
    EXPECT_EQ(solution.ZeroIntervals[0].To, 139.5);
}

TEST(OperatingPointTest, FailedBuildGivesNoResult)
{
    Circuit circuit;
    circuit.area[1] = "4,9";  // a comma where the point is the separator
    std::optional<CompletedBuild> build;
    BranchCharacteristics branches;
    RecordingSink sink;
    EXPECT_EQ(MessageOf([&] { build = BuildCircuit(DefaultCurve(), branches, circuit.Request(), '.', sink); }),
              "'4,9' is not a valid floating point value");
    EXPECT_FALSE(build.has_value());

    circuit.area[1] = "4.9";
    circuit.weight = {"1e308", "1e308", "1"};  // the summed flux overflows
    EXPECT_EQ(MessageOf([&] { build = BuildCircuit(DefaultCurve(), branches, circuit.Request(), '.', sink); }),
              "Floating point overflow");
    EXPECT_FALSE(build.has_value());
}

TEST(OperatingPointTest, SolvingIsPureAndRepeatable)
{
    Circuit circuit;
    circuit.weight = {"1", "-0.5", "2"};
    const CompletedBuild build = Build(DefaultCurve(), circuit);
    const OperatingPointSolution first = SolveOperatingPoint(build);
    const OperatingPointSolution second = SolveOperatingPoint(build);
    ASSERT_EQ(first.Points.size(), second.Points.size());
    for (std::size_t r = 0; r < first.Points.size(); ++r) {
        EXPECT_TRUE(SameDouble(first.Points[r].Um, second.Points[r].Um));
        EXPECT_TRUE(SameDouble(first.Points[r].Residual, second.Points[r].Residual));
    }
}

}  // namespace
}  // namespace magcirc
