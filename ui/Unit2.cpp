// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "chart/TChart.h"
#include "core/operating_point_text.h"
#include "ui/AppLocale.h"
#include "ui/ChartContextMenu.h"
#include "ui/ChartSetup.h"
#include "ui/ErrorReport.h"
#include "ui/ScreenReader.h"
#include "ui/Windows.h"

TForm2* Form2 = nullptr;

namespace {

// The value readout sits in the top right corner. Characteristics rise from
// left to right, so the top left corner is the one they leave free.
constexpr ChartCorner kResultsCorner = ChartCorner::TopLeft;

}  // namespace

std::vector<ChartMark> OperatingPointMarks(const magcirc::OperatingPointSolution& solution,
                                           const std::array<bool, magcirc::kBranchCount>& shownBranches)
{
    std::vector<ChartMark> marks;
    for (const magcirc::OperatingPoint& point : solution.Points) {
        marks.push_back(VerticalLineMark(point.Um));
        marks.push_back(RingMark(point.Um, 0));
        for (int k = 0; k < magcirc::kBranchCount; ++k) {
            if (shownBranches[k])
                marks.push_back(RingMark(point.Um, point.Branch[k].Flux));
        }
    }
    return marks;
}

TForm2::TForm2(QWidget* parent)
    : QWidget(parent),
      ShowOperatingPointAction(new QAction(QStringLiteral("Показывать рабочую точку"), this)),
      CopyResultsAction(new QAction(QStringLiteral("Копировать результаты"), this))
{
    setupUi(this);
    CloseOnEscape(this);
    DescribeCharacteristicsChart(*this);
    move(374, 310);
    using enum magcirc::CharacteristicsSeries;
    const auto series = SetUpCharacteristicsChart(*Chart1);
    Series1 = series[magcirc::ChartIndex(Branch1)];
    Series2 = series[magcirc::ChartIndex(Branch2)];
    Series3 = series[magcirc::ChartIndex(Branch3)];
    Series4 = series[magcirc::ChartIndex(Sum)];
    Series5 = series[magcirc::ChartIndex(AbscissaLine)];
    Series6 = series[magcirc::ChartIndex(OrdinateLine)];

    ShowOperatingPointAction->setCheckable(true);
    ShowOperatingPointAction->setChecked(true);
    CopyResultsAction->setEnabled(false);
    addAction(ShowOperatingPointAction);
    addAction(CopyResultsAction);
    connect(ShowOperatingPointAction, &QAction::toggled, this, [this] { Guarded([this] { ShowOperatingPoint(); }); });
    connect(CopyResultsAction, &QAction::triggered, this, [this] { Guarded([this] { CopyResults(); }); });
    Commands = AddChartCommands(*this, *Chart1, CharacteristicsPointNames());
    AttachChartContextMenu(*this, *Chart1);
}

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

void TForm2::SetOperatingPoint(const magcirc::OperatingPointSolution& solution,
                               const std::array<bool, magcirc::kBranchCount>& shownBranches)
{
    Solution = solution;
    ShownBranches = shownBranches;
    CopyResultsAction->setEnabled(true);
    ShowOperatingPoint();
}

void TForm2::ClearOperatingPoint()
{
    Solution.reset();
    CopyResultsAction->setEnabled(false);
    ShowOperatingPoint();
}

void TForm2::ShowEntryProblem(const QString& line)
{
    if (line == EntryProblem)
        return;
    EntryProblem = line;
    ShowOperatingPoint();
}

void TForm2::ShowOperatingPoint()
{
    const QStringList problem = EntryProblem.isEmpty() ? QStringList() : QStringList{EntryProblem};
    if (!Solution || !ShowOperatingPointAction->isChecked()) {
        Chart1->SetMarks({});
        Chart1->SetNote(problem.isEmpty() ? ChartNote{} : ChartNote{problem, kResultsCorner});
        return;
    }
    Chart1->SetMarks(OperatingPointMarks(*Solution, ShownBranches));
    QStringList lines = problem;
    for (const std::string& line : magcirc::OperatingPointBoxLines(*Solution, DecimalSeparator()))
        lines.append(ToQString(line));
    Chart1->SetNote({lines, kResultsCorner});
}

void TForm2::CopyResults()
{
    if (Solution)
        QGuiApplication::clipboard()->setText(ToQString(magcirc::OperatingPointTable(*Solution, DecimalSeparator())));
}
