// SPDX-License-Identifier: GPL-3.0-or-later
// magcirc-solve --batch against the way a teacher's script solves many
// circuits without it, one process per circuit, in the same run:
//   build/bench/batch_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The counter circuits_per_s is the throughput; the ratio of the two rows'
// counters is the batch's gain.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <vector>

#include "cli/batch.h"

namespace {

using namespace magcirc;

// Circuits as a class's variants differ: every quantity and steel varies.
QByteArray Lines(int count)
{
    const char* steels[] = {"default", "1211", "1411", "1511", "2013", "cast"};
    QByteArray input;
    for (int i = 0; i < count; ++i) {
        input += "{\"gap\":\"0,0," + QByteArray::number(0.05 + 0.01 * (i % 10)) + "\",\"length\":\"0." +
                 QByteArray::number(12 + i % 9) + ",0.055,0.23\",\"mmf\":\"" + QByteArray::number(100 + i % 97) +
                 ",21,0\",\"dir\":\"down," + (i % 3 == 0 ? "up" : "down") + ",down\",\"steel\":\"" + steels[i % 6] +
                 "\"}\n";
    }
    return input;
}

void BM_Batch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QByteArray input = Lines(count);
    for (auto _ : state) {
        const solve::BatchResult result = solve::RunBatch(input, solve::BatchFormat::JsonLines);
        benchmark::DoNotOptimize(result.Output.data());
        if (result.BadLines != 0)
            state.SkipWithError("a line of the benchmark's batch failed");
    }
    state.counters["circuits_per_s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same circuits, each by a process of its own with the options of its line.
void BM_ProcessPerCircuit(benchmark::State& state)
{
    std::vector<QStringList> commands;
    for (const QByteArray& line : Lines(static_cast<int>(state.range(0))).split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject options = QJsonDocument::fromJson(line).object();
        QStringList arguments{QStringLiteral("--json")};
        for (auto it = options.begin(); it != options.end(); ++it)
            arguments << QStringLiteral("--") + it.key() << it.value().toString();
        commands.push_back(arguments);
    }
    std::int64_t solved = 0;
    for (auto _ : state) {
        for (const QStringList& arguments : commands) {
            QProcess process;
            process.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM), arguments);
            process.waitForFinished();
            if (process.exitCode() != 0)
                state.SkipWithError("a circuit of the benchmark failed");
            benchmark::DoNotOptimize(process.readAllStandardOutput());
            ++solved;
        }
    }
    state.counters["circuits_per_s"] = benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessPerCircuit)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
