// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/build.h"

#include "core/branch_flux_lookup.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/summed_characteristic.h"

namespace magcirc {

namespace {

// Branch 3, at its index in the tables.
constexpr int kProbedBranch = 2;

// The axis lines reach this far beyond the extents.
constexpr Extended kUmMargin = 2;
constexpr Extended kFluxMargin = 0.5;

}  // namespace

void RunBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches, const BuildRequest& request,
              char decimalSeparator, BuildSink& sink)
{
    using enum CharacteristicsSeries;
    const auto drawn = [&](CharacteristicsSeries series) { return request.ticked[ChartIndex(series)]; };

    // The chart empties before any field is read, so a bad field leaves it empty.
    for (const CharacteristicsSeries series : kAllCharacteristicsSeries)
        sink.ClearSeries(series);

    const CircuitParameters parameters = ParseCircuitParameters(request.fields, decimalSeparator);

    for (int k = 0; k < kBranchCount; ++k) {
        branches.FluxSign[k] = FluxSignFor(request.directionIndex[k]);
    }
    const int last = curve.CurveLastIndex;
    for (int i = 0; i <= last; ++i) {
        ComputeBranchPoint(curve, parameters, branches, i);
        for (int k = 0; k < kBranchCount; ++k) {
            const CharacteristicsSeries series = BranchSeries(k);
            if (drawn(series))
                sink.AddPoint(series, branches.BranchUm[k][i], branches.BranchFlux[k][i]);
        }
    }

    const double umExtent = ComputeUmExtent(branches, last);
    sink.AddPoint(AbscissaLine, NarrowToDouble(-static_cast<Extended>(umExtent) - kUmMargin), 0);
    sink.AddPoint(AbscissaLine, NarrowToDouble(static_cast<Extended>(umExtent) + kUmMargin), 0);

    // One lookup serves the walk and the probes: it notes once per build
    // which tables never fall.
    BranchFluxLookup lookup(branches, last);
    double fluxExtent = ComputeFluxExtent(branches, last);
    const auto onSummedPoint = [&](const SummedPoint& point) {
        if (drawn(Sum))
            sink.AddPoint(Sum, point.Um, point.SummedFlux);
    };
    fluxExtent = BuildSummedCharacteristic(branches, lookup, last, parameters.Weight, fluxExtent, onSummedPoint);

    sink.AddPoint(OrdinateLine, 0, NarrowToDouble(-(static_cast<Extended>(fluxExtent) + kFluxMargin)));
    sink.AddPoint(OrdinateLine, 0, NarrowToDouble(static_cast<Extended>(fluxExtent) + kFluxMargin));

    NumberBuffer text;
    for (const double probe : kProbeVoltages) {
        sink.AppendMemoLine(FormatGeneral(lookup.At(kProbedBranch, probe), decimalSeparator, text));
    }

    sink.ShowChart();
}

}  // namespace magcirc
