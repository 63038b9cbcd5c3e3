// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/AxisMap.h"

#include <cmath>

// Long double keeps (Maximum - Minimum) finite for ranges near the double
// limits; the constructor's callers guarantee Minimum < Maximum.

TAxisMap::TAxisMap(double minimum, double maximum, double startPixel, double endPixel)
    : Min(minimum), Max(maximum), Start(startPixel), End(endPixel)
{
}

// The absolute value makes the length positive for vertical axes, where EndPixel lies above
// StartPixel.
double TAxisMap::PixelLength() const
{
    return std::fabs(End - Start);
}

double TAxisMap::ToPixel(double value) const
{
    // The span is taken in long double so that it stays finite near the double limits; a zero,
    // negative or NaN span puts every value at StartPixel.
    const long double span = static_cast<long double>(Max) - Min;
    if (!(span > 0))
        return Start;
    const long double t = (static_cast<long double>(value) - Min) / span;
    // For example, with Min 0, Max 10, Start 100 and End 300, the value 2.5 gives t = 0.25 and
    // pixel 150.
    return static_cast<double>(Start + t * (static_cast<long double>(End) - Start));
}

double TAxisMap::ToValue(double pixel) const
{
    const long double pixels = static_cast<long double>(End) - Start;
    // A zero-length axis maps every pixel to Minimum.
    if (pixels == 0)
        return Min;
    const long double t = (static_cast<long double>(pixel) - Start) / pixels;
    return static_cast<double>(Min + t * (static_cast<long double>(Max) - Min));
}

double TAxisMap::ValueDistance(double pixels) const
{
    const long double length = static_cast<long double>(End) - Start;
    if (length == 0)
        return 0.0;
    // Dividing by |length| makes the sign follow the pixels alone: with a span of 50 over pixels
    // 400 to 200, a move of 10 pixels gives 2.5.
    return static_cast<double>(pixels * ((static_cast<long double>(Max) - Min) / std::fabs(length)));
}
