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
//   LiveEdit  «Перестраивать при вводе» on: a key typed into the MMF field of
//             branch 1 of the active main window, press and release through
//             the platform's event path, until the characteristics chart
//             beside it and the field have painted (by turns a digit typed
//             at the end and taken away again). Each iteration also makes
//             one Click as above, the yardstick, so that the machine's
//             changing speed weighs on both alike; the iteration's time is
//             the edit's, and the counters are the medians of both in
//             microseconds, their ratio, and per edit the paints of the
//             chart, the main window's widgets and all widgets.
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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <algorithm>
#include <vector>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "ui/ModalDialogs.h"
#include "ui/TeachingCommands.h"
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

// The window is active, as the window manager leaves it after a click on it.
bool Activate(QWidget* window)
{
    window->activateWindow();
    return RunEventsUntil([window] { return QApplication::activeWindow() == window; });
}

// One key typed into the field that has the focus, until the chart has
// repainted and nothing else is pending; false when the chart did not
// follow. Apart for callgrind: --toggle-collect='*TypeLiveKey*'.
[[gnu::noinline]] bool TypeLiveKey(QWindow* window, Qt::Key key)
{
    const int chartBefore = paints.Chart;
    QTest::keyClick(window, key);
    const bool painted = RunEventsUntil([&] { return paints.Chart > chartBefore; });
    PaintEverythingPending();
    return painted;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void LiveEdit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Teaching->LiveAction->setChecked(true);
    FirstBuild(n);
    QWindow* const window = Form1->windowHandle();
    const QPoint button = Form1->Button1->mapTo(Form1, Form1->Button1->rect().center());
    QLineEdit* const field = Form1->Edit_F1;
    const QString text = field->text();

    std::vector<double> live;
    std::vector<double> click;
    int edits = 0;
    int chartPaints = 0;
    int mainWindowPaints = 0;
    int allPaints = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // The click as the Click benchmark makes it, from the chart window in front.
        if (!Activate(Form2)) {
            state.SkipWithError("the chart window never became active");
            break;
        }
        clock.start();
        if (!ClickBuildButton(window, button)) {
            state.SkipWithError("the click did not build and show the chart");
            break;
        }
        click.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
        if (!Activate(Form1)) {
            state.SkipWithError("the main window never became active");
            break;
        }
        field->setFocus();
        field->end(false);
        PaintEverythingPending();

        paints.Reset();
        clock.start();
        if (!TypeLiveKey(window, edits % 2 == 0 ? Qt::Key_1 : Qt::Key_Backspace)) {
            state.SkipWithError("the chart did not follow the edit");
            break;
        }
        const double elapsed = static_cast<double>(clock.nsecsElapsed());
        state.SetIterationTime(elapsed / 1e9);
        live.push_back(elapsed / 1e3);
        chartPaints += paints.Chart;
        mainWindowPaints += paints.MainWindow;
        allPaints += paints.All;
        if (++edits % kPressesPerMemo == 0)
            ResetMemo(state);
    }
    if (!dialogs.Messages.isEmpty())
        state.SkipWithError(qPrintable(dialogs.Messages.first()));
    if (!live.empty()) {
        state.counters["live_us"] = Median(live);
        state.counters["click_us"] = Median(click);
        state.counters["ratio"] = Median(live) / Median(click);
        const auto perEdit = [edits](int count) { return static_cast<double>(count) / edits; };
        state.counters["chart_paints"] = perEdit(chartPaints);
        state.counters["main_window_paints"] = perEdit(mainWindowPaints);
        state.counters["all_paints"] = perEdit(allPaints);
    }
    field->setText(text);
    Teaching->LiveAction->setChecked(false);
    PaintEverythingPending();
}
BENCHMARK(LiveEdit)->ArgName("n")->Arg(10)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
    // The live mode is a choice kept in the user's settings; the benchmark
    // starts from the program's defaults and keeps its own choices apart.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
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
