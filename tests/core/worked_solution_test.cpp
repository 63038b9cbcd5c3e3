// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worked_solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "circuit_fixture.h"
#include "core/default_circuit.h"
#include "core/number_text.h"
#include "core/steel_curves.h"

namespace magcirc {
namespace {

using testing::DefaultCurve;
using testing::MirroredCurve;
using testing::RecordingSink;

// Solved keeps the build beside its solution, so the worked text can be formatted from the same
// build the test checks; optional lets Solved start empty and take the build once BuildCircuit
// returns it.
struct Solved {
    std::optional<CompletedBuild> build;
    OperatingPointSolution solution;
};

// The separator is passed both to BuildCircuit, which reads the texts with it, and later to the
// formatter, so texts and output must use the same one.
Solved Solve(const MagnetizationCurve& curve, const CircuitFieldTexts& fields, PerBranch<int> direction, char separator)
{
    BuildRequest request;
    request.fields = fields;
    request.directionIndex = direction;
    BranchCharacteristics branches;
    RecordingSink sink;
    Solved solved;
    solved.build.emplace(BuildCircuit(curve, branches, request, separator, sink));
    solved.solution = solved.build->OperatingPoints();
    return solved;
}

// The default texts use decimal commas; for '.' every comma in every quantity becomes a point,
// e.g. "0,1" becomes "0.1".
CircuitFieldTexts Fields(char separator)
{
    CircuitFieldTexts fields = testing::DefaultFields();
    if (separator == '.') {
        for (const CircuitQuantity& quantity : kCircuitReadingOrder) {
            for (std::string& text : fields.*quantity.Texts)
                std::replace(text.begin(), text.end(), ',', '.');
        }
    }
    return fields;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each test of the suite runs once with a decimal comma and once with a decimal point.
class WorkedSolutionTest : public ::testing::TestWithParam<char> {};

// Every figure of the operating point appears as the formatter writes it,
// and the checks reproduce Um from each branch's own B and H.
TEST_P(WorkedSolutionTest, NumbersAreTheOperatingPointsOwn)
{
    const char separator = GetParam();
    for (const SteelCurve& steel : SteelCurves()) {
        SCOPED_TRACE(std::string(steel.Key));
        for (const PerBranch<int>& direction : {PerBranch<int>{kDirectionDown, kDirectionDown, kDirectionDown},
                                                PerBranch<int>{kDirectionDown, kDirectionUp, kDirectionDown}}) {
            // Every steel curve is tried with all branches down and with branch 2 reversed, so the
            // text is checked on both signs of a flux.
            const Solved solved = Solve(SteelMagnetizationCurve(steel), Fields(separator), direction, separator);
            const std::string text = WorkedSolutionText(*solved.build, separator);
            // n formats a value exactly as the worked text does, so each check is a plain string
            // search.
            const auto n = [separator](double value) { return FormatSignificant(value, kSolutionDigits, separator); };
            ASSERT_EQ(solved.solution.Points.size(), 1u) << text;
            const OperatingPoint& point = solved.solution.Points.front();
            EXPECT_TRUE(Contains(text, ") = " + n(point.Um) + " А.")) << text;
            for (int k = 0; k < kBranchCount; ++k) {
                const BranchState& state = point.Branch[k];
                const std::string row = WholeNumberText(k + 1);
                // The two trailing spaces tie the match to the flux as written in its place in the
                // text rather than to any run of the same digits.
                EXPECT_TRUE(Contains(text, n(state.Flux) + "  ")) << text;
                EXPECT_TRUE(Contains(text, n(state.FluxWb))) << text;
                EXPECT_TRUE(Contains(text, n(state.B))) << text;
                EXPECT_TRUE(Contains(text, n(state.H))) << text;
                EXPECT_TRUE(Contains(text, "Ветвь " + row + ": F + H·L + Hδ·δ = ")) << text;
            }
            // Each balance of a branch inside its table comes out at Um, as
            // shown; a branch held at its table's end says so.
            int inside = 0;
            for (int k = 0; k < kBranchCount; ++k) {
                // A branch counts as inside when Um lies strictly between the first and last Um of
                // its table; only those branches get a balance written out.
                const auto& um = solved.build->Branches().BranchUm[k];
                inside += point.Um > um[0] && point.Um < um[solved.build->LastIndex()] ? 1 : 0;
            }
            std::size_t at = 0;
            int balances = 0;
            while ((at = text.find("А = Um", at)) != std::string::npos) {
                // The number of each balance runs from just after the preceding "= " up to the
                // space before "А"; at − start − 1 drops that space.
                const std::size_t start = text.rfind("= ", at) + 2;
                EXPECT_EQ(text.substr(start, at - start - 1), n(point.Um)) << text;
                // Moving at one past the match lets the next search find the following balance
                // instead of the same one.
                ++at;
                ++balances;
            }
            EXPECT_EQ(balances, inside);
            // The saturation note must appear exactly when at least one branch lies outside its
            // table.
            EXPECT_EQ(Contains(text, "ветвь насыщена"), inside < kBranchCount) << text;
            EXPECT_TRUE(Contains(text, "ΣKΦ = ")) << text;
            EXPECT_TRUE(Contains(text, " = " + n(point.Residual) + " Тл·см² ≈ 0")) << text;
            // No number may appear with the other separator; "0.1" under a comma run would show a
            // value formatted the wrong way.
            EXPECT_EQ(text.find(separator == ',' ? "0.1" : "0,1"), std::string::npos) << text;
        }
    }
}

// The instances are named Comma and Point so test output shows which separator failed.
INSTANTIATE_TEST_SUITE_P(Separators, WorkedSolutionTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return std::string(info.param == ',' ? "Comma" : "Point"); });

TEST(WorkedSolutionTest, SubstitutedEquationsCarryTheDirection)
{
    const Solved solved = Solve(DefaultCurve(), Fields('.'), {kDirectionDown, kDirectionUp, kDirectionDown}, '.');
    const std::string text = WorkedSolutionText(*solved.build, '.');
    // 0.1 mm of gap is 0.1·10⁴/(4π) A per tesla.
    EXPECT_TRUE(Contains(text, "Um = 0 + 0.23·H3 + 79.5775·B3,   Φ3 = 4.2·B3 Тл·см²")) << text;
    // Branch 2 is reversed, so its flux equation carries a minus sign, and its zero gap makes the
    // gap term 0·B2.
    EXPECT_TRUE(Contains(text, "Um = 21 + 0.055·H2 + 0·B2,   Φ2 = −4.9·B2 Тл·см²")) << text;
    EXPECT_TRUE(Contains(text, "Um = 139.5 + 0.16·H1 + 0·B1,   Φ1 = 7.8·B1 Тл·см²")) << text;
}

TEST(WorkedSolutionTest, SeveralRootsEachGetTheirSection)
{
    // Branch 3's weight is 0, and branch 2's weight is negative with a large negative mmf; with
    // the curve below this gives three operating points, as the assert checks.
    CircuitFieldTexts fields{.GapLength = {"0", "0", "0"},
                             .SteelLength = {"1", "0.055", "0.23"},
                             .Mmf = {"0", "-10000", "0"},
                             .CrossSection = {"1", "0.75", "4.2"},
                             .Weight = {"1", "-0.5", "0"}};
    const Solved solved =
        Solve(MirroredCurve({{100, 1.0}, {200, 0.5}, {300, 2.0}}), fields, kDefaultDirectionIndex, '.');
    ASSERT_EQ(solved.solution.Points.size(), 3u);
    const std::string text = WorkedSolutionText(*solved.build, '.');
    // Each root gets its own heading, numbered out of the total of 3.
    for (const char* title : {"Рабочая точка 1 из 3", "Рабочая точка 2 из 3", "Рабочая точка 3 из 3"})
        EXPECT_TRUE(Contains(text, title)) << text;
    for (const OperatingPoint& point : solved.solution.Points)
        EXPECT_TRUE(Contains(text, "при Um = " + FormatSignificant(point.Um, kSolutionDigits, '.') + " А:")) << text;
}

TEST(WorkedSolutionTest, NoSignChangeSaysSoInsteadOfARoot)
{
    // A hand-built curve whose table gives a balance that never changes sign, so no operating
    // point exists.
    MagnetizationCurve curve;
    curve.CurvePointCount = 2;
    curve.CurveLastIndex = 4;
    curve.CurveH = {-200, -100, 0, 100, 200};
    curve.CurveB = {0.1, 0.2, 0.3, 0.4, 0.5};
    const Solved solved = Solve(curve, Fields('.'), kDefaultDirectionIndex, '.');
    ASSERT_FALSE(solved.solution.HasOperatingPoint());
    const std::string text = WorkedSolutionText(*solved.build, '.');
    EXPECT_TRUE(Contains(text, "не меняет знак")) << text;
    // With no root there is no operating point to verify, so the text has no check section.
    EXPECT_FALSE(Contains(text, "Проверка")) << text;
}

}  // namespace
}  // namespace magcirc
