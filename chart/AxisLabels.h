// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/AxisMap.h"

#include <QString>
#include <functional>
#include <vector>

// How big a label is on screen; supplied by whoever paints.
struct TLabelMeasure {
    std::function<double(const QString&)> Width;
    double Height = 0.0;
};

struct TLabelSettings {
    double Increment = 0.0;  // smallest allowed step, 0 = free
    int SeparationPercent = 10;
    bool Horizontal = true;
    // Pixel interval (along the axis) the label texts must stay within.
    double LimitLow = 0.0;
    double LimitHigh = 0.0;
    QString GroupSeparator = QStringLiteral(",");
    QString DecimalSeparator = QStringLiteral(".");
};

struct TAxisLabel {
    double Value = 0.0;
    double Pixel = 0.0;
    QString Text;
    double Size = 0.0;  // extent along the axis in pixels
    bool Shown = true;  // false where the text would not fit within the limits
};

struct TAxisLabels {
    double Step = 0.0;               // 0 when the axis has no label positions
    std::vector<TAxisLabel> Labels;  // every multiple of Step in the range
};

// The smallest step of the 1-2-5 progression (…, 0.1, 0.2, 0.5, 1, 2, 5, 10, …)
// that is >= value (value > 0).
double NiceStepAtLeast(double value);

// Chooses the label step: never below Increment, at least the format's
// three decimals, and enlarged until neighbouring labels keep the
// separation. Where that leaves fewer than two labels (zoomed in deep), the
// step goes below both, down to what the labels' fifteen digits tell apart,
// and the labels show the decimals it needs.
TAxisLabels ComputeAxisLabels(const TAxisMap& map, const TLabelSettings& settings, const TLabelMeasure& measure);
