#pragma once
// The Weber-Ampere characteristics of the three branches: for every entry of
// the mirrored curve, the magnetic voltage Um (A) and the flux (T*cm2).
#include <array>
#include <string>

#include "magnetization_curve.h"

namespace magcirc {

inline constexpr int kBranchCount = 3;

// Branch k (1..3) lives at index k - 1 of every array here.
struct BranchCharacteristics {
    std::array<std::array<double, kCurveCapacity>, kBranchCount> BranchUm{};
    std::array<std::array<double, kCurveCapacity>, kBranchCount> BranchFlux{};
    std::array<double, kBranchCount> FluxSign{};
};

struct CircuitParameters {
    std::array<double, kBranchCount> GapLength{};     // dL, mm
    std::array<double, kBranchCount> SteelLength{};   // L, m
    std::array<double, kBranchCount> Mmf{};           // F, A
    std::array<double, kBranchCount> CrossSection{};  // S, cm2
    std::array<double, kBranchCount> Weight{};        // K
};

// The fifteen field texts in the order they are read:
// dL1 dL2 dL3, L1 L2 L3, F1 F2 F3, S1 S2 S3, K1 K2 K3.
using CircuitFieldTexts = std::array<std::string, 15>;

// Parses in that order; the first bad text throws its conversion error.
CircuitParameters ParseCircuitParameters(const CircuitFieldTexts& texts, char decimalSeparator);

// Direction box item index -> flux sign: exactly 1 ("up") gives -1, anything else +1.
double FluxSignFor(int directionItemIndex);

// Um and flux of all three branches at curve entry i, stored into `branches`
// in the order Um 1, 2, 3, then flux 1, 2, 3, using branches.FluxSign. A value
// that does not fit a double throws "Floating point overflow" and leaves every
// value stored before it in place.
void ComputeBranchPoint(const MagnetizationCurve& curve, const CircuitParameters& parameters,
                        BranchCharacteristics& branches, int i);

// The largest final magnetic voltage of the three branches (0 when none compares).
double ComputeUmExtent(const BranchCharacteristics& branches, int lastIndex);

// The largest final flux magnitude of the three branches (0 when none compares).
double ComputeFluxExtent(const BranchCharacteristics& branches, int lastIndex);

}  // namespace magcirc
