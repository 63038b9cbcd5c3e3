// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation behind one press of "Построить графики " and the number
// text of a full curve table, without any window.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/branch_characteristics.h"
#include "core/branch_flux_lookup.h"
#include "core/build.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "core/summed_characteristic.h"

namespace {

using namespace magcirc;

// A sink that only keeps the optimiser from dropping the work.
class NullSink : public BuildSink {
public:
    void ClearSeries(CharacteristicsSeries series) override { benchmark::DoNotOptimize(series); }
    void AddPoint(CharacteristicsSeries series, double x, double y) override
    {
        benchmark::DoNotOptimize(series);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    void AppendMemoLine(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
    void ShowChart() override {}
};

// The default curve for n = 10; for n = 20 a longer rising curve of the same
// steel, so that all 41 entries are in use.
MagnetizationCurve CurveOf(int n)
{
    MagnetizationCurve curve;
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;
    if (n == 10) {
        for (int i = 0; i <= 20; ++i) {
            curve.CurveH[i] = DefaultCurveH[i];
            curve.CurveB[i] = DefaultCurveB[i];
        }
        return curve;
    }
    for (int k = 1; k <= n; ++k) {
        const double h = 6.0 * k * k;
        const double b = 1.7 * h / (h + 60.0);
        curve.CurveH[n + k] = h;
        curve.CurveH[n - k] = -h;
        curve.CurveB[n + k] = b;
        curve.CurveB[n - k] = -b;
    }
    return curve;
}

BuildRequest DefaultRequest()
{
    BuildRequest request;
    request.fields = {.GapLength = {"0", "0", "0,1"},
                      .SteelLength = {"0,16", "0,055", "0,23"},
                      .Mmf = {"139,5", "21", "0"},
                      .CrossSection = {"7,8", "4,9", "4,2"},
                      .Weight = {"1", "1", "1"}};
    request.directionIndex = {0, 0, 0};
    return request;
}

// Everything one build does: fields, characteristics, axis lines, walk, probes.
void BM_Build(benchmark::State& state)
{
    const MagnetizationCurve curve = CurveOf(static_cast<int>(state.range(0)));
    const BuildRequest request = DefaultRequest();
    BranchCharacteristics branches;
    NullSink sink;
    for (auto _ : state) {
        RunBuild(curve, branches, request, ',', sink);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Build)->Arg(10)->Arg(20);

// The arithmetic alone: characteristics, extents, walk and probe lookups.
void BM_Calculation(benchmark::State& state)
{
    const MagnetizationCurve curve = CurveOf(static_cast<int>(state.range(0)));
    const CircuitParameters parameters = ParseCircuitParameters(DefaultRequest().fields, ',');
    BranchCharacteristics branches;
    branches.FluxSign = {1, 1, 1};
    for (auto _ : state) {
        const int last = curve.CurveLastIndex;
        for (int i = 0; i <= last; ++i)
            ComputeBranchPoint(curve, parameters, branches, i);
        double extent = ComputeUmExtent(branches, last);
        benchmark::DoNotOptimize(extent);
        extent = BuildSummedCharacteristic(branches, last, parameters.Weight, ComputeFluxExtent(branches, last),
                                           [](const SummedPoint& p) { benchmark::DoNotOptimize(p); });
        benchmark::DoNotOptimize(extent);
        for (const double probe : kProbeVoltages) {
            benchmark::DoNotOptimize(BranchFluxAt(branches, last, 2, probe));
        }
    }
}
BENCHMARK(BM_Calculation)->Arg(10)->Arg(20);

// A full grid of 41 columns, both rows, as the values of a 20-point curve.
std::vector<double> TableValues()
{
    const MagnetizationCurve curve = CurveOf(20);
    std::vector<double> values;
    for (int i = 0; i < kCurveCapacity; ++i) {
        values.push_back(curve.CurveH[i]);
        values.push_back(curve.CurveB[i]);
    }
    return values;
}

void BM_FormatTable(benchmark::State& state)
{
    const std::vector<double> values = TableValues();
    for (auto _ : state) {
        for (const double value : values) {
            std::string text = FormatGeneral(value, ',');
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatTable);

void BM_ParseTable(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const double value : TableValues())
        texts.push_back(FormatGeneral(value, ','));
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(ParseFloat(text, ','));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseTable);

}  // namespace

BENCHMARK_MAIN();
