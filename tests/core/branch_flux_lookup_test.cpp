// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_flux_lookup.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "circuit_fixture.h"

namespace magcirc {
namespace {

using testing::SameDouble;

// Puts one table at branch index `branch` and fills the other two branches with
// values that would change every answer if the lookup read them.
BranchCharacteristics OneTable(int branch, const std::vector<double>& u, const std::vector<double>& p)
{
    BranchCharacteristics branches;
    for (auto& row : branches.BranchUm)
        row.fill(-1000);
    for (auto& row : branches.BranchFlux)
        row.fill(999);
    for (std::size_t i = 0; i < u.size(); ++i) {
        branches.BranchUm[branch][i] = u[i];
        branches.BranchFlux[branch][i] = p[i];
    }
    // Beyond the last index: never read.
    branches.BranchUm[branch][u.size()] = 1e9;
    branches.BranchFlux[branch][u.size()] = -1e9;
    return branches;
}

struct LookupCase {
    const char* table;
    std::vector<double> u;
    std::vector<double> p;
    double x;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const LookupCase& c)
{
    return out << c.table << " at " << c.x;
}

class BranchFluxAtTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(BranchFluxAtTest, InterpolatesOrHoldsTheEndValue)
{
    const LookupCase& c = GetParam();
    const int last = static_cast<int>(c.u.size()) - 1;
    for (int branch = 0; branch < kBranchCount; ++branch) {
        const BranchCharacteristics branches = OneTable(branch, c.u, c.p);
        EXPECT_TRUE(SameDouble(c.expected, BranchFluxAt(branches, last, branch, c.x)))
            << c.table << ", branch " << branch + 1 << ", x = " << c.x;
        EXPECT_TRUE(SameDouble(c.expected, BranchFluxLookup(branches, last).At(branch, c.x)))
            << c.table << ", branch " << branch + 1 << ", x = " << c.x << " (build lookup)";
    }
}

const std::vector<double> kStepU{0, 1, 1, 2};
const std::vector<double> kStepP{0, 10, 20, 30};
const std::vector<double> kFallingU{3, 2, 1};
const std::vector<double> kFallingP{10, 20, 30};
const std::vector<double> kFlatU{139.5, 139.5, 139.5};
const std::vector<double> kFlatP{-5, 0, 5};

INSTANTIATE_TEST_SUITE_P(
    Cases, BranchFluxAtTest,
    ::testing::Values(
        // A vertical step: at the step the first of its two points counts.
        LookupCase{"step", kStepU, kStepP, -1, 0}, LookupCase{"step", kStepU, kStepP, 0, 0},
        LookupCase{"step", kStepU, kStepP, 0.5, 5}, LookupCase{"step", kStepU, kStepP, 1, 10},
        LookupCase{"step", kStepU, kStepP, 1.5, 25}, LookupCase{"step", kStepU, kStepP, 2, 30},
        LookupCase{"step", kStepU, kStepP, 3, 30},
        // A rising table gives its own fluxes at inner voltages, by a quotient of 1.
        LookupCase{"rising", {-2, 0.1, 0.3, 7}, {-1, 0.7, 1.3, 2}, 0.3, 1.3},
        LookupCase{"rising", {-2, 0.1, 0.3, 7}, {-1, 0.7, 1.3, 2}, 0.1, 0.7},
        LookupCase{"rising", {-2, 0.25, 0.75, 7}, {-1, 0.5, 1.5, 2}, 0.5, 1},
        LookupCase{"rising", {-2, 0.25, 0.75, 7}, {-1, 0.5, 1.5, 2}, 3.875, 1.75},
        // A falling table: below its smallest voltage the first flux, at or above it the last.
        LookupCase{"falling", kFallingU, kFallingP, 0.5, 10}, LookupCase{"falling", kFallingU, kFallingP, 1, 30},
        LookupCase{"falling", kFallingU, kFallingP, 2.5, 30}, LookupCase{"falling", kFallingU, kFallingP, 5, 30},
        // Every voltage the same (no steel length, no gap).
        LookupCase{"flat", kFlatU, kFlatP, 139.49, -5}, LookupCase{"flat", kFlatU, kFlatP, 139.5, 5},
        LookupCase{"flat", kFlatU, kFlatP, 1e6, 5},
        // One entry: the origin alone.
        LookupCase{"single", {21}, {0.25}, -1e300, 0.25}, LookupCase{"single", {21}, {0.25}, 21, 0.25},
        LookupCase{"single", {21}, {0.25}, 1e300, 0.25}));

// The build's lookup takes a shortcut for tables that never fall, a cursor
// that remembers where the last voltage fell; it must answer exactly as the
// plain lookup for every kind of table and voltage, whether the voltages come
// rising (as the walk asks), falling or in no order, and from whatever cursor
// the caller hands it.
TEST(BranchFluxLookup, AnswersExactlyAsTheScan)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> spread(-500, 500);
    std::uniform_int_distribution<int> coin(0, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 400; ++round) {
        const int last = round % 41;
        BranchCharacteristics branches;
        for (int k = 0; k < kBranchCount; ++k) {
            for (int i = 0; i <= last; ++i) {
                branches.BranchUm[k][i] = spread(random);
                branches.BranchFlux[k][i] = spread(random) / 40;
            }
        }
        // Branch 1 rises with repeated voltages (vertical steps), branch 2 is
        // flat or falling, branch 3 stays in random order.
        std::sort(branches.BranchUm[0].begin(), branches.BranchUm[0].begin() + last + 1);
        for (int i = 1; i <= last; ++i) {
            if (coin(random) == 0)
                branches.BranchUm[0][i] = branches.BranchUm[0][i - 1];
        }
        if (round % 2 == 0) {
            branches.BranchUm[1].fill(139.5);
        } else {
            std::sort(branches.BranchUm[1].begin(), branches.BranchUm[1].begin() + last + 1, std::greater<>());
        }
        if (round % 50 == 7)
            branches.BranchUm[0][last / 2] = nan;

        BranchFluxLookup lookup(branches, last);
        for (int branch = 0; branch < kBranchCount; ++branch) {
            std::vector<double> probes{-inf, inf, nan, -1e300, 1e300, 0.0, -0.0, 139.5};
            for (int i = 0; i <= last; ++i) {
                const double u = branches.BranchUm[branch][i];
                probes.insert(probes.end(), {u, std::nextafter(u, -inf), std::nextafter(u, inf)});
            }
            for (int i = 0; i < 20; ++i)
                probes.push_back(spread(random));
            std::vector<double> rising = probes;
            std::erase_if(rising, [](double x) { return std::isnan(x); });
            std::sort(rising.begin(), rising.end());
            const std::vector<double> falling(rising.rbegin(), rising.rend());
            for (const std::vector<double>* order : {&std::as_const(probes), &std::as_const(rising), &falling}) {
                for (const double x : *order) {
                    const double plain = BranchFluxAt(branches, last, branch, x);
                    const double quick = lookup.At(branch, x);
                    EXPECT_TRUE(std::isnan(plain) ? std::isnan(quick) : SameDouble(plain, quick))
                        << "round " << round << ", branch " << branch + 1 << ", x = " << x;
                }
            }
            for (const double x : probes) {
                const double plain = BranchFluxAt(branches, last, branch, x);
                for (int from = -1; from <= last; ++from) {
                    const double hinted = lookup.At(branch, x, from);
                    EXPECT_TRUE(std::isnan(plain) ? std::isnan(hinted) : SameDouble(plain, hinted))
                        << "round " << round << ", branch " << branch + 1 << ", x = " << x << ", from " << from;
                }
            }
        }
    }
}

TEST(BranchFluxAt, InterpolatesWithExtendedIntermediates)
{
    // Branch 1 of the default circuit between its entries 1 and 2: double
    // intermediates would give -12.041932499999948.
    const BranchCharacteristics branches =
        testing::ComputeBranches(testing::DefaultCurve(), testing::DefaultParameters());
    EXPECT_TRUE(SameDouble(-12.04193249999995, BranchFluxAt(branches, 20, 0, 32.430000000005187)));
}

}  // namespace
}  // namespace magcirc
