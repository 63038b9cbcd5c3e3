// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartSetup.h"

#include "chart/TChart.h"

namespace {

// Both axis lines are white on white: the visible axes are the two axis-line
// series, which cross at the origin wherever it lies in the plot.
void ConfigureCharacteristicsChart(TChart& chart)
{
    // The chart fills its parent with no bevel and no margins. ClipPoints off lets markers draw
    // past the plot's edge.
    chart.Align = alClient;
    chart.Color = clWhite;
    chart.BevelWidth = 0;
    chart.BackWall.Brush = {clWhite, bsClear};
    chart.MarginLeft = 0;
    chart.MarginTop = 0;
    chart.MarginRight = 0;
    chart.MarginBottom = 0;
    chart.ClipPoints = false;
    // The top and right axes are hidden, so only the bottom and left axes carry ticks, labels and
    // grid.
    chart.TopAxis->Visible = false;
    chart.TopAxis->Axis.Visible = false;
    chart.RightAxis->Visible = false;

    TChartAxis& bottom = *chart.BottomAxis;
    // The axis line is drawn white on the white background, so it does not show.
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

    TChartAxis& left = *chart.LeftAxis;
    // The left axis line is white as well; its grid colour differs slightly from the bottom axis's
    // grid.
    left.Axis.Color = clWhite;
    left.Axis.Width = 1;
    left.Grid.Color = ColorFromPacked(14211288);
    left.Grid.Style = psSolid;
    left.TickLength = 6;
    left.MinorTickLength = 3;
    left.MinorTickCount = 4;
}

// Holds the setup shared by every series: its colour, X values marked ascending and Y values
// unordered.
TLineSeries* AddSeries(TChart& chart, const QColor& color)
{
    TLineSeries* series = chart.AddSeries();
    series->SetSeriesColor(color);
    series->XValues.Order = loAscending;
    series->YValues.Order = loNone;
    return series;
}

// A characteristic shows a cross 4 pixels each way at every point. inflateMargins is passed
// through to the marker's InflateMargins setting.
TLineSeries* AddCharacteristic(TChart& chart, const QColor& color, bool inflateMargins)
{
    TLineSeries* series = AddSeries(chart, color);
    series->Pointer.Style = psCross;
    series->Pointer.HorizSize = 4;
    series->Pointer.VertSize = 4;
    series->Pointer.Visible = true;
    series->Pointer.InflateMargins = inflateMargins;
    return series;
}

// An axis-line series is drawn in one shared colour. Its marker style is set, but the marker
// itself is never shown.
TLineSeries* AddAxisLine(TChart& chart, TSeriesPointerStyle hiddenMarker)
{
    TLineSeries* series = AddSeries(chart, ColorFromPacked(4194368));
    series->Pointer.Style = hiddenMarker;
    series->Pointer.Visible = false;
    return series;
}

// Everything not set here keeps the chart's defaults: margins, clipping,
// axis lines and tick lengths.
void ConfigureCurveChart(TChart& chart)
{
    // Unlike the characteristics chart, this chart keeps its margins and clipping and has a
    // 1-pixel border.
    chart.Align = alClient;
    chart.Color = clWhite;
    chart.BevelOuter = bvNone;
    chart.BorderWidth = 1;
    chart.BackWall.Brush = {clWhite, bsClear};

    TChartAxis& bottom = *chart.BottomAxis;
    bottom.Grid.Color = clSilver;
    bottom.Grid.Style = psSolid;
    bottom.GridCentered = true;
    bottom.Increment = 1;

    TChartAxis& left = *chart.LeftAxis;
    left.Grid.Color = clSilver;
    left.Grid.Style = psSolid;
    left.GridCentered = true;
    left.Increment = 0.01;
    left.TickOnLabelsOnly = false;
}

}  // namespace

// The array entries are in the order the series are added to the chart. The two characteristics
// after the first share one colour, and the last two entries are the axis lines.
std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> SetUpCharacteristicsChart(TChart& chart)
{
    ConfigureCharacteristicsChart(chart);
    std::array<TLineSeries*, magcirc::kCharacteristicsSeriesCount> series{
        AddCharacteristic(chart, clGreen, false),
        AddCharacteristic(chart, ColorFromPacked(4227072), true),
        AddCharacteristic(chart, ColorFromPacked(4227072), true),
        AddCharacteristic(chart, clNavy, true),
        AddAxisLine(chart, psDiagCross),
        AddAxisLine(chart, psTriangle),
    };
    // Only the abscissa line gets a Title here; the other series keep whatever title AddSeries
    // gave them.
    series[magcirc::ChartIndex(magcirc::CharacteristicsSeries::AbscissaLine)]->Title = QStringLiteral("Abces");
    return series;
}

// Configures the curve chart and gives it one black series with 3-pixel cross markers at its
// points.
TLineSeries* SetUpCurveChart(TChart& chart)
{
    ConfigureCurveChart(chart);
    TLineSeries* series = AddSeries(chart, clBlack);
    series->Pointer.Visible = true;
    series->Pointer.Style = psCross;
    series->Pointer.HorizSize = 3;
    series->Pointer.VertSize = 3;
    // Unlike the first characteristic, the curve's markers set InflateMargins on.
    series->Pointer.InflateMargins = true;
    return series;
}
