// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_samples.h"

#include "chart/ChartSetup.h"
#include "chart/TChart.h"
#include "chart/TChartParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace chart_samples {

namespace {

// Paired tables of B against H, read by index; index 0 is the origin, and BranchPoints mirrors the
// other ten entries through it to get the negative half.
const std::array<double, 11> CurveH{0, 20, 40, 60, 80, 120, 200, 400, 600, 800, 1200};
const std::array<double, 11> CurveB{0, 0.22, 0.75, 0.93, 1.02, 1.14, 1.28, 1.47, 1.53, 1.57, 1.6};

// Inputs of one branch, used only in BranchPoints: L scales H, F is a constant offset in Um, S
// scales B into flux, and GapMm adds a term in B scaled by 1e-3 and divided by Mu0.
struct Branch {
    double L, F, S, GapMm;
};
const std::array<Branch, 3> Branches{{{0.16, 139.5, 7.8, 0}, {0.055, 21, 4.9, 0}, {0.23, 0, 4.2, 0.1}}};

// 4π·1e-7, the magnetic constant.
constexpr double Mu0 = 4e-7 * 3.14159265358979323846;

// One branch's characteristic on the mirrored curve, rising with Um.
std::vector<std::array<double, 2>> BranchPoints(const Branch& b)
{
    std::vector<std::array<double, 2>> points;
    // i runs from -10 to 10, so each branch gets 21 points and the origin appears once.
    for (int i = -10; i <= 10; ++i) {
        const double h = i < 0 ? -CurveH[static_cast<std::size_t>(-i)] : CurveH[static_cast<std::size_t>(i)];
        const double bt = i < 0 ? -CurveB[static_cast<std::size_t>(-i)] : CurveB[static_cast<std::size_t>(i)];
        // Worked example for the first branch at i = 1 (h = 20, bt = 0.22, no gap): um = 139.5 -
        // 20 * 0.16 = 136.3 and flux = -0.22 * 7.8 = -1.716.
        const double um = b.F - h * b.L - bt * b.GapMm * 1e-3 / Mu0;
        points.push_back({um, -bt * b.S});
    }
    // Arrays compare by Um first. Um falls as h rises whenever L is positive, so the sort turns
    // the walk around and leaves the points rising with Um.
    std::sort(points.begin(), points.end());
    return points;
}

// Linear interpolation in points sorted by Um, held at the end values outside their range. The
// first i with um <= points[i][0] always has um above points[i - 1][0], so the two points' Um
// values differ and the division never divides by zero.
double FluxAt(const std::vector<std::array<double, 2>>& points, double um)
{
    if (um <= points.front()[0])
        return points.front()[1];
    if (um >= points.back()[0])
        return points.back()[1];
    for (std::size_t i = 1; i < points.size(); ++i)
        if (um <= points[i][0]) {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            return a[1] + (b[1] - a[1]) * (um - a[0]) / (b[0] - a[0]);
        }
    return points.back()[1];
}

}  // namespace

void ConfigureCharacteristicsChart(TChart& chart)
{
    chart.Align = alClient;
    SetUpCharacteristicsChart(PartsOf(chart));
}

void FillCharacteristics(TChart& chart)
{
    // Clearing first means a repeated fill replaces the points instead of adding to them.
    for (int i = 0; i < chart.SeriesCount(); ++i)
        chart.Series(i)->ClearPoints();
    std::array<std::vector<std::array<double, 2>>, 3> branches;
    double umExtent = 0;
    double fluxExtent = 0;
    std::vector<double> ums;
    for (std::size_t k = 0; k < 3; ++k) {
        branches[k] = BranchPoints(Branches[k]);
        for (const auto& p : branches[k]) {
            chart.Series(static_cast<int>(k))->AddPoint(p[0], p[1]);
            ums.push_back(p[0]);
        }
        // The Um extent looks at both ends of each branch. The flux extent here looks only at the
        // highest-Um end; the sum widens it further down.
        umExtent = std::max({umExtent, std::fabs(branches[k].front()[0]), std::fabs(branches[k].back()[0])});
        fluxExtent = std::max(fluxExtent, std::fabs(branches[k].back()[1]));
    }
    // Series 4 is a horizontal line at zero flux, reaching 2 past the widest branch on both sides.
    chart.Series(4)->AddPoint(-(umExtent + 2), 0);
    chart.Series(4)->AddPoint(umExtent + 2, 0);

    // The walk behind the sum visits 20 points of each branch, leaving out
    // each branch's highest.
    ums.clear();
    // 3 branches × 20 points gives the sum's 60 points. A Um value shared by two branches appears
    // twice and gives two equal points.
    for (const auto& branch : branches)
        for (std::size_t i = 0; i + 1 < branch.size(); ++i)
            ums.push_back(branch[i][0]);
    std::sort(ums.begin(), ums.end());
    for (double um : ums) {
        const double sum = FluxAt(branches[0], um) + FluxAt(branches[1], um) + FluxAt(branches[2], um);
        fluxExtent = std::max(fluxExtent, std::fabs(sum));
        chart.Series(3)->AddPoint(um, sum);
    }
    // Series 5 is a vertical line at Um 0, reaching 0.5 past the largest flux of any branch or of
    // the sum.
    chart.Series(5)->AddPoint(0, -(fluxExtent + 0.5));
    chart.Series(5)->AddPoint(0, fluxExtent + 0.5);
}

void ConfigureCurveChart(TChart& chart)
{
    chart.Align = alClient;
    SetUpCurveChart(PartsOf(chart));
}

void FillCurve(TChart& chart)
{
    // Only the positive half is added, without the mirroring the branches use.
    TLineSeries* s = chart.Series(0);
    s->ClearPoints();
    for (std::size_t i = 0; i < CurveH.size(); ++i)
        s->AddPoint(CurveH[i], CurveB[i]);
}

}  // namespace chart_samples
