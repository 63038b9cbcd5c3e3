// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/AxisLabels.h"

#include "chart/LabelFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The label pattern shows three decimals: while two labels fit in the range
// at that resolution, no finer step is taken.
constexpr double FormatResolution = 0.001;
// Zoomed further, labels take the decimals their step needs, down to what
// the fifteen digits of the number text tell apart.
constexpr double RelativeResolution = 1e-14;
constexpr int MaxCandidates = 200;

double NextNiceStep(double step)
{
    return NiceStepAtLeast(step * (1.0 + 1e-6));
}

struct Placement {
    bool Fits = false;
    TAxisLabels Result;
};

Placement PlaceLabels(const TAxisMap& map, double step, const TLabelSettings& settings, const TLabelMeasure& measure)
{
    Placement placement;
    const long double first = std::ceil(static_cast<long double>(map.Minimum()) / step - 1e-9L);
    const long double last = std::floor(static_cast<long double>(map.Maximum()) / step + 1e-9L);
    const long double count = last - first + 1;
    if (count > map.PixelLength() + 2)
        return placement;  // more labels than pixels: certainly too dense
    placement.Result.Step = step;
    const int decimals = DecimalsForStep(step);
    std::vector<TAxisLabel>& labels = placement.Result.Labels;
    for (long double k = first; k <= last; k += 1) {
        TAxisLabel label;
        label.Value = static_cast<double>(k * step);
        if (label.Value == 0.0)
            label.Value = 0.0;  // no negative zero
        label.Pixel = map.ToPixel(label.Value);
        label.Text = FormatChartValue(label.Value, decimals, settings.GroupSeparator, settings.DecimalSeparator);
        label.Size = settings.Horizontal ? measure.Width(label.Text) : measure.Height;
        const double lowEdge = label.Pixel - label.Size / 2;
        const double highEdge = label.Pixel + label.Size / 2;
        label.Shown = lowEdge >= settings.LimitLow - 0.5 && highEdge <= settings.LimitHigh + 0.5;
        labels.push_back(std::move(label));
    }
    const double separation = std::max(0, settings.SeparationPercent) / 100.0;
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const TAxisLabel& a = labels[i - 1];
        const TAxisLabel& b = labels[i];
        const double gap = std::fabs(b.Pixel - a.Pixel) - (a.Size + b.Size) / 2;
        if (gap < separation * std::max(a.Size, b.Size))
            return placement;
    }
    placement.Fits = true;
    return placement;
}

}  // namespace

double NiceStepAtLeast(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return 1.0;
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    for (int e = exponent - 1; e <= exponent + 1; ++e) {
        // Dividing by an exact power of ten gives the correctly rounded
        // 0.1, 0.2, 0.5 that a multiplication by 1e-1 would miss.
        const double power = std::pow(10.0, std::abs(e));
        for (double m : {1.0, 2.0, 5.0}) {
            const double candidate = e < 0 ? m / power : m * power;
            if (candidate >= value * (1.0 - 1e-9))
                return candidate;
        }
    }
    return DBL_MAX;
}

namespace {

// The labels at the first step from `lower` up that fits, or at most one
// label where none does.
TAxisLabels LabelsFrom(double lower, double increment, const TAxisMap& map, const TLabelSettings& settings,
                       const TLabelMeasure& measure)
{
    double step = increment > 0 && increment >= lower ? increment : NiceStepAtLeast(std::max(lower, increment));
    Placement last;
    for (int i = 0; i < MaxCandidates && step < DBL_MAX; ++i) {
        last = PlaceLabels(map, step, settings, measure);
        if (last.Fits)
            return last.Result;
        step = NextNiceStep(step);
    }
    // Nothing fitted (a sliver of a chart): keep at most the one label.
    TAxisLabels fallback = last.Result;
    if (fallback.Labels.size() > 1)
        fallback.Labels.resize(1);
    return fallback;
}

}  // namespace

TAxisLabels ComputeAxisLabels(const TAxisMap& map, const TLabelSettings& settings, const TLabelMeasure& measure)
{
    const double length = map.PixelLength();
    const long double span = static_cast<long double>(map.Maximum()) - map.Minimum();
    if (!(length >= 1.0) || !(span > 0) || !measure.Width)
        return {};

    const double magnitude = std::max(std::fabs(map.Minimum()), std::fabs(map.Maximum()));
    const double resolution = std::max(magnitude * RelativeResolution, DBL_MIN);
    // Start near the answer rather than at the finest step: neighbouring
    // labels need at least the size of a label between them, and the labels
    // near the larger end are about as wide as that end's whole part.
    double minimalSize = measure.Height;
    if (settings.Horizontal) {
        const double end =
            std::trunc(std::fabs(map.Minimum()) > std::fabs(map.Maximum()) ? map.Minimum() : map.Maximum());
        minimalSize = 0.8 * measure.Width(FormatChartValue(end, settings.GroupSeparator, settings.DecimalSeparator));
    }
    minimalSize = std::max(1.0, minimalSize);
    const double sized = static_cast<double>(std::min(span * minimalSize / length, static_cast<long double>(DBL_MAX)));

    // The axis's smallest step and the pattern's three decimals, as long
    // as they leave two labels to read the scale by.
    TAxisLabels labels =
        LabelsFrom(std::max({FormatResolution, resolution, sized}), settings.Increment, map, settings, measure);
    if (labels.Labels.size() >= 2 || !(settings.Increment > resolution || FormatResolution > resolution))
        return labels;
    TAxisLabels finer = LabelsFrom(std::max(resolution, sized), 0.0, map, settings, measure);
    return finer.Labels.size() > labels.Labels.size() ? finer : labels;
}
