// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/TChartAxis.h"

// Smallest and largest finite value seen; empty until one is added.
class TDataExtent {
public:
    void Add(double value);
    void Add(const TDataExtent& other);
    bool Empty() const { return IsEmpty; }
    double Low() const { return Lo; }
    double High() const { return Hi; }

private:
    bool IsEmpty = true;
    double Lo = 0.0;
    double Hi = 0.0;
};

struct TAxisRange {
    double Minimum = 0.0;
    double Maximum = 1.0;
};

// The range an axis spans: fixed ends from the scale settings, automatic ends
// from the data, widened so that lowMargin / highMargin pixels stay free at
// the ends of an axis pixelLength pixels long. Always returns a finite range
// with Minimum < Maximum, whatever the data (empty, one value, huge, tiny).
TAxisRange ComputeAxisRange(const TAxisScale& scale, const TDataExtent& data, double lowMargin, double highMargin,
                            double pixelLength);
