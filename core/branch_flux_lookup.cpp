// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_flux_lookup.h"

namespace magcirc {

double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int branch, double um)
{
    const auto& u = branches.BranchUm[branch];
    // The scan runs over the whole table: it needs no order in U, and an
    // entry equal to x does not count as below it.
    int s = -1;
    for (int i = 0; i <= lastIndex; ++i) {
        if (u[i] < um)
            s = i;
    }
    return detail::InterpolateFlux(u, branches.BranchFlux[branch], lastIndex, um, s);
}

BranchFluxLookup::BranchFluxLookup(const BranchCharacteristics& branches, int lastIndex)
    : branches_(branches), lastIndex_(lastIndex)
{
    for (int k = 0; k < kBranchCount; ++k) {
        const auto& u = branches.BranchUm[k];
        bool rising = true;
        // Written so that a not-a-number anywhere counts as out of order.
        for (int i = 0; i < lastIndex; ++i) {
            if (!(u[i] <= u[i + 1]))
                rising = false;
        }
        nonDecreasing_[k] = rising;
        below_[k] = -1;
    }
}

}  // namespace magcirc
