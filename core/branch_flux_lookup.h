// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flux of one branch at any magnetic voltage: linear between table
// points, held at the end values outside the table.
#include <array>
#include <limits>

#include "branch_characteristics.h"
#include "extended.h"

namespace magcirc {

// branch indexes the tables as everywhere (0..2 for branches 1..3);
// lastIndex is CurveLastIndex.
double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int branch, double um);

// The same lookup for the many calls of one build: it notes once which
// tables never fall, and in those keeps a cursor on the segment last found.
// The walk asks for rising voltages, so the cursor mostly stays or steps
// once; a voltage below the last one moves it back. Its answers are exactly
// those of BranchFluxAt, in any order of calls; asking moves the cursor, so
// the lookup is not a const object. The tables must not change while it is
// in use.
class BranchFluxLookup {
public:
    BranchFluxLookup(const BranchCharacteristics& branches, int lastIndex);
    double At(int branch, double um);
    // The same answer, with the cursor first set to `from` (-1..lastIndex):
    // a caller that knows roughly where um lies saves the steps, and the
    // processor the guesses, of moving the cursor there.
    double At(int branch, double um, int from);

private:
    const BranchCharacteristics& branches_;
    int lastIndex_;
    std::array<bool, kBranchCount> nonDecreasing_{};
    // The last index whose voltage lay strictly below the voltage asked last.
    std::array<int, kBranchCount> below_{};
};

namespace detail {

// Steps 2 to 5 of the lookup, once s, the last index whose voltage lies
// strictly below x, is known. Inline, because the walk of every build asks
// it twice per point and the call would cost more than the arithmetic.
inline double InterpolateFlux(const std::array<double, kCurveCapacity>& u, const std::array<double, kCurveCapacity>& p,
                              int a, double x, int s)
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

}  // namespace detail

inline double BranchFluxLookup::At(int branch, double um)
{
    return At(branch, um, below_[branch]);
}

inline double BranchFluxLookup::At(int branch, double um, int from)
{
    if (!nonDecreasing_[branch])
        return BranchFluxAt(branches_, lastIndex_, branch, um);
    // In a table that never falls the entries below um form a prefix; its
    // last index is reached from anywhere by stepping over the entries that
    // are below um and back over those that are not. A not-a-number is below
    // nothing, so it sends the cursor back to -1, as the scan answers.
    const auto& u = branches_.BranchUm[branch];
    int s = from;
    while (s < lastIndex_ && u[s + 1] < um)
        ++s;
    while (s >= 0 && !(u[s] < um))
        --s;
    below_[branch] = s;
    return detail::InterpolateFlux(u, branches_.BranchFlux[branch], lastIndex_, um, s);
}

}  // namespace magcirc
