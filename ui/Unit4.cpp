#include "ui/Unit4.h"

#include "chart/TChart.h"

TForm4* Form4 = nullptr;

namespace {

// Everything not set here keeps the chart's defaults: margins, clipping,
// axis lines and tick lengths.
void ConfigureChart(TChart& chart)
{
    chart.Align = alClient;
    chart.Color = clWhite;
    chart.BevelOuter = bvNone;
    chart.BorderWidth = 1;
    chart.BackWall.Brush = {clWhite, bsClear};
    chart.Title.Visible = false;
    chart.Legend.Visible = false;
    chart.View3D = false;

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

TForm4::TForm4(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    move(213, 107);
    ConfigureChart(*Chart1);
    Series1 = Chart1->AddSeries();
    Series1->SetSeriesColor(clBlack);
    Series1->Pointer.Visible = true;
    Series1->Pointer.Style = psCross;
    Series1->Pointer.HorizSize = 3;
    Series1->Pointer.VertSize = 3;
    Series1->Pointer.InflateMargins = true;
    Series1->Marks.Visible = false;
    Series1->XValues.Order = loAscending;
    Series1->YValues.Order = loNone;
}
