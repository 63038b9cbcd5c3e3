// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/summed_characteristic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "circuit_fixture.h"
#include "core/branch_flux_lookup.h"

namespace magcirc {
namespace {

using testing::ComputeBranches;
using testing::DefaultCurve;
using testing::DefaultParameters;
using testing::MessageOf;
using testing::MirroredCurve;
using testing::SameDouble;

// Collects every point the walk hands to its callback, along with the flux extent the walk
// returns.
struct Walk {
    std::vector<SummedPoint> points;
    double fluxExtent = 0;

    // Branches are numbered 1 to 3 here, not 0 to 2.
    int CountOf(int branch) const
    {
        int count = 0;
        for (const SummedPoint& p : points)
            count += p.Branch == branch;
        return count;
    }
    // Gives 0 when the walk emitted nothing.
    int LastPass() const { return points.empty() ? 0 : points.back().Pass; }
};

class WalkTest : public ::testing::Test {
protected:
    MagnetizationCurve curve = DefaultCurve();
    CircuitParameters parameters = DefaultParameters();

    Walk Run()
    {
        // Fills the entries past the last index with −1e9 volts and NaN flux. A walk that read
        // them would emit a far-left Um, a NaN sum or an index at or past the last one, and the
        // checks below would catch it.
        BranchCharacteristics branches = ComputeBranches(curve, parameters);
        // Whatever lies beyond the last index must not steer the walk.
        for (int k = 0; k < kBranchCount; ++k) {
            for (int i = curve.CurveLastIndex + 1; i < kCurveCapacity; ++i) {
                branches.BranchUm[k][i] = -1e9;
                branches.BranchFlux[k][i] = std::numeric_limits<double>::quiet_NaN();
            }
        }
        Walk walk;
        // The entry extent passed in is the one ComputeFluxExtent gives. The walk returns it, or a
        // larger magnitude it meets.
        walk.fluxExtent = BuildSummedCharacteristic(branches, curve.CurveLastIndex, parameters.Weight,
                                                    ComputeFluxExtent(branches, curve.CurveLastIndex),
                                                    [&](const SummedPoint& p) { walk.points.push_back(p); });
        return walk;
    }
};

// Every branch emits its own indices in order, from 0, never its last one;
// and rising tables give a summed curve in rising order of Um.
void ExpectWellFormed(const Walk& walk, int lastIndex)
{
    // Indexed by branch number, so slot 0 goes unused. Each branch's next expected index starts at
    // 0.
    std::array<int, 4> next{0, 0, 0, 0};
    for (std::size_t i = 0; i < walk.points.size(); ++i) {
        const SummedPoint& p = walk.points[i];
        EXPECT_EQ(p.Index, next[p.Branch]++) << "point " << i;
        EXPECT_LT(p.Index, lastIndex) << "point " << i;
        if (i > 0) {
            // Um never falls between consecutive points, and neither does the pass number.
            EXPECT_LE(walk.points[i - 1].Um, p.Um) << "point " << i;
            EXPECT_LE(walk.points[i - 1].Pass, p.Pass) << "point " << i;
        }
    }
}

TEST_F(WalkTest, DefaultCircuit)
{
    const Walk walk = Run();
    // Three branches times twenty points each, indices 0 to 19 below the last index 20.
    ASSERT_EQ(walk.points.size(), 60u);
    ExpectWellFormed(walk, 20);
    EXPECT_EQ(walk.CountOf(1), 20);
    EXPECT_EQ(walk.CountOf(2), 20);
    EXPECT_EQ(walk.CountOf(3), 20);

    // Passes 1 to 9: branch 3 alone, one point each.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(walk.points[i].Branch, 3) << i;
        EXPECT_EQ(walk.points[i].Pass, i + 1) << i;
    }
    // The first sum is −12.48 − 7.84 − 6.72 = −27.04.
    EXPECT_NEAR(walk.points[0].Um, -403.32, 0.005);
    EXPECT_NEAR(walk.points[0].SummedFlux, -27.04, 1e-12);
    // Pass 10: branch 1, then branch 2.
    EXPECT_EQ(walk.points[9].Pass, 10);
    EXPECT_EQ(walk.points[9].Branch, 1);
    EXPECT_NEAR(walk.points[9].Um, -52.5, 1e-12);
    EXPECT_EQ(walk.points[10].Pass, 10);
    EXPECT_EQ(walk.points[10].Branch, 2);
    EXPECT_EQ(walk.points[10].Um, -45);
    // The last point comes in pass 47; every later pass is idle.
    EXPECT_EQ(walk.points.back().Branch, 3);
    EXPECT_EQ(walk.points.back().Index, 19);
    // Forty-seven passes hold every point; the walk runs on idle after that.
    EXPECT_EQ(walk.points.back().Pass, 47);
    EXPECT_NEAR(walk.points.back().Um, 308.94, 0.005);
    EXPECT_NEAR(walk.points.back().SummedFlux, 26.83, 0.005);

    // The extent here is the magnitude of the first sum.
    EXPECT_NEAR(walk.fluxExtent, 27.04, 1e-12);
}

TEST_F(WalkTest, SumsWithExtendedIntermediates)
{
    const Walk walk = Run();
    ASSERT_EQ(walk.points.size(), 60u);
    // -12.48 - 7.84 - 6.72 rounds to -27.039999999999999 in double steps.
    EXPECT_TRUE(SameDouble(-27.040000000000003, walk.points[0].SummedFlux));
    EXPECT_TRUE(SameDouble(27.040000000000003, walk.fluxExtent));
    // Branch 1, index 8 (pass 36): a double lookup gives 7.0722241149249916.
    // Branch 1, index 12 (pass 40): double sums give 19.027003547978918.
    for (const SummedPoint& p : walk.points) {
        if (p.Branch == 1 && p.Index == 8) {
            EXPECT_TRUE(SameDouble(7.0722241149249925, p.SummedFlux));
        }
        if (p.Branch == 1 && p.Index == 12) {
            EXPECT_TRUE(SameDouble(19.027003547978914, p.SummedFlux));
        }
    }
}

TEST_F(WalkTest, IdenticalBranchesComeThreeAPassInBranchOrder)
{
    // With all three branches alike, every pass emits one point from each, in order 1, 2, 3, with
    // the same Um and sum. Twenty passes cover all 60 points.
    parameters.GapLength = {0, 0, 0};
    parameters.SteelLength = {0.16, 0.16, 0.16};
    parameters.Mmf = {139.5, 139.5, 139.5};
    parameters.CrossSection = {7.8, 7.8, 7.8};
    const Walk walk = Run();
    ASSERT_EQ(walk.points.size(), 60u);
    for (std::size_t i = 0; i < walk.points.size(); ++i) {
        EXPECT_EQ(walk.points[i].Branch, static_cast<int>(i % 3) + 1) << i;
        EXPECT_EQ(walk.points[i].Pass, static_cast<int>(i / 3) + 1) << i;
        // i − i % 3 is the first point of the same pass.
        EXPECT_EQ(walk.points[i].Um, walk.points[i - i % 3].Um) << i;
        EXPECT_EQ(walk.points[i].SummedFlux, walk.points[i - i % 3].SummedFlux) << i;
    }
    EXPECT_EQ(walk.LastPass(), 20);
}

TEST_F(WalkTest, EqualVoltagesFollowTheVisitsNotTheBranchNumbers)
{
    parameters.GapLength = {0, 0, 0};
    parameters.SteelLength = {0.16, 0.16, 0.16};
    parameters.Mmf = {10, 5, 10};
    parameters.CrossSection = {1, 1, 1};
    const Walk walk = Run();
    ASSERT_GE(walk.points.size(), 5u);
    struct Expected {
        int pass, branch;
        double um;
    };
    // Branch 2's lower Mmf shifts its curve 5 A left. Branches 3 and 1 both reach −182, yet branch
    // 3 comes in pass 1 and branch 1 only in pass 2.
    const Expected expected[] = {{1, 2, -187}, {1, 3, -182}, {2, 1, -182}, {2, 2, -123}, {2, 3, -118}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(walk.points[i].Pass, expected[i].pass) << i;
        EXPECT_EQ(walk.points[i].Branch, expected[i].branch) << i;
        EXPECT_NEAR(walk.points[i].Um, expected[i].um, 1e-12) << i;
    }
    ExpectWellFormed(walk, 20);
}

TEST_F(WalkTest, OneCurvePointLeavesBranchOneOut)
{
    // A single mirrored point gives branches 3 and 2 two points each, indices 0 and 1, in that
    // order. Branch 1 emits none.
    curve = MirroredCurve({{20, 0.22}});
    const Walk walk = Run();
    ASSERT_EQ(walk.points.size(), 4u);
    const int branches[] = {3, 3, 2, 2};
    const int indices[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(walk.points[i].Branch, branches[i]) << i;
        EXPECT_EQ(walk.points[i].Index, indices[i]) << i;
    }
}

TEST_F(WalkTest, ABranchFarToTheLeftComesFirstAndTheOthersAreNotDrained)
{
    // Branch 3's Mmf of −1000 puts its whole curve left of the others, so its 20 points come
    // first. Branch 1 then stops after 4 points, the last at Um 75.5, for 44 in all.
    parameters.Mmf[2] = -1000;
    const Walk walk = Run();
    ASSERT_EQ(walk.points.size(), 44u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(walk.points[i].Branch, 3) << i;
    EXPECT_EQ(walk.CountOf(2), 20);
    EXPECT_EQ(walk.CountOf(1), 4);
    double lastOfBranchOne = 0;
    for (const SummedPoint& p : walk.points) {
        if (p.Branch == 1)
            lastOfBranchOne = p.Um;
    }
    EXPECT_NEAR(lastOfBranchOne, 75.5, 1e-12);
    ExpectWellFormed(walk, 20);
}

// Whichever branch lies wholly below the other two yields all of its points
// first; whichever lies wholly above them yields none.
class WalkFarBranchTest : public WalkTest, public ::testing::WithParamInterface<int> {};

TEST_P(WalkFarBranchTest, ToTheLeftComesFirst)
{
    const int branch = GetParam();
    // Whichever branch is shifted left, its points fill the first twenty places, one per pass.
    parameters.Mmf[branch - 1] = -1000;
    const Walk walk = Run();
    ASSERT_GE(walk.points.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(walk.points[i].Branch, branch) << i;
        EXPECT_EQ(walk.points[i].Pass, i + 1) << i;
    }
    ExpectWellFormed(walk, 20);
}

TEST_P(WalkFarBranchTest, ToTheRightNeverEmits)
{
    const int branch = GetParam();
    // A branch shifted to +1000 lies right of both others and emits nothing, while each other
    // branch emits all 20 points.
    parameters.Mmf[branch - 1] = 1000;
    const Walk walk = Run();
    EXPECT_EQ(walk.CountOf(branch), 0);
    for (int other = 1; other <= 3; ++other) {
        if (other != branch)
            EXPECT_EQ(walk.CountOf(other), 20) << other;
    }
    EXPECT_EQ(walk.points.size(), 40u);
    ExpectWellFormed(walk, 20);
}

INSTANTIATE_TEST_SUITE_P(Branches, WalkFarBranchTest, ::testing::Values(1, 2, 3));

TEST_F(WalkTest, ABranchWithoutLengthRisesVerticallyOnePointAPass)
{
    // With no steel length, branch 1's Um stays at 139.5 for every point. It advances one point
    // per pass while branch 3 gets through only 16, 56 points in all.
    parameters.SteelLength[0] = 0;
    const Walk walk = Run();
    EXPECT_EQ(walk.points.size(), 56u);
    EXPECT_EQ(walk.CountOf(3), 16);
    std::vector<const SummedPoint*> first;
    for (const SummedPoint& p : walk.points) {
        if (p.Branch == 1)
            first.push_back(&p);
    }
    ASSERT_EQ(first.size(), 20u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->Um, 139.5);
        if (i > 0) {
            EXPECT_EQ(first[i]->Pass, first[i - 1]->Pass + 1);
        }
    }
    // Along that vertical line the sum grows from about 0.57 to 25.30.
    EXPECT_NEAR(first.front()->SummedFlux, 0.57, 0.005);
    EXPECT_NEAR(first.back()->SummedFlux, 25.30, 0.005);
    ExpectWellFormed(walk, 20);
}

TEST_F(WalkTest, ZeroWeightsEmitTheSamePointsWithZeroSums)
{
    const Walk weighted = Run();
    // Zero weights change only the sums, not which point comes when. The extent never rises above
    // the entry 12.48.
    parameters.Weight = {0, 0, 0};
    const Walk walk = Run();
    ASSERT_EQ(walk.points.size(), weighted.points.size());
    for (std::size_t i = 0; i < walk.points.size(); ++i) {
        EXPECT_EQ(walk.points[i].Branch, weighted.points[i].Branch) << i;
        EXPECT_EQ(walk.points[i].Index, weighted.points[i].Index) << i;
        EXPECT_EQ(walk.points[i].Pass, weighted.points[i].Pass) << i;
        EXPECT_EQ(walk.points[i].SummedFlux, 0.0) << i;
    }
    EXPECT_EQ(walk.fluxExtent, 12.48) << "the entry value stays";
}

TEST_F(WalkTest, NegativeWeightsSubtract)
{
    // Weights 1, −1, 0 give φ1 − φ2 at every point, checked against BranchFluxAt at the point's
    // Um.
    parameters.Weight = {1, -1, 0};
    const Walk walk = Run();
    const BranchCharacteristics branches = ComputeBranches(curve, parameters);
    ASSERT_EQ(walk.points.size(), 60u);
    // Starts at the entry extent, since the walk only raises it for a larger magnitude.
    double largest = 12.48;
    for (const SummedPoint& p : walk.points) {
        const double phi1 = BranchFluxAt(branches, 20, 1, p.Um);
        const double phi2 = BranchFluxAt(branches, 20, 2, p.Um);
        EXPECT_NEAR(p.SummedFlux, phi1 - phi2, 1e-12) << "branch " << p.Branch << " index " << p.Index;
        largest = std::max(largest, std::fabs(p.SummedFlux));
    }
    EXPECT_EQ(walk.fluxExtent, largest);
}

TEST_F(WalkTest, TwentyPointsStayWithinTheBudget)
{
    std::vector<std::pair<double, double>> points;
    for (int k = 1; k <= 20; ++k)
        points.emplace_back(10.0 * k * k, 1.6 * k / (k + 2.0));
    curve = MirroredCurve(points);
    parameters.Mmf = {0, 0, 0};
    parameters.GapLength = {0, 0, 0};
    parameters.SteelLength = {0.1, 0.1, 0.1};
    const Walk walk = Run();
    EXPECT_EQ(walk.points.size(), 120u);
    EXPECT_LT(walk.LastPass(), kWalkPasses);
    ExpectWellFormed(walk, 40);

    // The same curve under the default, uneven circuit still fits within kWalkPasses.
    parameters = DefaultParameters();
    const Walk uneven = Run();
    EXPECT_LE(uneven.points.size(), 120u);
    EXPECT_LT(uneven.LastPass(), kWalkPasses);
    ExpectWellFormed(uneven, 40);
}

TEST_F(WalkTest, OriginAloneGivesNoPoint)
{
    // With only the origin nothing is emitted and the extent stays at 0.
    curve = MirroredCurve({});
    const Walk walk = Run();
    EXPECT_TRUE(walk.points.empty());
    EXPECT_EQ(walk.fluxExtent, 0.0);
}

TEST(Walk, AnOverflowingSumStopsTheWalkAfterThePointsHandedSoFar)
{
    BranchCharacteristics branches;
    for (int k = 0; k < kBranchCount; ++k) {
        // Four entries per branch, so the last index is 3.
        branches.BranchUm[k] = {0, 1, 2, 3};
        branches.BranchFlux[k] = {1, 1e300, 1e300, 1e300};
    }
    std::vector<SummedPoint> handed;
    EXPECT_EQ(
        MessageOf([&] {
            // Weight 1e10 on branch 1 alone: pass 1's sums, 1e10 × 1 at most, fit. Branch 1's next
            // point, 1e10 × 1e300, overflows and throws.
            BuildSummedCharacteristic(branches, 3, {1e10, 0, 0}, 0, [&](const SummedPoint& p) { handed.push_back(p); });
        }),
        "Floating point overflow");
    ASSERT_EQ(handed.size(), 3u) << "pass 1 sums fit; branch 1's second point does not";
    // The last point handed before the throw carries branch 1's first sum, 1e10 × 1.
    EXPECT_EQ(handed[2].SummedFlux, 1e10);
}

TEST(Walk, EntryExtentRisesOnlyForALargerMagnitude)
{
    BranchCharacteristics branches;
    for (int k = 0; k < kBranchCount; ++k) {
        branches.BranchUm[k] = {0, 1, 2};
        branches.BranchFlux[k] = {-2, 0, 2};
    }
    auto run = [&](double entry, std::array<double, 3> weights) {
        return BuildSummedCharacteristic(branches, 2, weights, entry, [](const SummedPoint&) {});
    };
    // Unit weights give end sums of ±6 (three branches at ±2), so an entry of 1 rises to 6 and an
    // entry of 7 stays. A single weight of −1 gives magnitude 2.
    EXPECT_EQ(run(1, {1, 1, 1}), 6);
    EXPECT_EQ(run(7, {1, 1, 1}), 7);
    EXPECT_EQ(run(0, {-1, 0, 0}), 2);
}

// Where the bound says a circuit stays in range, the checked calculation
// never throws and stores exactly what the unchecked one stores: random
// circuits of every magnitude, many of them close to the bound.
TEST(CalculationStaysInRange, HoldsForEveryValueTheBuildStores)
{
    // The fixed seed makes each run draw the same 4000 circuits.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    // Products of two such numbers reach past the bound; three fields of
    // each kind and every curve entry have to stay below it.
    std::uniform_int_distribution<int> exponent(-5, 152);
    std::uniform_int_distribution<int> count(1, 20);
    // Up to about 1e153 in magnitude; a product of two reaches about 1e306.
    const auto magnitude = [&] { return mantissa(random) * std::pow(10.0, exponent(random)); };
    int inRange = 0;
    int nearTheBound = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::pair<double, double>> points;
        const int n = count(random);
        const double hScale = std::pow(10.0, exponent(random));
        const double bScale = std::pow(10.0, exponent(random));
        for (int k = 1; k <= n; ++k)
            points.emplace_back(hScale * k * k, bScale * k / (k + 3.0));
        const MagnetizationCurve curve = MirroredCurve(points);
        CircuitParameters parameters;
        for (int k = 0; k < kBranchCount; ++k) {
            parameters.GapLength[k] = magnitude();
            parameters.SteelLength[k] = magnitude();
            parameters.Mmf[k] = magnitude();
            parameters.CrossSection[k] = magnitude();
            parameters.Weight[k] = magnitude();
        }
        const PerBranch<double> signs{1, -1, 1};
        // Circuits the bound rejects are skipped, since only accepted ones must run without a
        // throw.
        if (!CalculationStaysInRange(curve, parameters, signs))
            continue;
        ++inRange;

        BranchCharacteristics checked;
        checked.FluxSign = signs;
        BranchCharacteristics unchecked = checked;
        const int last = curve.CurveLastIndex;
        double largest = 0;
        std::vector<SummedPoint> checkedSum;
        std::vector<SummedPoint> uncheckedSum;
        // MessageOf gives "<no error>" when nothing is thrown. The checked path computes every
        // index, then walks with the default lookup.
        EXPECT_EQ(MessageOf([&] {
                      for (int i = 0; i <= last; ++i)
                          ComputeBranchPoint(curve, parameters, checked, i);
                      BuildSummedCharacteristic(checked, last, parameters.Weight, 0,
                                                [&](const SummedPoint& p) { checkedSum.push_back(p); });
                  }),
                  "<no error>")
            << "round " << round;
        // The unchecked path runs the same steps with KnownInRange and an explicit
        // BranchFluxLookup.
        for (int i = 0; i <= last; ++i)
            ComputeBranchPoint<RangeCheck::KnownInRange>(curve, parameters, unchecked, i);
        BuildSummedCharacteristic<RangeCheck::KnownInRange>(unchecked, BranchFluxLookup(unchecked, last), last,
                                                            parameters.Weight, 0,
                                                            [&](const SummedPoint& p) { uncheckedSum.push_back(p); });

        // The stored tables must match exactly, and every sum must match bit for bit through
        // SameDouble.
        EXPECT_EQ(checked.BranchUm, unchecked.BranchUm) << "round " << round;
        EXPECT_EQ(checked.BranchFlux, unchecked.BranchFlux) << "round " << round;
        ASSERT_EQ(checkedSum.size(), uncheckedSum.size()) << "round " << round;
        for (std::size_t i = 0; i < checkedSum.size(); ++i) {
            EXPECT_TRUE(SameDouble(checkedSum[i].SummedFlux, uncheckedSum[i].SummedFlux)) << "round " << round;
            largest = std::max(largest, std::fabs(checkedSum[i].SummedFlux));
        }
        for (int k = 0; k < kBranchCount; ++k)
            for (int i = 0; i <= last; ++i)
                largest = std::max({largest, std::fabs(checked.BranchUm[k][i]), std::fabs(checked.BranchFlux[k][i])});
        // A circuit counts as near the bound when any value it stores exceeds 1e295 in magnitude.
        if (largest > 1e295)
            ++nearTheBound;
    }
    // Without circuits close to the bound the test would prove little.
    EXPECT_GT(inRange, 100);
    // Enough accepted circuits, and enough near the bound, for the comparison to test anything.
    EXPECT_GT(nearTheBound, 20);
}

}  // namespace
}  // namespace magcirc
