#include "core/branch_flux_lookup.h"

#include <limits>

#include "core/extended.h"

namespace magcirc {

double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int k, double um) {
    const auto& u = branches.BranchUm[k - 1];
    const auto& p = branches.BranchFlux[k - 1];
    const double x = um;
    const int a = lastIndex;

    // The scan always runs over the whole table: it needs no order in U, and
    // an entry equal to x does not count as below it.
    int s = -1;
    for (int i = 0; i <= a; ++i) {
        if (u[i] < x) s = i;
    }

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

}  // namespace magcirc
