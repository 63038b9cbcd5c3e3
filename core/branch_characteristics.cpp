// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_characteristics.h"

#include <algorithm>
#include <cmath>

#include "core/extended.h"
#include "core/number_text.h"

namespace magcirc {

CircuitParameters ParseCircuitParameters(const CircuitFieldTexts& texts, char decimalSeparator)
{
    CircuitParameters parameters;
    for (const CircuitQuantity& quantity : kCircuitReadingOrder) {
        for (int k = 0; k < kBranchCount; ++k) {
            (parameters.*quantity.Values)[k] = ParseFloat((texts.*quantity.Texts)[k], decimalSeparator);
        }
    }
    return parameters;
}

double FluxSignFor(int directionItemIndex)
{
    return directionItemIndex == 1 ? -1.0 : 1.0;
}

bool CalculationStaysInRange(const MagnetizationCurve& curve, const CircuitParameters& parameters,
                             const PerBranch<double>& fluxSign)
{
    // Far below the largest double, 1.8E308, so that neither the rounding of
    // the bound nor that of the extended steps it covers can matter.
    constexpr double kBound = 1e300;
    double largestH = 0;
    double largestB = 0;
    for (int i = 0; i <= curve.CurveLastIndex; ++i) {
        const double h = std::fabs(curve.CurveH[i]);
        const double b = std::fabs(curve.CurveB[i]);
        if (!(h <= kBound && b <= kBound))
            return false;
        largestH = std::max(largestH, h);
        largestB = std::max(largestB, b);
    }
    double largestSum = 0;
    for (int k = 0; k < kBranchCount; ++k) {
        // The gap term divides by 4*pi, which is more than 12.
        const double um = largestH * std::fabs(parameters.SteelLength[k]) +
                          largestB * 10000 * std::fabs(parameters.GapLength[k]) / 12 + std::fabs(parameters.Mmf[k]);
        const double flux = largestB * std::fabs(fluxSign[k]) * std::fabs(parameters.CrossSection[k]);
        if (!(um <= kBound && flux <= kBound))
            return false;
        // A looked-up flux lies between two table values of its branch;
        // twice the largest leaves room for the interpolation's rounding.
        largestSum += std::fabs(parameters.Weight[k]) * 2 * flux;
    }
    return largestSum <= kBound;
}

namespace {

// Runs the three tests in branch order; ties write the same value again, so
// the outcome is the largest value, or 0 when nothing compares (NaN).
template <typename Value>
double LargestFinal(int lastIndex, Value value)
{
    double extent = 0.0;
    for (int k = 0; k < kBranchCount; ++k) {
        const double mine = value(k, lastIndex);
        bool largest = true;
        for (int j = 0; j < kBranchCount; ++j) {
            if (j != k && !(mine >= value(j, lastIndex)))
                largest = false;
        }
        if (largest)
            extent = mine;
    }
    return extent;
}

}  // namespace

double ComputeUmExtent(const BranchCharacteristics& branches, int lastIndex)
{
    return LargestFinal(lastIndex, [&](int k, int a) { return branches.BranchUm[k][a]; });
}

double ComputeFluxExtent(const BranchCharacteristics& branches, int lastIndex)
{
    return LargestFinal(lastIndex, [&](int k, int a) { return std::fabs(branches.BranchFlux[k][a]); });
}

}  // namespace magcirc
