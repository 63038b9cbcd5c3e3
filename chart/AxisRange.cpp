// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/AxisRange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void TDataExtent::Add(double value)
{
    if (!std::isfinite(value))
        return;
    if (IsEmpty) {
        Lo = Hi = value;
        IsEmpty = false;
        return;
    }
    Lo = std::min(Lo, value);
    Hi = std::max(Hi, value);
}

void TDataExtent::Add(const TDataExtent& other)
{
    if (other.IsEmpty)
        return;
    Add(other.Lo);
    Add(other.Hi);
}

namespace {

// Half-width given to a range that has collapsed to one value: a tenth of the
// value, but never less than 1 so that zero and tiny values get a visible span.
long double CollapsedHalfWidth(long double value)
{
    return std::max(1.0L, std::fabs(value) * 0.1L);
}

double ClampFinite(long double v)
{
    return static_cast<double>(std::clamp(v, -static_cast<long double>(DBL_MAX), static_cast<long double>(DBL_MAX)));
}

}  // namespace

TAxisRange ComputeAxisRange(const TAxisScale& scale, const TDataExtent& data, double lowMargin, double highMargin,
                            double pixelLength)
{
    const bool autoLow = scale.Automatic || scale.AutomaticMinimum;
    const bool autoHigh = scale.Automatic || scale.AutomaticMaximum;

    long double lo = 0.0L;
    long double hi = 1.0L;
    if (!data.Empty()) {
        lo = data.Low();
        hi = data.High();
    } else if (!autoLow && !autoHigh) {
        lo = scale.Minimum;
        hi = scale.Maximum;
    }
    if (!autoLow && std::isfinite(scale.Minimum))
        lo = scale.Minimum;
    if (!autoHigh && std::isfinite(scale.Maximum))
        hi = scale.Maximum;
    if (data.Empty() && autoLow != autoHigh) {
        // One fixed end and nothing to scale the other from.
        if (autoLow)
            lo = hi - CollapsedHalfWidth(hi);
        else
            hi = lo + CollapsedHalfWidth(lo);
    }

    if (hi < lo)
        std::swap(lo, hi);
    if (hi == lo) {
        const long double half = CollapsedHalfWidth(lo);
        lo -= half;
        hi += half;
    }

    // Widen the automatic ends so the margins stay free of data.
    const long double marginLow = autoLow ? std::max(0.0, lowMargin) : 0.0;
    const long double marginHigh = autoHigh ? std::max(0.0, highMargin) : 0.0;
    const long double usable = static_cast<long double>(pixelLength) - marginLow - marginHigh;
    if ((marginLow > 0 || marginHigh > 0) && usable >= 1.0L) {
        const long double perPixel = (hi - lo) / usable;
        lo -= marginLow * perPixel;
        hi += marginHigh * perPixel;
    }

    TAxisRange range{ClampFinite(lo), ClampFinite(hi)};
    if (!(range.Maximum > range.Minimum)) {
        if (range.Maximum < DBL_MAX)
            range.Maximum = std::nextafter(range.Minimum, DBL_MAX);
        else
            range.Minimum = std::nextafter(range.Maximum, -DBL_MAX);
    }
    return range;
}
