// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weighted sum K1*F1(Um) + K2*F2(Um) + K3*F3(Um), formed by the fixed
// 123-pass walk that merges the three branch tables in order of Um.
#include <array>
#include <functional>

#include "branch_characteristics.h"

namespace magcirc {

inline constexpr int kWalkPasses = 123;

struct SummedPoint {
    double Um = 0;          // A, a table value of the emitting branch
    double SummedFlux = 0;  // T*cm2
    int Branch = 0;         // emitting branch, 1..3
    int Index = 0;          // its table index
    int Pass = 0;           // 1..123
};

// Hands every summed point to onPoint in the order emitted and returns
// FluxExtent raised by every |SummedFlux|. Throws Error("Floating point
// overflow") when a sum does not fit a double; points handed so far stay handed.
double BuildSummedCharacteristic(const BranchCharacteristics& branches, int lastIndex,
                                 const std::array<double, kBranchCount>& weights, double fluxExtent,
                                 const std::function<void(const SummedPoint&)>& onPoint);

}  // namespace magcirc
