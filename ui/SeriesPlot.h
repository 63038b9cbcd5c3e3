// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart series as the curve store sees it.
#include "chart/TLineSeries.h"
#include "core/magnetization_curve.h"

class SeriesPlot final : public magcirc::CurvePlot {
public:
    explicit SeriesPlot(TLineSeries& series) : Series(series) {}

    void ClearPoints() override { Series.ClearPoints(); }
    void AddPoint(double x, double y) override { Series.AddPoint(x, y); }

private:
    TLineSeries& Series;
};
