// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartModel.h"

#include "chart/ChartPainter.h"

#include <QLocale>
#include <QPainter>

namespace {

TChartLayout LayoutOn(const PaintedChart& chart, QSize size, const QPaintDevice* device)
{
    // Texts are measured in the look's font on the given device, so the layout fits what that
    // device will draw.
    return ComputeChartLayout(ChartLayoutInput(*chart.Look, chart.Axes, chart.Series, size,
                                               MeasureOn(chart.Look->Font, device, *chart.Texts)));
}

}  // namespace

void RenderChart(QPainter& painter, const PaintedChart& chart, const QRect& target)
{
    // The layout is for the target's size only; PaintChart moves the painter to the target's
    // corner.
    const TChartLayout layout = LayoutOn(chart, target.size(), painter.device());
    PaintChart(painter, *chart.Look, chart.Axes, chart.Series, *chart.Overlay, layout, target, *chart.Texts);
}

std::vector<PlacedMarkLabel> RenderedMarkLabels(const PaintedChart& chart, QSize size, const QPaintDevice* device)
{
    // Laid out exactly as RenderChart does, so the label boxes match what it paints.
    return PlaceMarkLabels(*chart.Overlay, chart.Series, LayoutOn(chart, size, device), chart.Look->Font, device,
                           *chart.Texts);
}

ChartModel::ChartModel()
    : AxisList{std::make_unique<TChartAxis>(true), std::make_unique<TChartAxis>(true),
               std::make_unique<TChartAxis>(false), std::make_unique<TChartAxis>(false)}
{
    // The system locale's separators replace the look's default "," and ".".
    const QLocale locale = QLocale::system();
    Look.GroupSeparator = locale.groupSeparator();
    Look.DecimalSeparator = locale.decimalPoint();
}

TLineSeries* ChartModel::AddSeries()
{
    // Each series lives in its own allocation, so pointers already handed out stay valid as the
    // list grows.
    SeriesList.push_back(std::make_unique<TLineSeries>());
    return SeriesList.back().get();
}

ChartParts ChartModel::Parts()
{
    AxisArray<TChartAxis*> axes;
    for (const AxisPosition position : AxisPositions)
        axes[position] = AxisList[position].get();
    // AddSeries captures this model, so the parts must not outlive it.
    return {Look, axes, [this] { return AddSeries(); }};
}

PaintedChart ChartModel::Painted() const
{
    // Every pointer here points into this model, so the PaintedChart is usable only while the
    // model lives. Texts is mutable so a const model can still fill its cache.
    PaintedChart chart{.Look = &Look, .Overlay = &Overlay, .Texts = &Texts};
    for (const AxisPosition position : AxisPositions)
        chart.Axes[position] = AxisList[position].get();
    for (const auto& series : SeriesList)
        chart.Series.push_back(series.get());
    return chart;
}
