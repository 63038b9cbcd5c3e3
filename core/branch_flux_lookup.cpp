// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_flux_lookup.h"

#include <limits>

#include "core/extended.h"

namespace magcirc {

namespace {

// Steps 2 to 5 of the lookup, once s, the last index whose voltage lies
// strictly below x, is known.
double Interpolate(const std::array<double, kCurveCapacity>& u, const std::array<double, kCurveCapacity>& p, int a,
                   double x, int s)
{
    // Only a not-a-number somewhere can leave all three steps unapplied.
    Extended result = std::numeric_limits<Extended>::quiet_NaN();
    if (x <= u[0]) {
        s = -1;
        result = p[0];
    }
    if (x >= u[a]) {
        s = a;
        result = p[a];
    }
    if (s >= 0 && s < a) {
        // U[s] < x <= U[s+1] here, so the divisor is positive and the
        // quotient lies in (0, 1].
        const Extended fluxStep = static_cast<Extended>(p[s + 1]) - p[s];
        const Extended offset = static_cast<Extended>(x) - u[s];
        const Extended voltageStep = static_cast<Extended>(u[s + 1]) - u[s];
        const Extended fraction = offset / voltageStep;
        result = fluxStep * fraction + p[s];
    }
    return static_cast<double>(result);
}

}  // namespace

double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int k, double um)
{
    const auto& u = branches.BranchUm[k - 1];
    // The scan runs over the whole table: it needs no order in U, and an
    // entry equal to x does not count as below it.
    int s = -1;
    for (int i = 0; i <= lastIndex; ++i) {
        if (u[i] < um)
            s = i;
    }
    return Interpolate(u, branches.BranchFlux[k - 1], lastIndex, um, s);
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

double BranchFluxLookup::At(int k, double um) const
{
    if (!nonDecreasing_[k - 1])
        return BranchFluxAt(branches_, lastIndex_, k, um);
    // In a table that never falls the entries below um form a prefix; its
    // last index is reached from anywhere by stepping over the entries that
    // are below um and back over those that are not. A not-a-number is below
    // nothing, so it sends the cursor back to -1, as the scan answers.
    const auto& u = branches_.BranchUm[k - 1];
    int s = below_[k - 1];
    while (s < lastIndex_ && u[s + 1] < um)
        ++s;
    while (s >= 0 && !(u[s] < um))
        --s;
    below_[k - 1] = s;
    return Interpolate(u, branches_.BranchFlux[k - 1], lastIndex_, um, s);
}

}  // namespace magcirc
