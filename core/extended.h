// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation evaluates its intermediates in x87 double-extended precision
// (64-bit significand) and narrows to double only when a value is stored.
#include <cmath>
#include <limits>

#include "error.h"
#include "messages.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "magcirc needs long double to be the x86 80-bit double-extended type");

namespace magcirc {

using Extended = long double;

// 4*pi rounded to the 64-bit significand.
inline constexpr Extended kFourPi = 12.566370614359172954L;

// Stores an intermediate as a double. A finite value too large for a double
// is an overflow; a not-a-number can only come from an invalid operation
// such as infinity times zero (no input text ever parses to one). An
// infinity that was already infinite passes, as it would through the FPU.
inline double NarrowToDouble(Extended value)
{
    const double stored = static_cast<double>(value);
    // A finite double can only come from a finite value, so one comparison
    // of the stored double clears the common case.
    if (std::fabs(stored) <= std::numeric_limits<double>::max()) [[likely]]
        return stored;
    if (std::isinf(stored) && !std::isinf(value))
        throw Error(std::string(messages::FloatingPointOverflow.Text));
    if (std::isnan(value))
        throw Error(std::string(messages::InvalidFloatingPointOperation.Text));
    return stored;
}

}  // namespace magcirc
