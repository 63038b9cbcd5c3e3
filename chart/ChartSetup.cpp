// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartSetup.h"

#include "core/operating_point.h"
#include "core/operating_point_text.h"

namespace {

// Both axis lines are white on white: the visible axes are the two axis-line
// series, which cross at the origin wherever it lies in the plot.
void ConfigureCharacteristicsChart(const ChartParts& parts)
{
    ChartLook& chart = parts.Look;
    chart.Color = clWhite;
    chart.BevelWidth = 0;
    chart.BackWall.Brush = {clWhite, bsClear};
    chart.MarginLeft = 0;
    chart.MarginTop = 0;
    chart.MarginRight = 0;
    chart.MarginBottom = 0;
    // Every margin is zero and points are not clipped, unlike the curve chart, which keeps the
    // chart's defaults for both.
    chart.ClipPoints = false;
    parts.Axis(AxisPosition::Top).Visible = false;
    parts.Axis(AxisPosition::Top).Axis.Visible = false;
    // The top axis is hidden both as an axis and as a line; the right axis only through its
    // Visible flag.
    parts.Axis(AxisPosition::Right).Visible = false;

    TChartAxis& bottom = parts.Axis(AxisPosition::Bottom);
    bottom.Axis.Color = clWhite;
    bottom.Axis.Style = psDashDot;
    bottom.Grid.Color = ColorFromPacked(14342874);
    bottom.Grid.Style = psSolid;
    bottom.Increment = 0.1;
    bottom.LabelsSeparation = 20;
    bottom.LabelStyle = talValue;
    bottom.TickLength = 6;
    bottom.MinorTickLength = 3;
    bottom.MinorTickCount = 4;
    bottom.TicksInner.Visible = false;

    TChartAxis& left = parts.Axis(AxisPosition::Left);
    left.Axis.Color = clWhite;
    left.Axis.Width = 1;
    left.Grid.Color = ColorFromPacked(14211288);
    left.Grid.Style = psSolid;
    left.TickLength = 6;
    left.MinorTickLength = 3;
    left.MinorTickCount = 4;
}

// Every series of both charts starts here: its colour, its X values marked ascending and its Y
// values marked unordered.
TLineSeries* AddSeries(const ChartParts& chart, const QColor& color)
{
    TLineSeries* series = chart.AddSeries();
    series->SetSeriesColor(color);
    series->XValues.Order = loAscending;
    series->YValues.Order = loNone;
    return series;
}

// inflateMargins is passed through to the markers; the first characteristic is the only one built
// with false.
TLineSeries* AddCharacteristic(const ChartParts& chart, const QColor& color, bool inflateMargins)
{
    TLineSeries* series = AddSeries(chart, color);
    series->Pointer.Style = psCross;
    series->Pointer.HorizSize = 4;
    series->Pointer.VertSize = 4;
    series->Pointer.Visible = true;
    series->Pointer.InflateMargins = inflateMargins;
    return series;
}

// The marker is hidden, so the style passed in makes no visible difference; the two axis lines get
// different ones.
TLineSeries* AddAxisLine(const ChartParts& chart, TSeriesPointerStyle hiddenMarker)
{
    TLineSeries* series = AddSeries(chart, ColorFromPacked(4194368));
    series->Pointer.Style = hiddenMarker;
    series->Pointer.Visible = false;
    return series;
}

// Everything not set here keeps the chart's defaults: margins, clipping,
// axis lines and tick lengths.
void ConfigureCurveChart(const ChartParts& parts)
{
    ChartLook& chart = parts.Look;
    chart.Color = clWhite;
    chart.BevelOuter = bvNone;
    chart.BorderWidth = 1;
    chart.BackWall.Brush = {clWhite, bsClear};

    TChartAxis& bottom = parts.Axis(AxisPosition::Bottom);
    bottom.Grid.Color = clSilver;
    bottom.Grid.Style = psSolid;
    bottom.GridCentered = true;
    bottom.Increment = 1;

    TChartAxis& left = parts.Axis(AxisPosition::Left);
    left.Grid.Color = clSilver;
    left.Grid.Style = psSolid;
    left.GridCentered = true;
    left.Increment = 0.01;
    left.TickOnLabelsOnly = false;
}

}  // namespace

std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> SetUpCharacteristicsChart(const ChartParts& chart)
{
    ConfigureCharacteristicsChart(chart);
    // The order of this initialiser is the order in which the series are added to the chart, and
    // the array keeps it, so FillCharacteristicsSeries and the title below reach each series
    // through magcirc::ChartIndex.
    std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> series{
        AddCharacteristic(chart, clGreen, false),
        AddCharacteristic(chart, ColorFromPacked(4227072), true),
        AddCharacteristic(chart, ColorFromPacked(4227072), true),
        AddCharacteristic(chart, clNavy, true),
        AddAxisLine(chart, psDiagCross),
        AddAxisLine(chart, psTriangle),
    };
    // Only the abscissa line gets a title; no other series is given one here.
    series[magcirc::ChartIndex(magcirc::CharacteristicsSeries::AbscissaLine)]->Title = QStringLiteral("Abces");
    return series;
}

TLineSeries* SetUpCurveChart(const ChartParts& chart)
{
    ConfigureCurveChart(chart);
    // The single B–H series: black, with 3-pixel crosses where the characteristics use 4.
    TLineSeries* series = AddSeries(chart, clBlack);
    series->Pointer.Visible = true;
    series->Pointer.Style = psCross;
    series->Pointer.HorizSize = 3;
    series->Pointer.VertSize = 3;
    series->Pointer.InflateMargins = true;
    return series;
}

std::vector<ChartMark> OperatingPointMarks(const magcirc::OperatingPointSolution& solution,
                                           const std::array<bool, 3>& shownBranches)
{
    // Marks are pushed point by point, in this order: the line, the sum's ring, then the branches'
    // rings in order. PlaceMarkLabels labels rings in the marks' order. For example, two points
    // with branches 1 and 3 shown give 2 × (1 + 1 + 2) = 8 marks.
    std::vector<ChartMark> marks;
    for (const magcirc::OperatingPoint& point : solution.Points) {
        marks.push_back(VerticalLineMark(point.Um));
        marks.push_back(RingMark(point.Um, 0, clBlack, QStringLiteral("ΣΦ")));
        // k counts from zero while the labels count from one: k = 0 gives "Φ1".
        for (int k = 0; k < magcirc::kBranchCount; ++k) {
            if (shownBranches[k])
                marks.push_back(RingMark(point.Um, point.Branch[k].Flux, clBlack, QStringLiteral("Φ%1").arg(k + 1)));
        }
    }
    return marks;
}

ChartNote OperatingPointNote(const magcirc::OperatingPointSolution& solution, char decimalSeparator)
{
    QStringList lines;
    // Each summary line becomes one line of the note, in the same order, at kResultsCorner.
    for (const std::string& line : magcirc::OperatingPointBoxLines(solution, decimalSeparator))
        lines.append(QString::fromStdString(line));
    return {lines, kResultsCorner};
}

void FillCharacteristicsSeries(const std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount>& series,
                               const magcirc::CompletedBuild& build)
{
    for (const magcirc::CharacteristicsSeries s : magcirc::kAllCharacteristicsSeries) {
        TLineSeries& target = *series[magcirc::ChartIndex(s)];
        // Clearing first means a refill replaces the old points instead of adding to them.
        target.ClearPoints();
        for (const auto& [x, y] : build.Series(s))
            target.AddPoint(x, y);
    }
}
