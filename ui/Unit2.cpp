// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "chart/ChartSetup.h"
#include "chart/TChart.h"
#include "chart/TChartParts.h"
#include "core/operating_point_text.h"
#include "ui/AppLocale.h"
#include "ui/ChartContextMenu.h"
#include "ui/CloseOnEscape.h"
#include "ui/ErrorReport.h"
#include "ui/ScreenReader.h"

// Set by CreateWindows and reset to null by DestroyWindows, which deletes the window first.
TForm2* Form2 = nullptr;

// Both actions are parented to the window, so Qt deletes them with it. They are built in the
// initializer list because the members are const pointers.
TForm2::TForm2(QWidget* parent)
    : QWidget(parent),
      ShowOperatingPointAction(new QAction(QStringLiteral("Показывать рабочую точку"), this)),
      CopyResultsAction(new QAction(QStringLiteral("Копировать результаты"), this))
{
    setupUi(this);
    CloseOnEscape(this);
    DescribeCharacteristicsChart(*this);
    // Taken once, before any results exist, so that every announcement appends the results to this
    // base text and never to an earlier announcement.
    ChartDescription = Chart1->accessibleDescription();
    move(374, 310);
    using enum magcirc::CharacteristicsSeries;
    Chart1->Align = alClient;
    // SetUpCharacteristicsChart returns the series in ChartIndex order. Each field is picked by
    // its enumerator, so the fields do not depend on that order.
    const auto series = SetUpCharacteristicsChart(PartsOf(*Chart1));
    Series1 = series[magcirc::ChartIndex(Branch1)];
    Series2 = series[magcirc::ChartIndex(Branch2)];
    Series3 = series[magcirc::ChartIndex(Branch3)];
    Series4 = series[magcirc::ChartIndex(Sum)];
    Series5 = series[magcirc::ChartIndex(AbscissaLine)];
    Series6 = series[magcirc::ChartIndex(OrdinateLine)];

    ShowOperatingPointAction->setCheckable(true);
    ShowOperatingPointAction->setChecked(true);
    // Copying has nothing to copy until SetOperatingPoint supplies a solution; ClearOperatingPoint
    // disables it again.
    CopyResultsAction->setEnabled(false);
    addAction(ShowOperatingPointAction);
    addAction(CopyResultsAction);
    connect(ShowOperatingPointAction, &QAction::toggled, this, [this] { Guarded([this] { ShowOperatingPoint(); }); });
    connect(CopyResultsAction, &QAction::triggered, this, [this] { Guarded([this] { CopyResults(); }); });
    Commands = AddChartCommands(*this, *Chart1, CharacteristicsPointNames());
    AttachChartContextMenu(*this, *Chart1);
}

// Mirrors the assignments in the constructor. Null comes only from a value outside the six
// enumerators.
TLineSeries* TForm2::Series(magcirc::CharacteristicsSeries series) const
{
    switch (series) {
    case magcirc::CharacteristicsSeries::Branch1:
        return Series1;
    case magcirc::CharacteristicsSeries::Branch2:
        return Series2;
    case magcirc::CharacteristicsSeries::Branch3:
        return Series3;
    case magcirc::CharacteristicsSeries::Sum:
        return Series4;
    case magcirc::CharacteristicsSeries::AbscissaLine:
        return Series5;
    case magcirc::CharacteristicsSeries::OrdinateLine:
        return Series6;
    }
    return nullptr;
}

void TForm2::SetOperatingPoint(const magcirc::CompletedBuild& build)
{
    const magcirc::DrawnSeries& drawn = build.Drawn();
    // The first three flags of Drawn tell which branch curves the build drew. The sum and axis
    // lines play no part in which branches get rings.
    SetOperatingPoint(build.OperatingPoints(), {drawn[0], drawn[1], drawn[2]});
}

void TForm2::SetOperatingPoint(const magcirc::OperatingPointSolution& solution,
                               const std::array<bool, magcirc::kBranchCount>& shownBranches)
{
    // State is stored before ShowOperatingPoint reads it. The announcement is only queued here, so
    // a clear followed by a set in the same turn is told once.
    Solution = solution;
    ShownBranches = shownBranches;
    CopyResultsAction->setEnabled(true);
    ShowOperatingPoint();
    DescribeOperatingPoint();
}

void TForm2::ClearOperatingPoint()
{
    // ShownBranches is kept but goes unread while Solution is empty.
    Solution.reset();
    CopyResultsAction->setEnabled(false);
    ShowOperatingPoint();
    DescribeOperatingPoint();
}

void TForm2::ShowEntryProblem(const QString& line)
{
    // The same line passed again leaves the chart untouched instead of redrawing marks and note. A
    // changed line redraws but is not announced.
    if (line == EntryProblem)
        return;
    EntryProblem = line;
    ShowOperatingPoint();
}

void TForm2::ShowOperatingPoint()
{
    // Unchecking the action clears the marks and the results but not the entry problem line.
    const bool shown = Solution && ShowOperatingPointAction->isChecked();
    Chart1->SetMarks(shown ? OperatingPointMarks(*Solution, ShownBranches) : std::vector<ChartMark>{});
    ChartNote note = shown ? OperatingPointNote(*Solution, DecimalSeparator()) : ChartNote{};
    // After a failed build with no solution, the note holds only the problem line. kResultsCorner
    // is set here because an empty ChartNote carries no corner of its own.
    if (!EntryProblem.isEmpty()) {
        note.Lines.prepend(EntryProblem);
        note.Corner = kResultsCorner;
    }
    Chart1->SetNote(note);
}

QStringList TForm2::BoxLines() const
{
    // The action's check state and EntryProblem are ignored here, so the spoken and signalled text
    // is the results alone, box shown or not.
    return Solution ? OperatingPointNote(*Solution, DecimalSeparator()).Lines : QStringList();
}

void TForm2::DescribeOperatingPoint()
{
    // Coalesces calls within one event-loop turn into one timer. The timer reads Solution when it
    // fires, not when it was queued.
    if (AnnouncementPending)
        return;
    AnnouncementPending = true;
    QTimer::singleShot(0, this, [this] { Guarded([this] { AnnounceOperatingPoint(); }); });
}

void TForm2::AnnounceOperatingPoint()
{
    // Cleared first, so any later call, even one made during this announcement, queues a new one.
    AnnouncementPending = false;
    const QString results = BoxLines().join(QLatin1Char('\n'));
    // With no solution the results are empty and the description reverts to the base text alone.
    const QString description = results.isEmpty() ? ChartDescription : ChartDescription + QLatin1Char('\n') + results;
    // Qt tells of a description that changes; the same results built again
    // are news to the listener too.
    if (Chart1->accessibleDescription() != description) {
        Chart1->setAccessibleDescription(description);
    } else {
        QAccessibleEvent changed(Chart1, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // Emitted on every announcement, with empty text after a clear.
    emit ResultsAnnounced(results);
}

void TForm2::CopyResults()
{
    // Copies the full table rather than the box lines. It does nothing without a solution, when
    // the action is disabled anyway.
    if (Solution)
        QGuiApplication::clipboard()->setText(ToQString(magcirc::OperatingPointTable(*Solution, DecimalSeparator())));
}
