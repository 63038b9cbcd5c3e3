// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TeachingCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QWheelEvent>

#include <cmath>
#include <optional>

#include "chart/ChartSetup.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/worked_solution.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/SeriesPlot.h"
#include "ui/SolutionWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/VariantsDialog.h"

TeachingCommands* Teaching = nullptr;

namespace {

const QString kLiveKey = QStringLiteral("live_rebuild");

// The desktop program keeps this one choice between runs.
QSettings Settings()
{
    return QSettings(QStringLiteral("magcirc"), QStringLiteral("magcirc"));
}

// The fields' names as their labels show them, in the build's reading order.
constexpr std::array<const char*, 5> kQuantityNames{"δL", "L", "F", "S", "K"};

// An entry that does not read, as the chart's corner names it: where it is,
// what it holds and why it is refused.
QString EntryNote(const QString& where, const QString& text, const QString& why)
{
    return QStringLiteral("%1: «%2» — %3; график — по последним верным данным").arg(where, text, why);
}

// Why a number does not read, in the note's words.
QString NumberRefusal(const magcirc::Error& error)
{
    return std::string_view(error.what()) == magcirc::messages::FloatingPointOverflow.Text
               ? QStringLiteral("число вне диапазона")
               : QStringLiteral("не число");
}

// The first field the build could not read, named, with why; empty when all
// read. The build reads them in this same order, so it names the same one.
QString FirstBadField(const magcirc::CircuitFieldTexts& fields, char separator)
{
    for (std::size_t q = 0; q < magcirc::kCircuitReadingOrder.size(); ++q) {
        const auto& texts = fields.*magcirc::kCircuitReadingOrder[q].Texts;
        for (int k = 0; k < magcirc::kBranchCount; ++k) {
            try {
                magcirc::ParseFloat(texts[k], separator);
            } catch (const magcirc::Error& error) {
                return EntryNote(QStringLiteral("Поле %1%2").arg(QString::fromUtf8(kQuantityNames[q])).arg(k + 1),
                                 ToQString(texts[k]), NumberRefusal(error));
            }
        }
    }
    return {};
}

// The curve grid as the live mode reads it: an open cell editor's text in
// place of its cell's, the cell last read kept so that the one that does
// not read can be named, and the column count handed to the grid only when
// it changes, so that a cell's edit lays nothing out.
class ShownTable final : public magcirc::CurveTable {
public:
    explicit ShownTable(CurveGrid& grid) : Grid(grid) {}

    std::string CellText(int column, int row) const override
    {
        LastRead = {column, row, Grid.ShownCell(column, row)};
        return ToStd(LastRead->Text);
    }
    void SetCellText(int column, int row, const std::string& text) override { Grid.SetCellText(column, row, text); }
    void SetColumnCount(int count) override
    {
        if (count != Grid.ColumnCount())
            Grid.SetColumnCount(count);
    }

    struct Cell {
        int Column;
        int Row;
        QString Text;
    };
    mutable std::optional<Cell> LastRead;

private:
    CurveGrid& Grid;
};

// The curve is drawn only once the whole grid has read.
class NoPlot final : public magcirc::CurvePlot {
public:
    void ClearPoints() override {}
    void AddPoint(double, double) override {}
};

// Why the point count, read before any cell, does not give a curve.
QString PointCountNote(const QString& text)
{
    const QString where = QStringLiteral("Поле «Точек»");
    try {
        magcirc::ParseInteger(ToStd(text));
    } catch (const magcirc::Error&) {
        return EntryNote(where, text, QStringLiteral("не целое число"));
    }
    return EntryNote(where, text, QStringLiteral("нужно от 0 до %1").arg(magcirc::kMaxPointCount));
}

}  // namespace

bool StepDigitLeftOfCaret(QLineEdit& edit, int steps, char decimalSeparator)
{
    const QString text = edit.text();
    const int caret = edit.cursorPosition();
    if (caret < 1 || !text[caret - 1].isDigit())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char(decimalSeparator) && c != QLatin1Char('-') && c != QLatin1Char('+') &&
            c != QLatin1Char(' '))
            return false;
    }
    double value = 0;
    try {
        value = magcirc::ParseFloat(ToStd(text), decimalSeparator);
    } catch (const magcirc::Error&) {
        return false;
    }
    const qsizetype point = text.indexOf(QLatin1Char(decimalSeparator));
    const qsizetype digit = caret - 1;
    const int place = point < 0       ? static_cast<int>(text.size() - 1 - digit)
                      : digit < point ? static_cast<int>(point - 1 - digit)
                                      : -static_cast<int>(digit - point);
    const double unit = std::pow(10.0, place);
    // Rounded to the digits the place shows, so that 0,1 + 0,01 is 0,11.
    const double stepped = value + (text.trimmed().startsWith(QLatin1Char('-')) ? -steps : steps) * unit;
    const QString result = ToQString(magcirc::FormatSignificant(stepped, 15, decimalSeparator));
    const int fromEnd = static_cast<int>(text.size()) - caret;
    edit.setText(result);
    edit.setCursorPosition(std::max(0, static_cast<int>(result.size()) - fromEnd));
    return true;
}

TeachingCommands::TeachingCommands(TForm1& mainWindow, TForm2& chartWindow)
    : QObject(&mainWindow),
      SolutionAction(new QAction(QStringLiteral("Решение..."), &mainWindow)),
      LiveAction(new QAction(QStringLiteral("Перестраивать при вводе"), &mainWindow)),
      VariantsAction(new QAction(QStringLiteral("Варианты заданий..."), &mainWindow)),
      Window(new SolutionWindow(&mainWindow)),
      Variants(new VariantsDialog(&mainWindow)),
      Main(mainWindow),
      Chart(chartWindow)
{
    SolutionAction->setEnabled(Main.N15->isEnabled());
    LiveAction->setCheckable(true);
    LiveAction->setChecked(Settings().value(kLiveKey, false).toBool());

    // After the report in «Файл», and in the chart's menu beside it.
    const QList<QAction*> fileActions = Main.N1->actions();
    const qsizetype report = fileActions.indexOf(Main.N15);
    Main.N1->insertAction(report + 1 < fileActions.size() ? fileActions[report + 1] : nullptr, SolutionAction);
    Main.N1->insertAction(Main.N8, LiveAction);
    Main.N1->insertAction(Main.N8, VariantsAction);
    Main.N1->insertSeparator(Main.N8);
    Chart.addAction(SolutionAction);
    Chart.addAction(LiveAction);

    connect(Main.N15, &QAction::changed, this, [this] { SolutionAction->setEnabled(Main.N15->isEnabled()); });
    connect(VariantsAction, &QAction::triggered, this, [this] {
        Guarded([this] {
            Variants->show();
            Variants->raise();
            Variants->activateWindow();
        });
    });
    connect(SolutionAction, &QAction::triggered, this, [this] { Guarded([this] { OpenSolution(); }); });
    connect(LiveAction, &QAction::toggled, this, [this](bool on) {
        Guarded([this, on] {
            RememberLive(on);
            Main.PointCountLive = on;
            if (on)
                LiveRebuild(Edited::Circuit);
            else
                Chart.ShowEntryProblem({});
        });
    });
    Main.PointCountLive = LiveAction->isChecked();
    // After the window's own handlers, which were connected first.
    connect(Main.Button1, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (Window->isVisible())
                UpdateSolution();
        });
    });
    const auto live = [this] { Guarded([this] { LiveRebuild(Edited::Circuit); }); };
    for (const TForm1::BranchWidgets& branch : Main.Branches)
        connect(branch.Direction, &EditableCombo::Changed, this, live);
    for (const TForm1::BranchWidgets& branch : Main.Branches) {
        for (QLineEdit* edit :
             {branch.GapEdit, branch.LengthEdit, branch.SectionEdit, branch.MmfEdit, branch.WeightEdit}) {
            connect(edit, &QLineEdit::textChanged, this, live);
            edit->installEventFilter(this);
        }
    }
    for (QCheckBox* box : {Main.CheckBox1, Main.CheckBox2, Main.CheckBox3, Main.CheckBox4})
        connect(box, &QCheckBox::toggled, this, live);
    // While live, the point count's edits take the grid in quietly here;
    // while off, the window takes it in as it always has.
    const auto liveCurve = [this] { Guarded([this] { LiveRebuild(Edited::Curve); }); };
    connect(&Main, &TForm1::PointCountEdited, this, liveCurve);
    connect(Main.StringGrid1, &CurveGrid::ShownTextEdited, this, liveCurve);
    // A curve applied whole replaces whatever the grid held.
    connect(&Main, &TForm1::CurveApplied, this, [this] {
        GridUnread = false;
        Guarded([this] { LiveRebuild(Edited::Circuit); });
    });
}

TeachingCommands::~TeachingCommands() = default;

void TeachingCommands::RememberLive(bool on)
{
    QSettings settings = Settings();
    settings.setValue(kLiveKey, on);
}

void TeachingCommands::OpenSolution()
{
    UpdateSolution();
    Window->FitToTextOnce();
    Window->show();
    Window->raise();
    Window->activateWindow();
}

void TeachingCommands::UpdateSolution()
{
    if (Main.LastBuild)
        Window->ShowSolution(magcirc::WorkedSolutionText(*Main.LastBuild, DecimalSeparator()));
}

QString TeachingCommands::TakeShownCurve()
{
    const QString countText = Main.Edit7->text();
    ShownTable table(*Main.StringGrid1);
    NoPlot noPlot;
    magcirc::MagnetizationCurve curve = Main.Curve;
    try {
        magcirc::RebuildFromTable(curve, ToStd(countText), table, noPlot, DecimalSeparator());
    } catch (const magcirc::Error& error) {
        if (!table.LastRead)
            return PointCountNote(countText);
        const ShownTable::Cell& cell = *table.LastRead;
        return EntryNote(QStringLiteral("Кривая, ") + CurveGrid::CellName(cell.Column, cell.Row), cell.Text,
                         NumberRefusal(error));
    }
    // A value that reads yet would not read back once printed is refused as
    // a curve file holding it would be.
    magcirc::CurveValues values{.Count = curve.CurvePointCount, .H = curve.CurveH, .B = curve.CurveB};
    if (const std::string defect = magcirc::CurveValuesDefect(values); !defect.empty())
        return QStringLiteral("Кривая: %1; график — по последним верным данным").arg(ToQString(defect));
    Main.Curve = curve;
    SeriesPlot plot(*Form4->Series1);
    plot.ClearPoints();
    magcirc::PlotCurve(curve, plot);
    return {};
}

void TeachingCommands::LiveRebuild(Edited edited)
{
    if (!LiveAction->isChecked())
        return;
    if (edited == Edited::Curve || GridUnread) {
        const QString bad = TakeShownCurve();
        GridUnread = !bad.isEmpty();
        if (GridUnread) {
            Chart.ShowEntryProblem(bad);
            return;
        }
    }
    const char separator = DecimalSeparator();
    const magcirc::BuildRequest request = Main.ReadBuildRequest();
    if (const QString bad = FirstBadField(request.fields, separator); !bad.isEmpty()) {
        Chart.ShowEntryProblem(bad);
        return;
    }
    magcirc::BranchCharacteristics branches;
    magcirc::IgnoringBuildSink noMemo;
    std::optional<magcirc::CompletedBuild> build;
    try {
        build.emplace(magcirc::BuildCircuit(Main.Curve, branches, request, separator, noMemo));
    } catch (const magcirc::Error&) {
        // The fields all read, so only the arithmetic can have failed.
        Chart.ShowEntryProblem(
            QStringLiteral("Расчёт вышел за пределы чисел двойной точности; "
                           "график — по последним верным данным"));
        return;
    }
    // Only a build that succeeded reaches the chart, so a failed one leaves
    // the last good chart in place.
    Main.Characteristics = branches;
    std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> series{};
    for (const magcirc::CharacteristicsSeries s : magcirc::kAllCharacteristicsSeries)
        series[magcirc::ChartIndex(s)] = Chart.Series(s);
    FillCharacteristicsSeries(series, *build);
    Chart.ShowEntryProblem({});
    Main.KeepBuild(std::move(*build));
    if (Window->isVisible())
        UpdateSolution();
}

bool TeachingCommands::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr || !LiveAction->isChecked())
        return false;
    int steps = 0;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        steps = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
    } else if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        steps = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    }
    if (steps == 0)
        return false;
    bool stepped = false;
    Guarded([&] { stepped = StepDigitLeftOfCaret(*edit, steps, DecimalSeparator()); });
    return stepped;
}
