// Painting the characteristics chart of a default-like calculation (series
// of 21, 21, 21, 60, 2 and 2 points) at the window's size into an image.
#include "chart_samples.h"

#include "chart/TChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void PaintChart(benchmark::State& state, void (*configure)(TChart&), void (*fill)(TChart&))
{
    TChart chart;
    configure(chart);
    fill(chart);
    chart.resize(chart_samples::ChartWidth, chart_samples::ChartHeight);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        RenderChart(painter, chart, chart.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(PaintChart, PaintCharacteristicsChart, chart_samples::ConfigureCharacteristicsChart,
                  chart_samples::FillCharacteristics)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintChart, PaintCurveChart, chart_samples::ConfigureCurveChart, chart_samples::FillCurve)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets and fonts need an application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
