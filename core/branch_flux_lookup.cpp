#include "core/branch_flux_lookup.h"

#include <algorithm>
#include <limits>

#include "core/extended.h"

namespace magcirc {

namespace {

// Steps 2 to 5 of the lookup, once s, the last index whose voltage lies
// strictly below x, is known.
double Interpolate(const std::array<double, kCurveCapacity>& u,
                   const std::array<double, kCurveCapacity>& p, int a, double x, int s) {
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

double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int k, double um) {
    const auto& u = branches.BranchUm[k - 1];
    // The scan runs over the whole table: it needs no order in U, and an
    // entry equal to x does not count as below it.
    int s = -1;
    for (int i = 0; i <= lastIndex; ++i) {
        if (u[i] < um) s = i;
    }
    return Interpolate(u, branches.BranchFlux[k - 1], lastIndex, um, s);
}

BranchFluxLookup::BranchFluxLookup(const BranchCharacteristics& branches, int lastIndex)
    : branches_(branches), lastIndex_(lastIndex) {
    for (int k = 0; k < kBranchCount; ++k) {
        const auto& u = branches.BranchUm[k];
        bool rising = true;
        // Written so that a not-a-number anywhere counts as out of order.
        for (int i = 0; i < lastIndex; ++i) {
            if (!(u[i] <= u[i + 1])) rising = false;
        }
        nonDecreasing_[k] = rising;
    }
}

double BranchFluxLookup::At(int k, double um) const {
    if (!nonDecreasing_[k - 1]) return BranchFluxAt(branches_, lastIndex_, k, um);
    // In a table that never falls the entries below um form a prefix, so the
    // last of them sits just before the first entry that is not below um.
    const auto& u = branches_.BranchUm[k - 1];
    const auto firstNotBelow = std::lower_bound(u.begin(), u.begin() + lastIndex_ + 1, um);
    const int s = static_cast<int>(firstNotBelow - u.begin()) - 1;
    return Interpolate(u, branches_.BranchFlux[k - 1], lastIndex_, um, s);
}

}  // namespace magcirc
