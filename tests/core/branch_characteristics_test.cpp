// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_characteristics.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <limits>
#include <string>

#include "circuit_fixture.h"
#include "core/number_text.h"

namespace magcirc {
namespace {

using testing::ComputeBranches;
using testing::DefaultCurve;
using testing::DefaultFields;
using testing::DefaultParameters;
using testing::MessageOf;
using testing::MirroredCurve;
using testing::SameDouble;

TEST(BranchPoint, WorkedPointOfTheDefaultCircuit)
{
    // H = 100 A/m, B = 1 T with the window's initial texts.
    const MagnetizationCurve curve = MirroredCurve({{100, 1}});
    // The default texts use a comma as the decimal separator, so they are parsed with ','; under
    // '.' the parse fails (see the CircuitFields test).
    const BranchCharacteristics branches = ComputeBranches(curve, ParseCircuitParameters(DefaultFields(), ','));

    // With H = 100 each steel term is H times the steel length: 100 * 0.16 + 139.5 = 155.5 for
    // branch 1, and 100 * 0.055 + 21 = 26.5 for branch 2.
    EXPECT_EQ(FormatGeneral(branches.BranchUm[0][2], '.'), "155.5");
    EXPECT_EQ(FormatGeneral(branches.BranchUm[1][2], '.'), "26.5");
    EXPECT_EQ(FormatGeneral(branches.BranchUm[2][2], '.'), "102.577471545948");
    // Branch 3 adds a gap term to its steel term 100 * 0.23 = 23 and has no Mmf. The near check
    // pins that gap term to 1000 / (4 * pi).
    EXPECT_NEAR(branches.BranchUm[2][2], 23 + 1000 / (4 * 3.14159265358979323846), 1e-12);
    // With B = 1 each flux equals the branch's cross section.
    EXPECT_TRUE(SameDouble(7.8, branches.BranchFlux[0][2]));
    EXPECT_TRUE(SameDouble(4.9, branches.BranchFlux[1][2]));
    EXPECT_TRUE(SameDouble(4.2, branches.BranchFlux[2][2]));
}

TEST(BranchPoint, EvaluatesInExtendedPrecisionAndNarrowsOnce)
{
    const BranchCharacteristics branches = ComputeBranches(DefaultCurve(), DefaultParameters());
    // -1200 * 0.16 + 139.5: the extended product keeps the excess of the
    // double 0.16, so the sum rounds away from -52.5 (double arithmetic gives -52.5).
    EXPECT_TRUE(SameDouble(-52.500000000000007, branches.BranchUm[0][0]));
    EXPECT_TRUE(SameDouble(11.499999999999996, branches.BranchUm[0][1]));
    // The gap term divides by 4*pi held to 64 bits; the double 4*pi gives
    // -403.32395447351632 here, and double intermediates -118.31831756238032.
    EXPECT_TRUE(SameDouble(-403.32395447351627, branches.BranchUm[2][0]));
    EXPECT_TRUE(SameDouble(-118.31831756238034, branches.BranchUm[2][5]));
    EXPECT_TRUE(SameDouble(118.31831756238034, branches.BranchUm[2][15]));
}

// Index 10 is the middle of the 21 entries 0..20. There the flux is zero and Um is just the branch
// Mmf, and each pair 10 - j, 10 + j is mirrored about it.
TEST(BranchPoint, MirroredCurveGivesCharacteristicsSymmetricAboutTheCoil)
{
    const CircuitParameters parameters = DefaultParameters();
    const BranchCharacteristics branches = ComputeBranches(DefaultCurve(), parameters);
    for (int k = 0; k < kBranchCount; ++k) {
        EXPECT_EQ(branches.BranchUm[k][10], parameters.Mmf[k]);
        EXPECT_EQ(branches.BranchFlux[k][10], 0.0);
        for (int j = 1; j <= 10; ++j) {
            EXPECT_TRUE(SameDouble(-branches.BranchFlux[k][10 + j], branches.BranchFlux[k][10 - j]));
            // Flux pairs must be exact negations, but the two Um values are each rounded on their
            // own after adding Mmf. Their sum is therefore checked only to 1e-12.
            EXPECT_NEAR(branches.BranchUm[k][10 - j] + branches.BranchUm[k][10 + j], 2 * parameters.Mmf[k], 1e-12);
        }
    }
}

TEST(BranchPoint, UpDirectionNegatesTheFluxOnly)
{
    const BranchCharacteristics down = ComputeBranches(DefaultCurve(), DefaultParameters());
    // The third argument is the per-branch flux sign. Turning only branch 2 shows that the sign
    // touches that branch's flux and leaves its Um and the other branches alone.
    const BranchCharacteristics up = ComputeBranches(DefaultCurve(), DefaultParameters(), {1, -1, 1});
    for (int i = 0; i <= 20; ++i) {
        EXPECT_TRUE(SameDouble(-down.BranchFlux[1][i], up.BranchFlux[1][i])) << i;
        EXPECT_TRUE(SameDouble(down.BranchUm[1][i], up.BranchUm[1][i])) << i;
        EXPECT_TRUE(SameDouble(down.BranchFlux[0][i], up.BranchFlux[0][i])) << i;
    }
}

TEST(BranchPoint, NoLengthAndNoGapGiveAVerticalCharacteristic)
{
    CircuitParameters parameters = DefaultParameters();
    // Branch 1 already has no gap in the defaults, so zeroing its steel length leaves only its Mmf
    // of 139.5 at every point.
    parameters.SteelLength[0] = 0;
    const BranchCharacteristics branches = ComputeBranches(DefaultCurve(), parameters);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(branches.BranchUm[0][i], 139.5) << i;
}

// A value too large for a double stops at that value; everything stored
// before it stays, everything after it keeps the previous build's value.
struct OverflowCase {
    const char* what;
    double h;
    double b;
    CircuitParameters parameters;
    int storedUm;    // Um of branches 1..storedUm are written
    int storedFlux;  // flux of branches 1..storedFlux are written
    const char* message;
};

// Gtest prints a parameter through this when a case fails, so the case's own description shows
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const OverflowCase& c)
{
    return out << c.what;
}

// The lambdas passed here capture nothing, so they convert to this plain function pointer. Each
// case starts from the defaults and changes only the fields it names.
CircuitParameters With(void (*change)(CircuitParameters&))
{
    CircuitParameters p = DefaultParameters();
    change(p);
    return p;
}

class BranchPointOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(BranchPointOverflowTest, KeepsWhatWasStoredBefore)
{
    const OverflowCase& c = GetParam();
    MagnetizationCurve curve;
    curve.CurveH[3] = c.h;
    curve.CurveB[3] = c.b;
    BranchCharacteristics branches;
    // Positive signs let the sign of each cross section alone decide the sign of each flux in the
    // cases below.
    branches.FluxSign = {1, 1, 1};
    // -7 marks an entry no build has written. A value other than -7 at index 3 therefore means the
    // build stored it.
    for (auto& row : branches.BranchUm)
        row.fill(-7);
    for (auto& row : branches.BranchFlux)
        row.fill(-7);

    EXPECT_EQ(MessageOf([&] { ComputeBranchPoint(curve, c.parameters, branches, 3); }), c.message);
    for (int k = 0; k < kBranchCount; ++k) {
        EXPECT_EQ(branches.BranchUm[k][3] != -7, k < c.storedUm) << "Um of branch " << k + 1;
        EXPECT_EQ(branches.BranchFlux[k][3] != -7, k < c.storedFlux) << "flux of branch " << k + 1;
        // Index 2 belongs to another point and must stay untouched by a build of point 3.
        EXPECT_EQ(branches.BranchUm[k][2], -7);
    }
}

// storedUm and storedFlux show the write order. Every Um is written before any flux: the flux of
// branch 1 overflows with all three Um already stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, BranchPointOverflowTest,
    ::testing::Values(OverflowCase{"steel term of branch 2", 1e306, 0, With([](CircuitParameters& p) {
                                       // 1e306 * 1000 = 1e309 lies beyond the largest double
                                       // (about 1.8e308). Branch 1's term, 1e306 * 1, fits and is
                                       // stored first.
                                       p.SteelLength = {1, 1000, 1};
                                   }),
                                   1, 0, "Floating point overflow"},
                      OverflowCase{"gap term of branch 3", 0, 1e307, With([](CircuitParameters& p) {
                                       p.CrossSection = {0, 0, 0};
                                   }),
                                   2, 0, "Floating point overflow"},
                      OverflowCase{"flux of branch 1", 0, 1e300, With([](CircuitParameters& p) {
                                       // With no gaps the large B cannot reach any Um, so all
                                       // three Um are stored. Then 1e300 * 1e10 = 1e310 overflows
                                       // the flux of branch 1.
                                       p.GapLength = {0, 0, 0};
                                       p.CrossSection = {1e10, 1, 1};
                                   }),
                                   3, 0, "Floating point overflow"},
                      OverflowCase{"flux of branch 3", 0, 1e300, With([](CircuitParameters& p) {
                                       p.GapLength = {0, 0, 0};
                                       // Branches 1 and 2 give fluxes of 1e300 and are stored.
                                       // Branch 3 gives -1e310, which overflows.
                                       p.CrossSection = {1, 1, -1e10};
                                   }),
                                   3, 2, "Floating point overflow"},
                      // An extended intermediate beyond the double range that comes back
                      // into it is no overflow: only the stored value counts.
                      OverflowCase{"large terms that cancel", 1e308, 0, With([](CircuitParameters& p) {
                                       p.SteelLength = {2, 1, 1};
                                       // Branch 1 forms 1e308 * 2 = 2e308 in extended precision,
                                       // then adds -1e308 to get 1e308. That narrows without
                                       // error.
                                       p.Mmf = {-1e308, 0, 0};
                                   }),
                                   3, 3, "<no error>"},
                      // Infinity times a zero length is no number: an invalid operation.
                      OverflowCase{"infinite H with no steel length", std::numeric_limits<double>::infinity(), 0,
                                   With([](CircuitParameters& p) {
                                       // Branch 1 stores an infinite Um because an infinity that
                                       // was infinite already passes narrowing. Branch 2 then
                                       // multiplies that infinity by zero.
                                       p.SteelLength = {1, 0, 1};
                                   }),
                                   1, 0, "Invalid floating point operation"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            // The cast to unsigned char is needed because std::isalnum is undefined for negative
            // char values other than EOF.
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// The stored double decides: a value that rounds into the double range is
// kept, an infinity that was infinite already passes as the processor would
// pass it, and only a finite value rounding out of the range, or no number,
// is an error.
TEST(NarrowToDouble, KeepsWhatADoubleHoldsAndNamesWhatItCannot)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // This exceeds the largest double by 2^-60 of its value, less than half of its 2^-52 spacing,
    // so rounding brings it back to the largest double. That only works if Extended has a wider
    // exponent range than double.
    const Extended justAboveMax = static_cast<Extended>(kMax) * (Extended(1) + Extended(0x1p-60));
    const struct {
        const char* what;
        Extended value;
        double stored;
        const char* message;
    } cases[] = {
        {"ordinary", 1.5, 1.5, "<no error>"},
        {"rounds down to the largest double", justAboveMax, kMax, "<no error>"},
        {"rounds up to the lowest double", -justAboveMax, -kMax, "<no error>"},
        {"below the smallest double", Extended(0x1p-550) * 0x1p-550, 0, "<no error>"},
        {"infinite already", kInf, kInf, "<no error>"},
        {"minus infinity already", -kInf, -kInf, "<no error>"},
        {"twice the largest double", static_cast<Extended>(kMax) * 2, 0, "Floating point overflow"},
        {"minus twice the largest double", -static_cast<Extended>(kMax) * 2, 0, "Floating point overflow"},
        {"no number", std::numeric_limits<Extended>::quiet_NaN(), 0, "Invalid floating point operation"},
    };
    for (const auto& c : cases) {
        double stored = -7;
        EXPECT_EQ(MessageOf([&] { stored = NarrowToDouble(c.value); }), c.message) << c.what;
        // The stored value is compared only when no error was raised. On an error the assignment
        // never happens, and stored keeps -7.
        if (std::string(c.message) == "<no error>") {
            EXPECT_EQ(stored, c.stored) << c.what;
        }
    }
}

TEST(CircuitFields, AreReadInTheirFixedOrderAndStopAtTheFirstBadOne)
{
    CircuitFieldTexts fields = DefaultFields();
    const CircuitParameters parameters = ParseCircuitParameters(fields, ',');
    EXPECT_EQ(parameters.GapLength, (std::array<double, 3>{0, 0, 0.1}));
    EXPECT_EQ(parameters.SteelLength, (std::array<double, 3>{0.16, 0.055, 0.23}));
    EXPECT_EQ(parameters.Mmf, (std::array<double, 3>{139.5, 21, 0}));
    EXPECT_EQ(parameters.CrossSection, (std::array<double, 3>{7.8, 4.9, 4.2}));
    EXPECT_EQ(parameters.Weight, (std::array<double, 3>{1, 1, 1}));

    // Under a point separator the gap of branch 3 is the first text to fail.
    EXPECT_EQ(MessageOf([&] { ParseCircuitParameters(fields, '.'); }), "'0,1' is not a valid floating point value");

    fields.Weight[2] = "K3?";
    fields.Mmf[1] = "";
    // Both Mmf[1] and Weight[2] are bad here, and the message names Mmf[1]. So Mmf texts are read
    // before weights.
    EXPECT_EQ(MessageOf([&] { ParseCircuitParameters(fields, ','); }), "'' is not a valid floating point value");
    fields.Mmf[1] = "21";
    EXPECT_EQ(MessageOf([&] { ParseCircuitParameters(fields, ','); }), "'K3?' is not a valid floating point value");
    // Spaces around the text and a leading minus sign are accepted.
    fields.Weight[2] = " -2,5 ";
    EXPECT_EQ(ParseCircuitParameters(fields, ',').Weight[2], -2.5);
    fields.CrossSection[0] = "1e400";
    // A text too large for a double gives the overflow message, not the invalid-value message.
    EXPECT_EQ(MessageOf([&] { ParseCircuitParameters(fields, ','); }), "Floating point overflow");
}

TEST(FluxSign, OnlyTheUpItemTurnsTheFlux)
{
    // Only item 1 turns the flux. Item 0, item -1 (no item selected) and any other item keep the
    // sign +1.
    EXPECT_EQ(FluxSignFor(0), 1.0);
    EXPECT_EQ(FluxSignFor(1), -1.0);
    EXPECT_EQ(FluxSignFor(-1), 1.0);
    EXPECT_EQ(FluxSignFor(2), 1.0);
}

// Holds the three branches' final Um and flux entries and the extents expected from them.
struct ExtentCase {
    std::array<double, 3> finalUm;
    std::array<double, 3> finalFlux;
    double umExtent;
    double fluxExtent;
};

std::ostream& operator<<(std::ostream& out, const ExtentCase& c)
{
    return out << "final Um " << c.finalUm[0] << ", " << c.finalUm[1] << ", " << c.finalUm[2];
}

class ExtentTest : public ::testing::TestWithParam<ExtentCase> {};

// The extent is the signed maximum of the three final entries, not the largest magnitude. For
// example, {-10, -20, -30} gives -10.
TEST_P(ExtentTest, TakesTheLargestFinalValue)
{
    BranchCharacteristics branches;
    for (int k = 0; k < kBranchCount; ++k) {
        branches.BranchUm[k][4] = GetParam().finalUm[k];
        branches.BranchFlux[k][4] = GetParam().finalFlux[k];
        // Earlier entries and entries beyond the last one take no part.
        branches.BranchUm[k][3] = 1e9;
        branches.BranchFlux[k][5] = 1e9;
    }
    // EXPECT_EQ counts -0.0 equal to 0, so the last case passes whichever zero the extent returns.
    EXPECT_EQ(ComputeUmExtent(branches, 4), GetParam().umExtent);
    EXPECT_EQ(ComputeFluxExtent(branches, 4), GetParam().fluxExtent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtentTest,
                         ::testing::Values(ExtentCase{{331.5, 87, 403.3}, {12.48, 7.693, 6.72}, 403.3, 12.48},
                                           ExtentCase{{5, 9, 9}, {-3, 3, 1}, 9, 3},
                                           ExtentCase{{-10, -20, -30}, {-1, -8, 8}, -10, 8},
                                           ExtentCase{{2, 2, 2}, {0, 0, -0.0}, 2, 0}));

}  // namespace
}  // namespace magcirc
