#include "ui/Unit2.h"

#include "chart/TChart.h"

TForm2* Form2 = nullptr;

namespace {

// Both axis lines are white on white: the visible axes are Series5 and
// Series6, which cross at the origin wherever it lies in the plot.
void ConfigureChart(TChart& chart)
{
    chart.Align = alClient;
    chart.Color = clWhite;
    chart.BevelWidth = 0;
    chart.BackWall.Brush = {clWhite, bsClear};
    chart.Title.Visible = false;
    chart.Title.Text = QStringList{QString()};
    chart.Foot.Visible = false;
    chart.Legend.Visible = false;
    chart.MarginLeft = 0;
    chart.MarginTop = 0;
    chart.MarginRight = 0;
    chart.MarginBottom = 0;
    chart.View3D = false;
    chart.ClipPoints = false;
    chart.TopAxis->Visible = false;
    chart.TopAxis->Axis.Visible = false;
    chart.RightAxis->Visible = false;

    TChartAxis& bottom = *chart.BottomAxis;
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
    left.Axis.Color = clWhite;
    left.Axis.Width = 1;
    left.Grid.Color = ColorFromPacked(14211288);
    left.Grid.Style = psSolid;
    left.TickLength = 6;
    left.MinorTickLength = 3;
    left.MinorTickCount = 4;
}

TLineSeries* AddSeries(TChart& chart, const QColor& color)
{
    TLineSeries* series = chart.AddSeries();
    series->SetSeriesColor(color);
    series->Marks.Visible = false;
    series->XValues.Order = loAscending;
    series->YValues.Order = loNone;
    return series;
}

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

TLineSeries* AddAxisLine(TChart& chart, TSeriesPointerStyle hiddenMarker)
{
    TLineSeries* series = AddSeries(chart, ColorFromPacked(4194368));
    series->Pointer.Style = hiddenMarker;
    series->Pointer.Visible = false;
    return series;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    move(374, 310);
    ConfigureChart(*Chart1);
    Series1 = AddCharacteristic(*Chart1, clGreen, false);
    Series2 = AddCharacteristic(*Chart1, ColorFromPacked(4227072), true);
    Series3 = AddCharacteristic(*Chart1, ColorFromPacked(4227072), true);
    Series4 = AddCharacteristic(*Chart1, clNavy, true);
    Series5 = AddAxisLine(*Chart1, psDiagCross);
    Series5->Title = QStringLiteral("Abces");
    Series6 = AddAxisLine(*Chart1, psTriangle);
}

TLineSeries* TForm2::SeriesNumber(int number) const
{
    const std::array<TLineSeries*, 6> all{Series1, Series2, Series3, Series4, Series5, Series6};
    return all.at(static_cast<std::size_t>(number - 1));
}
