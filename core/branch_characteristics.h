// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Weber-Ampere characteristics of the three branches: for every entry of
// the mirrored curve, the magnetic voltage Um (A) and the flux (T*cm2).
#include <array>
#include <string>

#include "extended.h"
#include "magnetization_curve.h"

namespace magcirc {

inline constexpr int kBranchCount = 3;

// Branch k (1..3) lives at index k - 1 of every array here.
struct BranchCharacteristics {
    std::array<std::array<double, kCurveCapacity>, kBranchCount> BranchUm{};
    std::array<std::array<double, kCurveCapacity>, kBranchCount> BranchFlux{};
    std::array<double, kBranchCount> FluxSign{};
};

template <class Value>
using PerBranch = std::array<Value, kBranchCount>;

struct CircuitParameters {
    PerBranch<double> GapLength{};     // dL, mm
    PerBranch<double> SteelLength{};   // L, m
    PerBranch<double> Mmf{};           // F, A
    PerBranch<double> CrossSection{};  // S, cm2
    PerBranch<double> Weight{};        // K
};

// The fifteen circuit field texts as typed, one member per quantity.
struct CircuitFieldTexts {
    PerBranch<std::string> GapLength;     // dL1..dL3
    PerBranch<std::string> SteelLength;   // L1..L3
    PerBranch<std::string> Mmf;           // F1..F3
    PerBranch<std::string> CrossSection;  // S1..S3
    PerBranch<std::string> Weight;        // K1..K3
};

// One quantity: where its three texts come from and where their values go.
struct CircuitQuantity {
    PerBranch<std::string> CircuitFieldTexts::*Texts;
    PerBranch<double> CircuitParameters::*Values;
};

// The order the fields are read in, branch 1 to 3 within each quantity:
// dL1 dL2 dL3, L1 L2 L3, F1 F2 F3, S1 S2 S3, K1 K2 K3. It decides which
// error the user sees when several fields are bad.
inline constexpr std::array<CircuitQuantity, 5> kCircuitReadingOrder{{
    {&CircuitFieldTexts::GapLength, &CircuitParameters::GapLength},
    {&CircuitFieldTexts::SteelLength, &CircuitParameters::SteelLength},
    {&CircuitFieldTexts::Mmf, &CircuitParameters::Mmf},
    {&CircuitFieldTexts::CrossSection, &CircuitParameters::CrossSection},
    {&CircuitFieldTexts::Weight, &CircuitParameters::Weight},
}};

// Parses in kCircuitReadingOrder; the first bad text throws its conversion error.
CircuitParameters ParseCircuitParameters(const CircuitFieldTexts& texts, char decimalSeparator);

// Direction box item index -> flux sign: exactly 1 ("up") gives -1, anything else +1.
double FluxSignFor(int directionItemIndex);

// Um and flux of all three branches at curve entry i, stored into `branches`
// in the order Um 1, 2, 3, then flux 1, 2, 3, using branches.FluxSign. A value
// that does not fit a double throws "Floating point overflow" and leaves every
// value stored before it in place. Inline, since a build calls it for every
// curve entry.
inline void ComputeBranchPoint(const MagnetizationCurve& curve, const CircuitParameters& parameters,
                               BranchCharacteristics& branches, int i)
{
    const double h = curve.CurveH[i];
    const double b = curve.CurveB[i];
    // The steel term, then the gap term B * dL / mu0 (dL in mm, hence 10000
    // over 4*pi), then the coil; every step rounds to the extended format.
    for (int k = 0; k < kBranchCount; ++k) {
        Extended t = static_cast<Extended>(h) * parameters.SteelLength[k];
        Extended g = static_cast<Extended>(b) * 10000.0;
        g = g * parameters.GapLength[k];
        g = g / kFourPi;
        t = t + g;
        t = t + parameters.Mmf[k];
        branches.BranchUm[k][i] = NarrowToDouble(t);
    }
    for (int k = 0; k < kBranchCount; ++k) {
        const Extended flux = (static_cast<Extended>(branches.FluxSign[k]) * b) * parameters.CrossSection[k];
        branches.BranchFlux[k][i] = NarrowToDouble(flux);
    }
}

// The largest final magnetic voltage of the three branches (0 when none compares).
double ComputeUmExtent(const BranchCharacteristics& branches, int lastIndex);

// The largest final flux magnitude of the three branches (0 when none compares).
double ComputeFluxExtent(const BranchCharacteristics& branches, int lastIndex);

}  // namespace magcirc
