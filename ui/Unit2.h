// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characteristics chart window: the three branch characteristics, their
// weighted sum and two lines standing for the coordinate axes. The build of
// the main window fills the series and hands over the operating point, which
// the window marks on the curves and states in a box in the plot's corner.
// Its context menu holds its actions; closing it only hides it.
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "chart/ChartMarks.h"
#include "core/characteristics_series.h"
#include "core/operating_point.h"
#include "ui/ChartCommands.h"
#include "ui_Unit2.h"

class QAction;
class TLineSeries;

class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    TLineSeries* Series1;  // branch 1
    TLineSeries* Series2;  // branch 2
    TLineSeries* Series3;  // branch 3
    TLineSeries* Series4;  // the weighted sum
    TLineSeries* Series5;  // the abscissa line
    TLineSeries* Series6;  // the ordinate line

    // "Показывать рабочую точку": marks and results box on or off.
    QAction* const ShowOperatingPointAction;
    // "Копировать результаты": the full-precision table to the clipboard.
    QAction* const CopyResultsAction;

    // The series the build means by `series`.
    TLineSeries* Series(magcirc::CharacteristicsSeries series) const;

    // Copy, save, export and print the chart.
    ChartCommands Commands;
    // The operating points of the build just drawn; the branches whose
    // curves the build drew get a ring where the operating point lies on them.
    void SetOperatingPoint(const magcirc::CompletedBuild& build);
    void SetOperatingPoint(const magcirc::OperatingPointSolution& solution,
                           const std::array<bool, magcirc::kBranchCount>& shownBranches);
    // No operating point: before the first build, and after a failed one.
    void ClearOperatingPoint();
    // A line heading the results box, naming an entry the live rebuild could
    // not read; empty for none.
    void ShowEntryProblem(const QString& line);
    const std::optional<magcirc::OperatingPointSolution>& OperatingPoint() const { return Solution; }

signals:
    // After each build, with the results' text a screen reader was told of
    // (an event about the chart's description): the box's lines, or
    // nothing after a failed build.
    void ResultsAnnounced(const QString& text);

private:
    void ShowOperatingPoint();
    // The results box's text, box shown or not, for a screen reader: in the
    // chart's description after its own, announced once per build. A build
    // clears the results before it sets them, so the announcement waits for
    // the event loop and tells what the build left.
    void DescribeOperatingPoint();
    void AnnounceOperatingPoint();
    bool AnnouncementPending = false;
    QStringList BoxLines() const;
    void CopyResults();

    QString ChartDescription;

    std::optional<magcirc::OperatingPointSolution> Solution;
    std::array<bool, magcirc::kBranchCount> ShownBranches{};
    QString EntryProblem;
};

extern TForm2* Form2;
