// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the characteristics chart of a default-like calculation (series
// of 21, 21, 21, 60, 2 and 2 points) at the window's size into an image: our
// chart on the window itself, so its set-up and font are the window's, and
// the same chart drawn by QCustomPlot, set up to look the same, as the peer.
// Also a pointer move over the shown chart with the repaint it causes.
#include "chart_samples.h"

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "ui/Fonts.h"
#include "ui/Unit2.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The characteristics window as the program creates it, filled.
std::unique_ptr<TForm2> FilledWindow()
{
    InstallFontResolution();
    auto window = std::make_unique<TForm2>();
    chart_samples::FillCharacteristics(*window->Chart1);
    window->Chart1->resize(chart_samples::ChartWidth, chart_samples::ChartHeight);
    return window;
}

void RenderRepeatedly(benchmark::State& state, const TChart& chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        RenderChart(painter, chart, chart.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PaintOurs(benchmark::State& state)
{
    const auto window = FilledWindow();
    RenderRepeatedly(state, *window->Chart1);
}
BENCHMARK(PaintOurs)->Name("PaintCharacteristicsChart")->Unit(benchmark::kMicrosecond);

// The same six series, axis ranges, label steps (2 on the flux axis, 50 on
// the voltage axis), four minor ticks, upright crosses and grid colours.
void SetUpPeer(QCustomPlot& plot, const TChart& chart)
{
    const TChartLayout layout = chart.Layout();
    plot.setFont(chart.font());
    plot.setBackground(Qt::white);
    plot.axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    plot.axisRect()->setMargins(
        QMargins(0, static_cast<int>(layout.Plot.top()), chart.width() - static_cast<int>(layout.Plot.right()), 0));
    const auto setUpAxis = [&](QCPAxis* axis, const TAxisMap& map, double step, QColor grid) {
        axis->setRange(map.Minimum(), map.Maximum());
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(step);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis->setTicker(ticker);
        axis->setTickLabelFont(chart.font());
        axis->setBasePen(QPen(Qt::white));
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(6);
        axis->setSubTickLengthIn(0);
        axis->setSubTickLengthOut(3);
        axis->grid()->setPen(QPen(grid, 0));
    };
    setUpAxis(plot.xAxis, layout.Bottom().Map, 50, QColor(0xDA, 0xDA, 0xDA));
    setUpAxis(plot.yAxis, layout.Left().Map, 2, QColor(0xD8, 0xD8, 0xD8));
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const TLineSeries& series = *chart.Series(i);
        QCPGraph* graph = plot.addGraph();
        graph->setPen(QPen(series.SeriesColor(), 1));
        graph->setAntialiased(true);
        if (series.Pointer.Visible)
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssPlus, 2 * series.Pointer.HorizSize + 1));
        for (int p = 0; p < series.Count(); ++p)
            graph->addData(series.XValues.Value(p), series.YValues.Value(p));
    }
}

void PaintPeer(benchmark::State& state)
{
    const auto window = FilledWindow();
    QCustomPlot plot;
    SetUpPeer(plot, *window->Chart1);
    QImage image(chart_samples::ChartWidth, chart_samples::ChartHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QCPPainter painter(&image);
        plot.toPainter(&painter, image.width(), image.height());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PaintPeer)->Name("PaintCharacteristicsChartQCustomPlot")->Unit(benchmark::kMicrosecond);

// Processor time of this thread, in microseconds: a moment the machine
// spends elsewhere counts for neither chart.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Both charts painted in turn in every iteration, so that a change in the
// machine's speed during the run weighs on both alike: the counters are each
// chart's median paint in the run and the ratio of ours to the peer's.
void PaintRatio(benchmark::State& state)
{
    const auto window = FilledWindow();
    const TChart& chart = *window->Chart1;
    QCustomPlot plot;
    SetUpPeer(plot, chart);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ours;
    std::vector<double> peer;
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        {
            QPainter painter(&image);
            RenderChart(painter, chart, chart.rect());
        }
        const double between = ThreadMicroseconds();
        {
            QCPPainter painter(&image);
            plot.toPainter(&painter, image.width(), image.height());
        }
        const double end = ThreadMicroseconds();
        benchmark::DoNotOptimize(image.constBits());
        ours.push_back(between - start);
        peer.push_back(end - between);
    }
    const double oursMedian = Median(ours);
    const double peerMedian = Median(peer);
    state.counters["ours_us"] = oursMedian;
    state.counters["peer_us"] = peerMedian;
    state.counters["ratio"] = oursMedian / peerMedian;
}
BENCHMARK(PaintRatio)->Name("PaintCharacteristicsChartAgainstQCustomPlot")->Unit(benchmark::kMicrosecond);

void PaintCurveChart(benchmark::State& state)
{
    TChart chart;
    chart_samples::ConfigureCurveChart(chart);
    chart_samples::FillCurve(chart);
    chart.resize(chart_samples::ChartWidth, chart_samples::ChartHeight);
    RenderRepeatedly(state, chart);
}
BENCHMARK(PaintCurveChart)->Unit(benchmark::kMicrosecond);

// One pointer move inside the plot of the shown window, with the paint it
// posts; the pointer alternates between two places so every move changes
// the readout.
void HoverMove(benchmark::State& state)
{
    const auto window = FilledWindow();
    window->show();
    TChart& chart = *window->Chart1;
    QApplication::processEvents();
    const QPointF inside = chart.Layout().Plot.center();
    const QPointF places[2] = {inside, inside + QPointF(7, 5)};
    int turn = 0;
    for (auto _ : state) {
        const QPointF at = places[turn ^= 1];
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        QApplication::processEvents();
    }
}
BENCHMARK(HoverMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Widgets and fonts need an application; the hover benchmark shows its
    // window offscreen.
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
