// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/AxisLabels.h"

#include "chart/LabelFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The label format shows three decimals; a finer step would repeat texts.
constexpr double FormatResolution = 0.001;
// Guards against steps too fine to tell apart far from zero.
constexpr double RelativeResolution = 1e-12;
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
    std::vector<TAxisLabel>& labels = placement.Result.Labels;
    for (long double k = first; k <= last; k += 1) {
        TAxisLabel label;
        label.Value = static_cast<double>(k * step);
        if (label.Value == 0.0)
            label.Value = 0.0;  // no negative zero
        label.Pixel = map.ToPixel(label.Value);
        label.Text = FormatChartValue(label.Value, settings.GroupSeparator, settings.DecimalSeparator);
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

TAxisLabels ComputeAxisLabels(const TAxisMap& map, const TLabelSettings& settings, const TLabelMeasure& measure)
{
    const double length = map.PixelLength();
    const long double span = static_cast<long double>(map.Maximum()) - map.Minimum();
    if (!(length >= 1.0) || !(span > 0) || !measure.Width)
        return {};

    const double magnitude = std::max(std::fabs(map.Minimum()), std::fabs(map.Maximum()));
    double lower = std::max(FormatResolution, magnitude * RelativeResolution);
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
    lower =
        std::max(lower, static_cast<double>(std::min(span * minimalSize / length, static_cast<long double>(DBL_MAX))));

    double step = settings.Increment > 0 && settings.Increment >= lower
                      ? settings.Increment
                      : NiceStepAtLeast(std::max(lower, settings.Increment));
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
