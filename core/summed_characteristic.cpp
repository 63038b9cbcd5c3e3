// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/summed_characteristic.h"

#include <cmath>

#include "core/branch_flux_lookup.h"
#include "core/extended.h"

namespace magcirc {

namespace {

// Holds the next table index a branch may emit, with that entry's Um and flux cached for
// comparison.
struct BranchCursor {
    int index = 0;
    double um = 0;
    double flux = 0;
};

}  // namespace

// Merges the three branch tables in order of rising Um. Each pass offers branches 1, 2 and 3 one
// emission each, in that order. A branch emits when its cursor Um is not above both others', or
// not above the one still running. The walk stops after kWalkPasses passes or after a pass with no
// point.
double BuildSummedCharacteristic(const BranchCharacteristics& branches, int lastIndex,
                                 const std::array<double, kBranchCount>& weights, double fluxExtent,
                                 const std::function<void(const SummedPoint&)>& onPoint)
{
    std::array<BranchCursor, kBranchCount> cursors;
    for (int k = 0; k < kBranchCount; ++k) {
        // Tables are read at indices 0..lastIndex, so each needs lastIndex + 1 entries.
        cursors[k] = {0, branches.BranchUm[k][0], branches.BranchFlux[k][0]};
    }
    // An exhausted cursor still holds its branch's last point for the others
    // to compare with, but never emits it.
    const auto exhausted = [&](int k) { return cursors[k].index == lastIndex; };
    const BranchFluxLookup lookup(branches, lastIndex);

    for (int pass = 1; pass <= kWalkPasses; ++pass) {
        bool emitted = false;
        for (int k = 0; k < kBranchCount; ++k) {
            if (exhausted(k))
                continue;
            // The two other branches: k = 0 gives 1 and 2, k = 1 gives 0 and 2, and k = 2 gives 0
            // and 1.
            const int a = k == 0 ? 1 : 0;
            const int b = k == 2 ? 1 : 2;
            const double um = cursors[k].um;
            const bool notAboveA = um <= cursors[a].um;
            const bool notAboveB = um <= cursors[b].um;
            // On equal Um both branches qualify, and the lower-numbered branch emits first within
            // the pass.
            if (!((notAboveA && notAboveB) || (notAboveA && exhausted(b)) || (notAboveB && exhausted(a)))) {
                continue;
            }

            std::array<double, kBranchCount> phi{};
            for (int j = 0; j < kBranchCount; ++j) {
                phi[j] = j == k ? cursors[k].flux : lookup.At(j + 1, um);
            }
            // Summed in Extended, in the fixed grouping (K1Φ1 + K2Φ2) + K3Φ3. NarrowToDouble
            // throws when the result does not fit a double.
            const Extended sum =
                (static_cast<Extended>(weights[0]) * phi[0] + static_cast<Extended>(weights[1]) * phi[1]) +
                static_cast<Extended>(weights[2]) * phi[2];
            const double summedFlux = NarrowToDouble(sum);
            // The extent only grows, so the caller's starting value acts as a floor.
            if (std::fabs(summedFlux) > fluxExtent)
                fluxExtent = std::fabs(summedFlux);
            onPoint(SummedPoint{um, summedFlux, k + 1, cursors[k].index, pass});

            BranchCursor& cursor = cursors[k];
            ++cursor.index;
            cursor.um = branches.BranchUm[k][cursor.index];
            cursor.flux = branches.BranchFlux[k][cursor.index];
            emitted = true;
        }
        // A pass without a point leaves the cursors as they were, so every
        // remaining pass would be idle as well.
        if (!emitted)
            break;
    }
    return fluxExtent;
}

}  // namespace magcirc
