// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/build.h"

#include "core/branch_flux_lookup.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/summed_characteristic.h"

namespace magcirc {

namespace {

constexpr int kProbedBranch = 3;

// The axis lines reach this far beyond the extents.
constexpr Extended kUmMargin = 2;
constexpr Extended kFluxMargin = 0.5;

}  // namespace

CircuitValue ParseCircuit(const BuildRequest& request, char decimalSeparator)
{
    CircuitValue circuit{.Parameters = ParseCircuitParameters(request.fields, decimalSeparator)};
    for (int k = 0; k < kBranchCount; ++k)
        circuit.Direction[k] = FluxDirectionFor(request.directionIndex[k]);
    return circuit;
}

BuildSeries RunParsedBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches,
                           const CircuitValue& circuit, const DrawnSeries& drawnSeries, char decimalSeparator,
                           BuildSink& sink)
{
    using enum CharacteristicsSeries;
    // Only Branch1 to Sum are asked here, so the index stays within the four flags of DrawnSeries.
    const auto drawn = [&](CharacteristicsSeries series) { return drawnSeries[ChartIndex(series)]; };
    BuildSeries result;
    // Every point goes both into the returned series and to the sink, in one call, so BuildSeries
    // lists exactly what the sink saw and in the same order.
    const auto add = [&](CharacteristicsSeries series, double x, double y) {
        result.Points[ChartIndex(series)].emplace_back(x, y);
        sink.AddPoint(series, x, y);
    };
    const CircuitParameters& parameters = circuit.Parameters;

    // The signs must be stored first: the range test and ComputeBranchPoint both read
    // branches.FluxSign.
    for (int k = 0; k < kBranchCount; ++k) {
        branches.FluxSign[k] = FluxSignOf(circuit.Direction[k]);
    }
    // Almost every circuit stays far inside the double range; checking each
    // stored value is then wasted work, and one bound spares it.
    const bool inRange = CalculationStaysInRange(curve, parameters, branches.FluxSign);

    const int last = curve.CurveLastIndex;
    // Each curve entry fills all three branches before their points are added, so the sink gets
    // branch 1, 2, 3 interleaved entry by entry.
    for (int i = 0; i <= last; ++i) {
        if (inRange)
            ComputeBranchPoint<RangeCheck::KnownInRange>(curve, parameters, branches, i);
        else
            ComputeBranchPoint(curve, parameters, branches, i);
        for (int k = 0; k < kBranchCount; ++k) {
            const CharacteristicsSeries series = BranchSeries(k);
            if (drawn(series))
                add(series, branches.BranchUm[k][i], branches.BranchFlux[k][i]);
        }
    }

    // Taken after the loop, since it compares the values at the last entry; final voltages 120,
    // -30 and 80 give 120, and an abscissa line from -122 to 122.
    const double umExtent = ComputeUmExtent(branches, last);
    add(AbscissaLine, NarrowToDouble(-static_cast<Extended>(umExtent) - kUmMargin), 0);
    add(AbscissaLine, NarrowToDouble(static_cast<Extended>(umExtent) + kUmMargin), 0);

    // One lookup serves the walk and the probes: it notes once per build
    // which tables never fall.
    const BranchFluxLookup lookup(branches, last);
    // This starts from the branch fluxes; the summed characteristic may widen it, so the ordinate
    // lines wait until it returns.
    double fluxExtent = ComputeFluxExtent(branches, last);
    const auto onSummedPoint = [&](const SummedPoint& point) {
        if (drawn(Sum))
            add(Sum, point.Um, point.SummedFlux);
    };
    // The unchecked variant is used only when the bound above held for this circuit.
    fluxExtent = inRange
                     ? BuildSummedCharacteristic<RangeCheck::KnownInRange>(branches, lookup, last, parameters.Weight,
                                                                           fluxExtent, onSummedPoint)
                     : BuildSummedCharacteristic(branches, lookup, last, parameters.Weight, fluxExtent, onSummedPoint);

    // With an extent of 3 the line runs from -3.5 to 3.5; narrowing throws if the margin overflows
    // a double.
    add(OrdinateLine, 0, NarrowToDouble(-(static_cast<Extended>(fluxExtent) + kFluxMargin)));
    add(OrdinateLine, 0, NarrowToDouble(static_cast<Extended>(fluxExtent) + kFluxMargin));

    NumberBuffer text;
    // One memo line per probe voltage, from -150 up to 150, reusing one buffer.
    for (const double probe : kProbeVoltages) {
        sink.AppendMemoLine(FormatGeneral(lookup.At(kProbedBranch, probe), decimalSeparator, text));
    }

    // The chart is shown only after every point and memo line is in place.
    sink.ShowChart();
    result.UmExtent = umExtent;
    result.FluxExtent = fluxExtent;
    return result;
}

void RunBuild(const MagnetizationCurve& curve, BranchCharacteristics& branches, const BuildRequest& request,
              char decimalSeparator, BuildSink& sink)
{
    // All the work passes to BuildCircuit, with the same arguments.
    BuildCircuit(curve, branches, request, decimalSeparator, sink);
}

}  // namespace magcirc
