#pragma once
// The calculation evaluates its intermediates in x87 double-extended precision
// (64-bit significand) and narrows to double only when a value is stored.
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "magcirc needs long double to be the x86 80-bit double-extended type");

namespace magcirc {
using Extended = long double;
}  // namespace magcirc
