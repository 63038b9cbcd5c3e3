// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one build of the default circuit (fields read, characteristics,
// walk, probes, memo lines), timed with the standard clock alone, so that it
// runs wherever the core does: natively with either double-extended
// arithmetic, under qemu and in WebAssembly under Node. Prints the median of
// several rounds in microseconds per build, e.g.
//   build-core/bench/magcirc_build_timing
//   node --no-experimental-fetch build-wasm/bench/magcirc_build_timing.js
// bench/extended_cost.sh sets the two native arithmetics side by side.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "core/build.h"
#include "core/default_circuit.h"
#include "core/extended.h"
#include "core/magnetization_curve.h"

namespace {

using namespace magcirc;

// Keeps every value the build hands on, so that none of the work is dropped.
class SummingSink : public BuildSink {
public:
    double total = 0;
    void ClearSeries(CharacteristicsSeries) override {}
    void AddPoint(CharacteristicsSeries, double x, double y) override { total += x + y; }
    void AppendMemoLine(std::string_view line) override { total += static_cast<double>(line.size()); }
    void ShowChart() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    constexpr int kBuildsPerRound = 2000;
    MagnetizationCurve curve;
    LoadDefaultCurve(curve);
    BuildRequest request;
    request.fields = {.GapLength = {"0", "0", "0.1"},
                      .SteelLength = {"0.16", "0.055", "0.23"},
                      .Mmf = {"139.5", "21", "0"},
                      .CrossSection = {"7.8", "4.9", "4.2"},
                      .Weight = {"1", "1", "1"}};
    request.directionIndex = kDefaultDirectionIndex;
    BranchCharacteristics branches;
    SummingSink sink;
    std::vector<double> perBuild;
    for (int round = 0; round < rounds; ++round) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < kBuildsPerRound; ++i)
            RunBuild(curve, branches, request, '.', sink);
        const double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        perBuild.push_back(elapsed * 1e6 / kBuildsPerRound);
    }
    std::sort(perBuild.begin(), perBuild.end());
    std::printf("arithmetic: %s\n", MAGCIRC_HARDWARE_EXTENDED ? "long double (x87)" : "software double-extended");
    std::printf("default circuit: %.3f us per build, fastest of %d rounds of %d (median %.3f)\n", perBuild.front(),
                rounds, kBuildsPerRound, perBuild[perBuild.size() / 2]);
    return sink.total == 0 ? 1 : 0;
}
