// SPDX-License-Identifier: GPL-3.0-or-later
// A click on "Построить графики " as the user meets it, on the real windows.
//
//   Click     What a click costs, wall time. The characteristics chart window
//             is in front and active, as every build leaves it. The click
//             first activates the main window, as a click-to-focus window
//             manager does before the application sees the press; the press
//             and release then go through the platform's event path onto
//             the button (QTest on the window, not on the widget), the
//             build runs, the chart window is raised and activated again.
//             The iteration ends once the chart window is active and both
//             windows have painted everything the click asked for: the
//             event loop runs until a pass paints nothing more. The counters
//             say per click how often the chart, the memo, the curve grid
//             and the main window's widgets as a whole were painted.
//   Handler   Button1Click alone, without the events that follow it: the
//             fifteen fields parsed, the calculation, the six series
//             refilled, seven memo lines appended, the chart window shown
//             and raised; the repaints it asks for are left pending.
//
// The argument is the point count of the curve: 10 (the built-in curve) and
// 20 (all 41 entries in use). Offscreen by default; on a display server too:
//
//   build/bench/build_handler_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/build_handler_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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

// Which widgets a click repaints.
class PaintCounter : public QObject {
public:
    int All = 0;
    int Chart = 0;
    int Memo = 0;
    int Grid = 0;
    int MainWindow = 0;

    void Reset() { All = Chart = Memo = Grid = MainWindow = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* widget = static_cast<QWidget*>(watched);
            ++All;
            Chart += widget == Form2->Chart1 ? 1 : 0;
            Memo += widget == Form1->Memo1->viewport() ? 1 : 0;
            Grid += widget == Form1->StringGrid1->viewport() ? 1 : 0;
            MainWindow += widget->window() == Form1 ? 1 : 0;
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

// Runs the event loop until `done`, sleeping between events as the program
// does: a display server answers in its own time, and a loop that spun
// meanwhile would take the processor from it. False after a second without
// `done`.
template <typename Done>
bool RunEventsUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes a wait that no event ends, so that the deadline is seen.
    QTimer wake;
    wake.start(100);
    while (!done()) {
        if (clock.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Every repaint asked for is painted: a pass of the event loop paints nothing.
void PaintEverythingPending()
{
    for (int pass = 0; pass < 16; ++pass) {
        const int before = paints.All;
        QCoreApplication::processEvents();
        if (paints.All == before)
            return;
    }
}

// The memo grows by seven lines per press; a long benchmark would otherwise
// measure a memo no student ever fills.
constexpr int kPressesPerMemo = 256;

void ResetMemo(benchmark::State& state)
{
    state.PauseTiming();
    Form1->Memo1->setPlainText(QStringLiteral("Memo1"));
    PaintEverythingPending();
    state.ResumeTiming();
}

// The chart window is shown, in front and active, as a build leaves it.
void FirstBuild(int n)
{
    UsePointCount(n);
    Form1->Button1Click();
    if (!RunEventsUntil([] { return QApplication::activeWindow() == Form2; }))
        qFatal("the chart window never became active");
    PaintEverythingPending();
    dialogs.Messages.clear();
    paints.Reset();
}

// One click, from the chart window in front to both windows painted; false
// when it did not build and show the chart. Apart so that callgrind can
// count it alone: --toggle-collect='*ClickBuildButton*'.
[[gnu::noinline]] bool ClickBuildButton(QWindow* window, QPoint button)
{
    const int chartBefore = paints.Chart;
    const int memoBefore = paints.Memo;
    const int linesBefore = Form1->Memo1->LineCount();
    Form1->activateWindow();
    if (!RunEventsUntil([] { return QApplication::activeWindow() == Form1; }))
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {}, button);
    const bool shown = RunEventsUntil([&] {
        return QApplication::activeWindow() == Form2 && paints.Chart > chartBefore && paints.Memo > memoBefore;
    });
    PaintEverythingPending();
    return shown && Form1->Memo1->LineCount() == linesBefore + 7;
}

void Click(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FirstBuild(n);
    QWindow* const window = Form1->windowHandle();
    const QPoint button = Form1->Button1->mapTo(Form1, Form1->Button1->rect().center());

    int presses = 0;
    for (auto _ : state) {
        if (!ClickBuildButton(window, button)) {
            state.SkipWithError("the click did not build and show the chart");
            break;
        }
        if (++presses % kPressesPerMemo == 0)
            ResetMemo(state);
    }
    if (!dialogs.Messages.isEmpty())
        state.SkipWithError(qPrintable(dialogs.Messages.first()));
    const auto perClick = [](int count) { return benchmark::Counter(count, benchmark::Counter::kAvgIterations); };
    state.counters["chart_paints"] = perClick(paints.Chart);
    state.counters["memo_paints"] = perClick(paints.Memo);
    state.counters["grid_paints"] = perClick(paints.Grid);
    state.counters["main_window_paints"] = perClick(paints.MainWindow);
    PaintEverythingPending();
}
BENCHMARK(Click)->ArgName("n")->Arg(10)->Arg(20)->UseRealTime()->Unit(benchmark::kMicrosecond);

void Handler(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FirstBuild(n);
    int presses = 0;
    for (auto _ : state) {
        Form1->Button1Click();
        if (++presses % kPressesPerMemo == 0)
            ResetMemo(state);
    }
    if (!dialogs.Messages.isEmpty())
        state.SkipWithError(qPrintable(dialogs.Messages.first()));
    PaintEverythingPending();
}
BENCHMARK(Handler)->ArgName("n")->Arg(10)->Arg(20)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
