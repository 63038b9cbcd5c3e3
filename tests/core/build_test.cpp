// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/build.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "circuit_fixture.h"

namespace magcirc {
namespace {

using testing::DefaultCurve;
using testing::DefaultFields;
using testing::MessageOf;
using testing::MirroredCurve;
using testing::RecordingSink;
using testing::SameDouble;
using testing::SinkEvent;

using enum CharacteristicsSeries;

constexpr double kStale = -777;

class BuildTest : public ::testing::Test {
protected:
    MagnetizationCurve curve = DefaultCurve();
    BranchCharacteristics branches;
    BuildRequest request;
    RecordingSink sink;
    char separator = ',';

    BuildTest()
    {
        request.fields = DefaultFields();
        // Index 0 in every branch leaves FluxSign at 1 (see the default test); the up-direction
        // test shows that 1 turns its branch to -1 while -1 keeps 1.
        request.directionIndex = {0, 0, 0};
        // What an earlier build left, so that whatever this one writes shows.
        for (auto& row : branches.BranchUm)
            row.fill(kStale);
        for (auto& row : branches.BranchFlux)
            row.fill(kStale);
        // FluxSign is filled as well, so that ExpectUntouched can tell whether a build wrote any
        // sign.
        branches.FluxSign = {kStale, kStale, kStale};
    }

    // Returns the Error message, or "<no error>". The sink keeps its events across calls, so a
    // test that builds twice clears sink.events before the second build.
    std::string Build()
    {
        return MessageOf([&] { RunBuild(curve, branches, request, separator, sink); });
    }

    // A build that stops on a bad field must have handed exactly the six Clear events, in the
    // order of kAllCharacteristicsSeries, and nothing after them. ASSERT_EQ leaves the helper on a
    // wrong count, so the loop never indexes past the end.
    void ExpectOnlyTheClears() const
    {
        ASSERT_EQ(sink.events.size(), 6u);
        for (std::size_t s = 0; s < 6; ++s) {
            EXPECT_EQ(sink.events[s].kind, SinkEvent::Clear);
            EXPECT_EQ(sink.events[s].series, kAllCharacteristicsSeries[s]);
        }
    }

    // Checks every slot up to kCurveCapacity, not only the slots up to the curve's last index, so
    // a stray write anywhere in the tables shows.
    void ExpectUntouched() const
    {
        EXPECT_EQ(branches.FluxSign, (std::array<double, 3>{kStale, kStale, kStale}));
        for (int k = 0; k < kBranchCount; ++k) {
            for (int i = 0; i < kCurveCapacity; ++i) {
                EXPECT_EQ(branches.BranchUm[k][i], kStale);
                EXPECT_EQ(branches.BranchFlux[k][i], kStale);
            }
        }
    }
};

TEST_F(BuildTest, DefaultCircuitHandsEveryEffectInTheVisibleOrder)
{
    ASSERT_EQ(Build(), "<no error>");
    const auto& e = sink.events;
    // The expected count is built from 6 clears, 63 branch points (21 curve indices by 3
    // branches), 2 abscissa points, 60 summed points, 2 ordinate points, 7 memo lines and 1 Show.
    ASSERT_EQ(e.size(), 6u + 63 + 2 + 60 + 2 + 7 + 1);

    std::size_t at = 0;
    for (const CharacteristicsSeries s : {Branch1, Branch2, Branch3, Sum, AbscissaLine, OrdinateLine}) {
        EXPECT_EQ(e[at].kind, SinkEvent::Clear);
        EXPECT_EQ(e[at++].series, s);
    }
    // Per curve index, the three branch points, from the stored values.
    for (int i = 0; i <= 20; ++i) {
        // Within each curve index the three branches alternate, so the series are not handed one
        // after another.
        for (int k = 1; k <= 3; ++k, ++at) {
            EXPECT_EQ(e[at].kind, SinkEvent::Point);
            EXPECT_EQ(e[at].series, BranchSeries(k - 1));
            EXPECT_TRUE(SameDouble(branches.BranchUm[k - 1][i], e[at].x)) << i;
            EXPECT_TRUE(SameDouble(branches.BranchFlux[k - 1][i], e[at].y)) << i;
        }
    }
    // The abscissa line from the largest final Um (branch 3, 403.32...).
    EXPECT_EQ(e[at].series, AbscissaLine);
    // The ends lie 2 beyond the largest final Um: 403.32395... + 2 gives ±405.32395.... The
    // origin-only test shows the same rule with 139.5 + 2 = 141.5.
    EXPECT_NEAR(e[at].x, -405.32395447351627, 1e-12);
    EXPECT_EQ(e[at++].y, 0);
    EXPECT_EQ(e[at].series, AbscissaLine);
    EXPECT_NEAR(e[at].x, 405.32395447351627, 1e-12);
    EXPECT_EQ(e[at++].y, 0);
    // The summed points.
    for (int p = 0; p < 60; ++p, ++at)
        EXPECT_EQ(e[at].series, Sum) << p;
    EXPECT_NEAR(e[at - 60].x, -403.32, 0.005);
    EXPECT_NEAR(e[at - 60].y, -27.04, 1e-12);
    EXPECT_NEAR(e[at - 1].x, 308.94, 0.005);
    EXPECT_NEAR(e[at - 1].y, 26.83, 0.005);
    // The ordinate line from FluxExtent 27.04.
    EXPECT_EQ(e[at].series, OrdinateLine);
    EXPECT_EQ(e[at].x, 0);
    // The ordinate reaches 0.5 beyond FluxExtent: 27.04 + 0.5 = 27.54.
    EXPECT_NEAR(e[at++].y, -27.54, 1e-12);
    EXPECT_EQ(e[at].series, OrdinateLine);
    EXPECT_NEAR(e[at++].y, 27.54, 1e-12);
    // The probes of branch 3, then the chart.
    const std::vector<std::string> probes{"-5,4039514938135", "-4,29558515076385", "-2,25138244182107", "0",
                                          "2,25138244182107", "4,29558515076385",  "5,4039514938135"};
    // The memo lines use the separator ',' as their decimal mark and come out symmetric about 0.
    EXPECT_EQ(sink.MemoLines(), probes);
    EXPECT_EQ(e.back().kind, SinkEvent::Show);

    EXPECT_EQ(branches.FluxSign, (std::array<double, 3>{1, 1, 1}));
    // The default curve ends at index 20, so slot 21 must keep the value from before.
    EXPECT_EQ(branches.BranchUm[0][21], kStale) << "entries beyond the curve keep their values";
}

// With '.' as the separator, the comma text "0,1" in branch 3's gap length fails and nothing is
// stored. After every field is rewritten with points, the same build succeeds and writes its memo
// lines with '.'.
TEST_F(BuildTest, PointSeparatorStopsAtTheGapOfBranchThree)
{
    separator = '.';
    EXPECT_EQ(Build(), "'0,1' is not a valid floating point value");
    ExpectOnlyTheClears();
    ExpectUntouched();
    request.fields = {.GapLength = {"0", "0", "0.1"},
                      .SteelLength = {"0.16", "0.055", "0.23"},
                      .Mmf = {"139.5", "21", "0"},
                      .CrossSection = {"7.8", "4.9", "4.2"},
                      .Weight = {"1", "1", "1"}};
    // The Clear events of the failed build are dropped, so that MemoLines sees only this build.
    sink.events.clear();
    EXPECT_EQ(Build(), "<no error>");
    EXPECT_EQ(sink.MemoLines().front(), "-5.4039514938135");
}

// `quantity` is a pointer to member that picks one PerBranch field of CircuitFieldTexts, and
// `branch` picks the entry within it. Only that single text is replaced.
struct BadFieldCase {
    const char* name;
    PerBranch<std::string> CircuitFieldTexts::*quantity;
    int branch;
    const char* text;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const BadFieldCase& c)
{
    return out << c.name << " \"" << c.text << "\"";
}

class BuildBadFieldTest : public BuildTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BuildBadFieldTest, StopsWithTheChartEmptyAndTheTablesAsTheyWere)
{
    (request.fields.*GetParam().quantity)[GetParam().branch] = GetParam().text;
    // The expected message still names the earlier bad field, so a build that stops at the first
    // bad text never reports this later one.
    request.fields.Weight[2] = "later fields are not read";
    // Non-default directions: ExpectUntouched then proves that FluxSign stays stale even when a
    // finished build would write -1.
    request.directionIndex = {1, 1, 1};
    EXPECT_EQ(Build(), GetParam().message);
    ExpectOnlyTheClears();
    ExpectUntouched();
}

// "139.5" fails because the build uses ',' as its separator. The leading space and the trailing
// 'x' make " 4,2x" invalid. "-1e999" reports overflow instead of an invalid value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildBadFieldTest,
    ::testing::Values(
        BadFieldCase{"dL1", &CircuitFieldTexts::GapLength, 0, "", "'' is not a valid floating point value"},
        BadFieldCase{"F1", &CircuitFieldTexts::Mmf, 0, "139.5", "'139.5' is not a valid floating point value"},
        BadFieldCase{"S3", &CircuitFieldTexts::CrossSection, 2, " 4,2x", "' 4,2x' is not a valid floating point value"},
        BadFieldCase{"L1", &CircuitFieldTexts::SteelLength, 0, "-1e999", "Floating point overflow"}));

TEST_F(BuildTest, UpDirectionTurnsItsBranchOnly)
{
    // Index 1 flips branch 2 only: its first flux comes out positive (7.84), while branches 1 and
    // 3 keep their negative first fluxes (-12.48, -6.72).
    request.directionIndex = {0, 1, -1};
    ASSERT_EQ(Build(), "<no error>");
    EXPECT_EQ(branches.FluxSign, (std::array<double, 3>{1, -1, 1}));
    const auto series2 = sink.PointsOf(Branch2);
    ASSERT_EQ(series2.size(), 21u);
    EXPECT_NEAR(series2.front().y, 7.84, 1e-12);
    EXPECT_NEAR(branches.BranchFlux[0][0], -12.48, 1e-12);
    EXPECT_NEAR(branches.BranchFlux[2][0], -6.72, 1e-12);
}

TEST_F(BuildTest, CheckBoxesGateOnlyTheirOwnSeries)
{
    ASSERT_EQ(Build(), "<no error>");
    const auto ordinate = sink.PointsOf(OrdinateLine);
    const BranchCharacteristics ticked = branches;

    // The four flags go in the order Branch1, Branch2, Branch3, Sum, as the second case below
    // shows.
    request.ticked = {false, false, false, false};
    sink.events.clear();
    ASSERT_EQ(Build(), "<no error>");
    for (const CharacteristicsSeries s : {Branch1, Branch2, Branch3, Sum}) {
        EXPECT_TRUE(sink.PointsOf(s).empty()) << ChartIndex(s);
    }
    EXPECT_EQ(sink.PointsOf(AbscissaLine).size(), 2u);
    ASSERT_EQ(sink.PointsOf(OrdinateLine).size(), 2u);
    EXPECT_EQ(sink.PointsOf(OrdinateLine)[0].y, ordinate[0].y) << "the sum still raises FluxExtent";
    EXPECT_EQ(sink.PointsOf(OrdinateLine)[1].y, ordinate[1].y);
    EXPECT_EQ(sink.MemoLines().size(), 7u);
    // The stored tables equal those of a ticked build, so unticking only hides points and never
    // skips the computation.
    EXPECT_EQ(branches.BranchUm, ticked.BranchUm);
    EXPECT_EQ(branches.BranchFlux, ticked.BranchFlux);

    request.ticked = {false, true, false, true};
    sink.events.clear();
    ASSERT_EQ(Build(), "<no error>");
    EXPECT_TRUE(sink.PointsOf(Branch1).empty());
    EXPECT_EQ(sink.PointsOf(Branch2).size(), 21u);
    EXPECT_EQ(sink.PointsOf(Sum).size(), 60u);
}

TEST_F(BuildTest, ZeroWeightsLeaveTheOrdinateAtTheBranchEnds)
{
    request.fields.Weight = {"0", "0", "0"};
    ASSERT_EQ(Build(), "<no error>");
    const auto ordinate = sink.PointsOf(OrdinateLine);
    ASSERT_EQ(ordinate.size(), 2u);
    // With every weight at 0 the sum adds nothing, so the extent comes from the branch ends. For
    // example, branch 1's end flux 12.48 + 0.5 gives 12.98.
    EXPECT_NEAR(ordinate[0].y, -12.98, 1e-12);
    EXPECT_NEAR(ordinate[1].y, 12.98, 1e-12);
}

TEST_F(BuildTest, OriginAloneGivesOnePointPerBranch)
{
    // No table points: CurveLastIndex is 0, so only the origin remains. Each branch then sits at
    // (Mmf, 0), and no summed point is handed.
    curve = MirroredCurve({});
    ASSERT_EQ(Build(), "<no error>");
    const double mmf[] = {139.5, 21, 0};
    for (int k = 1; k <= 3; ++k) {
        const auto points = sink.PointsOf(BranchSeries(k - 1));
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].x, mmf[k - 1]);
        EXPECT_EQ(points[0].y, 0);
    }
    EXPECT_TRUE(sink.PointsOf(Sum).empty());
    ASSERT_EQ(sink.PointsOf(AbscissaLine).size(), 2u);
    EXPECT_EQ(sink.PointsOf(AbscissaLine)[0].x, -141.5);
    EXPECT_EQ(sink.PointsOf(AbscissaLine)[1].x, 141.5);
    ASSERT_EQ(sink.PointsOf(OrdinateLine).size(), 2u);
    EXPECT_EQ(sink.PointsOf(OrdinateLine)[0].y, -0.5);
    EXPECT_EQ(sink.PointsOf(OrdinateLine)[1].y, 0.5);
    EXPECT_EQ(sink.MemoLines(), std::vector<std::string>(7, "0"));
    EXPECT_EQ(sink.events.back().kind, SinkEvent::Show);
}

TEST_F(BuildTest, NegativeUmExtentDrawsTheAbscissaBackwards)
{
    curve = MirroredCurve({});
    request.fields.Mmf = {"-10", "-20", "-30"};
    ASSERT_EQ(Build(), "<no error>");
    const auto abscissa = sink.PointsOf(AbscissaLine);
    ASSERT_EQ(abscissa.size(), 2u);
    // The largest Um here is -10, and the extent of -10 + 2 = -8 draws the line from 8 to -8.
    EXPECT_EQ(abscissa[0].x, 8);
    EXPECT_EQ(abscissa[1].x, -8);
}

// The build writes entries index by index across all three branches. Index 2 overflows in branch
// 1, where Um at H = 0 (index 1) is just Mmf, 139.5. Indices 0 and 1 give 6 points and stored
// values, and every slot at index 2 keeps its stale value.
TEST_F(BuildTest, OverflowInTheBranchesKeepsWhatWasDrawnAndStored)
{
    // A loaded curve need not be mirrored: its last entry is far too large.
    curve.CurvePointCount = 1;
    curve.CurveLastIndex = 2;
    curve.CurveH[0] = -1;
    curve.CurveH[1] = 0;
    curve.CurveH[2] = 1e306;
    request.fields.SteelLength[0] = "1000";
    EXPECT_EQ(Build(), "Floating point overflow");
    ASSERT_EQ(sink.events.size(), 6u + 6);
    for (std::size_t i = 6; i < sink.events.size(); ++i)
        EXPECT_EQ(sink.events[i].kind, SinkEvent::Point);
    EXPECT_EQ(branches.BranchUm[0][1], 139.5);
    EXPECT_EQ(branches.BranchUm[0][2], kStale);
    EXPECT_EQ(branches.BranchFlux[2][2], kStale);
}

TEST_F(BuildTest, OverflowInTheSumKeepsTheSummedPointsHandedSoFar)
{
    // Branch 3 lies far to the left and comes first; its own flux grows
    // along the walk until the weighted sum no longer fits a double.
    request.fields.Mmf[2] = "-1000";
    // Weights use the build's comma separator, as in "1,2e307".
    request.fields.Weight = {"-5e306", "-5e306", "1,2e307"};
    EXPECT_EQ(Build(), "Floating point overflow");
    // The abscissa line is handed before the sum, so it survives. The ordinate line, the memo
    // lines and Show come after the sum and never appear.
    EXPECT_EQ(sink.PointsOf(Sum).size(), 19u);
    EXPECT_EQ(sink.PointsOf(AbscissaLine).size(), 2u);
    EXPECT_TRUE(sink.PointsOf(OrdinateLine).empty());
    EXPECT_TRUE(sink.MemoLines().empty());
    EXPECT_EQ(sink.events.back().kind, SinkEvent::Point);
}

}  // namespace
}  // namespace magcirc
