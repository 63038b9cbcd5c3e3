// SPDX-License-Identifier: GPL-3.0-or-later
// "Построить графики " as the user meets it: Button1Click on the real main
// window, with the main window and the characteristics chart window shown on
// the offscreen platform.
//
//   handler      Button1Click alone: the fifteen fields parsed, the
//                calculation, the six series refilled, seven memo lines
//                appended, the chart window shown and raised. The repaints
//                it asks for are left pending (Qt merges them).
//   end_to_end   Button1Click, then the event loop's turn that follows it:
//                the chart window repainted in full into its backing store
//                (axes, grid, labels, six series), the memo's repaint on the
//                main window, the activation of the chart window. Every
//                iteration must paint the chart once, or the run is refused;
//                the counters say how many widgets were painted per press.
//
// The argument is the point count of the curve: 10 (the built-in curve) and
// 20 (all 41 entries in use).
//
//   build/bench/build_handler_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTest>

#include <cstdio>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "ui/ModalDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Windows.h"

namespace {

// No dialog may stop a benchmark; a message means the build failed.
class RecordedDialogs : public ModalDialogs {
public:
    QStringList Messages;
    void ShowError(const QString&, const QString& text) override { Messages << text; }
    std::optional<QString> OpenFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFileName(QWidget*, const QString&) override { return std::nullopt; }
};

// Which widgets a press repaints: the chart itself, and anything on the main
// window (the memo).
class PaintCounter : public QObject {
public:
    int ChartPaints = 0;
    int MainWindowPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* widget = static_cast<QWidget*>(watched);
            ChartPaints += widget == Form2->Chart1 ? 1 : 0;
            MainWindowPaints += widget->window() == Form1 ? 1 : 0;
        }
        return false;
    }
};

RecordedDialogs dialogs;
PaintCounter paints;

void StartProgram()
{
    SetDialogs(&dialogs);
    CreateWindows();
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        qFatal("the main window was never exposed");
    QCoreApplication::instance()->installEventFilter(&paints);
}

// Points 11..20 continue the built-in curve towards saturation.
void UsePointCount(int n)
{
    for (int column = 12; column <= n + 1; ++column) {
        const int k = column - 11;
        Form1->StringGrid1->SetCell(column, 0, QString::number(1200 + 400 * k));
        Form1->StringGrid1->SetCell(column, 1, QString::number(160 + 2 * k) + QStringLiteral("E-2"));
    }
    Form1->Edit7->setText(QString::number(n));
    if (Form1->Curve.CurvePointCount != n)
        qFatal("the curve did not take %d points", n);
}

// The memo grows by seven lines per press; a long benchmark would otherwise
// measure a memo no student ever fills.
constexpr int kPressesPerMemo = 256;

void BuildHandler(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool paint = state.range(1) != 0;
    UsePointCount(n);
    // The first press shows the chart window; measure the presses after it.
    Form1->Button1Click();
    QCoreApplication::processEvents();
    dialogs.Messages.clear();
    paints.ChartPaints = 0;
    paints.MainWindowPaints = 0;

    int presses = 0;
    for (auto _ : state) {
        Form1->Button1Click();
        if (paint)
            QCoreApplication::processEvents();
        if (++presses % kPressesPerMemo == 0) {
            state.PauseTiming();
            Form1->Memo1->setPlainText(QStringLiteral("Memo1"));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    if (!dialogs.Messages.isEmpty())
        state.SkipWithError(qPrintable(dialogs.Messages.first()));
    else if (paint && paints.ChartPaints < presses)
        state.SkipWithError("the chart was not repainted after every press");
    state.counters["chart_points"] = Form2->Series1->Count() + Form2->Series2->Count() + Form2->Series3->Count() +
                                     Form2->Series4->Count() + Form2->Series5->Count() + Form2->Series6->Count();
    if (paint) {
        state.counters["chart_paints"] = benchmark::Counter(paints.ChartPaints, benchmark::Counter::kAvgIterations);
        state.counters["main_window_paints"] =
            benchmark::Counter(paints.MainWindowPaints, benchmark::Counter::kAvgIterations);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BuildHandler)
    ->ArgNames({"n", "end_to_end"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond);

// The offscreen platform warns on every raise; the handler raises the chart
// window on every press.
void QuietRaise(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietRaise);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StartProgram();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    SetDialogs(nullptr);
    return 0;
}
