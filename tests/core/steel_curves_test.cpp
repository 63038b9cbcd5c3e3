// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/steel_curves.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "circuit_fixture.h"
#include "core/operating_point.h"

namespace magcirc {
namespace {

using testing::DefaultCurve;
using testing::DefaultFields;
using testing::RecordingSink;

// The textbook tables, typed in again from the book: B 0.2 to 1.4 T in steps
// of 0.1 for every grade, H in A/m.
struct Grade {
    // The key is what FindSteelCurve takes; h holds the 13 field strengths for B = 0.2 … 1.4 T.
    const char* key;
    const char* name;
    std::array<double, 13> h;
};

const std::vector<Grade> kBook{
    {"1211", "Сталь 1211", {86, 120, 140, 171, 211, 261, 318, 397, 502, 647, 843, 1149, 1650}},
    {"1411", "Сталь 1411", {44, 56, 67, 77, 90, 109, 133, 166, 217, 298, 444, 722, 1410}},
    {"1511", "Сталь 1511", {52, 75, 96, 114, 148, 192, 254, 325, 414, 538, 730, 1080, 1940}},
    {"2013", "Сталь 2013", {37, 50, 56, 63, 70, 78, 88, 99, 110, 125, 151, 200, 320}},
    {"cast", "Литая сталь", {160, 240, 320, 400, 488, 584, 682, 798, 924, 1090, 1290, 1590, 2090}},
};

// The lookup is exact and case-sensitive: a near miss, an empty key and "Cast" all find nothing.
TEST(SteelCurvesTest, DefaultFirstThenTheGradesInOrder)
{
    std::vector<std::string> keys;
    for (const SteelCurve& steel : SteelCurves())
        keys.emplace_back(steel.Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"default", "1211", "1411", "1511", "2013", "cast"}));
    EXPECT_FALSE(FindSteelCurve("1212").has_value());
    EXPECT_FALSE(FindSteelCurve("").has_value());
    EXPECT_FALSE(FindSteelCurve("Cast").has_value());
}

TEST(SteelCurvesTest, EveryGradeIsItsBookTableMirrored)
{
    for (const Grade& grade : kBook) {
        SCOPED_TRACE(grade.key);
        const std::optional<SteelCurve> steel = FindSteelCurve(grade.key);
        ASSERT_TRUE(steel.has_value());
        EXPECT_EQ(steel->DisplayName, grade.name);
        const MagnetizationCurve curve = SteelMagnetizationCurve(*steel);
        // Thirteen book points mirror around the origin at index 13, so the last index is 26. For
        // k = 1, index 14 holds B = 0.2 and index 12 holds −0.2 with −h[0].
        ASSERT_EQ(curve.CurvePointCount, 13);
        ASSERT_EQ(curve.CurveLastIndex, 26);
        EXPECT_EQ(curve.CurveH[13], 0);
        EXPECT_EQ(curve.CurveB[13], 0);
        for (int k = 1; k <= 13; ++k) {
            const double b = (k + 1) / 10.0;
            EXPECT_EQ(curve.CurveH[13 + k], grade.h[k - 1]) << k;
            EXPECT_EQ(curve.CurveB[13 + k], b) << k;
            EXPECT_EQ(curve.CurveH[13 - k], -grade.h[k - 1]) << k;
            EXPECT_EQ(curve.CurveB[13 - k], -b) << k;
        }
        // Every slot past the last index up to the capacity stays zero.
        for (int i = 27; i < kCurveCapacity; ++i)
            EXPECT_EQ(curve.CurveH[i], 0) << i;
    }
}

// The "default" entry reproduces the fixture's built-in curve array for array.
TEST(SteelCurvesTest, DefaultEntryIsTheBuiltInCurve)
{
    const std::optional<SteelCurve> steel = FindSteelCurve("default");
    ASSERT_TRUE(steel.has_value());
    const MagnetizationCurve curve = SteelMagnetizationCurve(*steel);
    const MagnetizationCurve builtIn = DefaultCurve();
    EXPECT_EQ(curve.CurvePointCount, builtIn.CurvePointCount);
    EXPECT_EQ(curve.CurveLastIndex, builtIn.CurveLastIndex);
    EXPECT_EQ(curve.CurveH, builtIn.CurveH);
    EXPECT_EQ(curve.CurveB, builtIn.CurveB);
}

TEST(SteelCurvesTest, EveryCurveBuildsTheDefaultCircuitToOneOperatingPoint)
{
    for (const SteelCurve& steel : SteelCurves()) {
        SCOPED_TRACE(std::string(steel.Key));
        BranchCharacteristics branches;
        BuildRequest request;
        request.fields = DefaultFields();
        RecordingSink sink;
        const CompletedBuild build = BuildCircuit(SteelMagnetizationCurve(steel), branches, request, ',', sink);
        // Branch 1's series receives one point per curve index, the origin included: 2 × 13 + 1 =
        // 27 for a book grade.
        EXPECT_EQ(sink.PointsOf(CharacteristicsSeries::Branch1).size(), 2 * steel.H.size() + 1);
        const OperatingPointSolution solution = SolveOperatingPoint(build);
        // Every curve, the default included, must give exactly one operating point whose residual
        // is within 1e-13 of zero.
        ASSERT_EQ(solution.Points.size(), 1u);
        EXPECT_NEAR(solution.Points[0].Residual, 0, 1e-13);
    }
}

}  // namespace
}  // namespace magcirc
