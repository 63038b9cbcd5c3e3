// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/branch_characteristics.h"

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
