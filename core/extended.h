// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculation evaluates its intermediates in x87 double-extended precision
// (64-bit significand) and narrows to double only when a value is stored.
// Where long double is that format (x86 and x86-64 with g++ and clang) it
// serves at no cost; everywhere else, and where MAGCIRC_FORCE_SOFT_EXTENDED
// asks for it, the same arithmetic in software gives the same bits.
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "error.h"
#include "messages.h"
#include "soft_extended.h"

#if !defined(MAGCIRC_FORCE_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define MAGCIRC_HARDWARE_EXTENDED 1
#else
#define MAGCIRC_HARDWARE_EXTENDED 0
#endif

namespace magcirc {

#if MAGCIRC_HARDWARE_EXTENDED
using Extended = long double;

// 4*pi rounded to the 64-bit significand.
inline constexpr Extended kFourPi = 12.566370614359172954L;

inline bool IsNaN(Extended value)
{
    return std::isnan(value);
}
inline bool IsInfinite(Extended value)
{
    return std::isinf(value);
}
#else
using Extended = SoftExtended;

// 4*pi rounded to the 64-bit significand: 0xC90FDAA22168C235 * 2^-60.
inline constexpr Extended kFourPi = SoftExtended::FromParts(SoftExtended::Kind::Finite, false, 3, 0xC90FDAA22168C235u);

inline bool IsNaN(const Extended& value)
{
    return value.IsNaN();
}
inline bool IsInfinite(const Extended& value)
{
    return value.IsInfinite();
}
#endif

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
    if (std::isinf(stored) && !IsInfinite(value))
        throw Error(std::string(messages::FloatingPointOverflow.Text));
    if (IsNaN(value))
        throw Error(std::string(messages::InvalidFloatingPointOperation.Text));
    return stored;
}

}  // namespace magcirc
