// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weighted sum K1*F1(Um) + K2*F2(Um) + K3*F3(Um), formed by the fixed
// 123-pass walk that merges the three branch tables in order of Um.
#include <array>
#include <cmath>
#include <utility>

#include "branch_characteristics.h"
#include "branch_flux_lookup.h"
#include "extended.h"

namespace magcirc {

inline constexpr int kWalkPasses = 123;

struct SummedPoint {
    double Um = 0;          // A, a table value of the emitting branch
    double SummedFlux = 0;  // T*cm2
    int Branch = 0;         // emitting branch, 1..3
    int Index = 0;          // its table index
    int Pass = 0;           // 1..123
};

// Hands every summed point to onPoint (called as onPoint(const SummedPoint&))
// in the order emitted and returns FluxExtent raised by every |SummedFlux|.
// Throws Error("Floating point overflow") when a sum does not fit a double;
// points handed so far stay handed. A template rather than a std::function,
// because every build hands some sixty points and the walk is the bulk of it.
// The same with the caller's lookup over these tables, for a caller that
// asks it more questions afterwards; the walk moves its cursors.
template <typename OnPoint>
double BuildSummedCharacteristic(const BranchCharacteristics& branches, BranchFluxLookup& lookup, int lastIndex,
                                 const std::array<double, kBranchCount>& weights, double fluxExtent, OnPoint&& onPoint)
{
    struct BranchCursor {
        int index = 0;
        double um = 0;
        double flux = 0;
    };
    std::array<BranchCursor, kBranchCount> cursors;
    for (int k = 0; k < kBranchCount; ++k) {
        cursors[k] = {0, branches.BranchUm[k][0], branches.BranchFlux[k][0]};
    }
    // An exhausted cursor still holds its branch's last point for the others
    // to compare with, but never emits it.
    const auto exhausted = [&](int k) { return cursors[k].index == lastIndex; };

    // One step of a pass for branch k, given as a constant so that each of
    // the three copies knows its two other branches.
    int pass = 1;
    bool emitted = false;
    const auto step = [&]<int k>() {
        constexpr int a = k == 0 ? 1 : 0;
        constexpr int b = k == 2 ? 1 : 2;
        if (exhausted(k))
            return;
        const double um = cursors[k].um;
        const bool notAboveA = um <= cursors[a].um;
        const bool notAboveB = um <= cursors[b].um;
        if (!((notAboveA && notAboveB) || (notAboveA && exhausted(b)) || (notAboveB && exhausted(a))))
            return;

        // The emitting branch's own flux is its table value; the other two
        // are looked up at its voltage. Their points before their cursors
        // were emitted earlier, so mostly lie below it: each lookup starts
        // just before its branch's cursor and rarely has to move.
        std::array<double, kBranchCount> phi;
        phi[k] = cursors[k].flux;
        phi[a] = lookup.At(a, um, cursors[a].index - 1);
        phi[b] = lookup.At(b, um, cursors[b].index - 1);
        const Extended sum = (static_cast<Extended>(weights[0]) * phi[0] + static_cast<Extended>(weights[1]) * phi[1]) +
                             static_cast<Extended>(weights[2]) * phi[2];
        const double summedFlux = NarrowToDouble(sum);
        if (std::fabs(summedFlux) > fluxExtent)
            fluxExtent = std::fabs(summedFlux);
        onPoint(SummedPoint{um, summedFlux, k + 1, cursors[k].index, pass});

        BranchCursor& cursor = cursors[k];
        ++cursor.index;
        cursor.um = branches.BranchUm[k][cursor.index];
        cursor.flux = branches.BranchFlux[k][cursor.index];
        emitted = true;
    };
    for (; pass <= kWalkPasses; ++pass) {
        emitted = false;
        step.template operator()<0>();
        step.template operator()<1>();
        step.template operator()<2>();
        // A pass without a point leaves the cursors as they were, so every
        // remaining pass would be idle as well.
        if (!emitted)
            break;
    }
    return fluxExtent;
}

template <typename OnPoint>
double BuildSummedCharacteristic(const BranchCharacteristics& branches, int lastIndex,
                                 const std::array<double, kBranchCount>& weights, double fluxExtent, OnPoint&& onPoint)
{
    BranchFluxLookup lookup(branches, lastIndex);
    return BuildSummedCharacteristic(branches, lookup, lastIndex, weights, fluxExtent, std::forward<OnPoint>(onPoint));
}

}  // namespace magcirc
