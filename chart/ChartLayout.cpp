// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLayout.h"

#include "chart/AxisRange.h"

#include <algorithm>
#include <cmath>

namespace {

bool ShowsLabels(const TChartAxis& axis)
{
    // Labels are laid out only when the axis, its labels and a label style other than talNone are
    // all on.
    return axis.Visible && axis.LabelsVisible && axis.LabelStyle != talNone;
}

struct DataAndMargins {
    TDataExtent Extent;
    double LowMargin = 0.0;
    double HighMargin = 0.0;
};

// How far the axis line drawn along the plot's edge reaches into the plot.
double LineReach(const TChartAxis& axis)
{
    // Half the pen width, rounded up: a 3-pixel line reaches 2 pixels in. A hidden axis, a hidden
    // line or a clear pen reaches 0.
    return axis.Visible && axis.Axis.Visible && axis.Axis.Style != psClear ? std::ceil(axis.Axis.Width / 2.0) : 0.0;
}

// Data extent along one direction and the marker margins that series with
// visible, inflating markers ask for at its ends: the marker's half size and
// one pixel, clear of the axis line at that end, so that a marker at an
// extreme point shows whole.
DataAndMargins CollectData(const std::vector<const TLineSeries*>& series, bool horizontal, double lowLine,
                           double highLine)
{
    DataAndMargins result;
    for (const TLineSeries* s : series) {
        // Null and empty series add neither to the extent nor to the margins.
        if (s == nullptr || s->Count() == 0)
            continue;
        const TChartValueList& values = horizontal ? s->XValues : s->YValues;
        TDataExtent extent;
        for (int i = 0; i < values.Count(); ++i)
            extent.Add(values.Value(i));
        // A series none of whose values entered its extent asks for no marker margin either.
        if (extent.Empty())
            continue;
        result.Extent.Add(extent);
        if (s->Pointer.Visible && s->Pointer.InflateMargins) {
            // For example, HorizSize 4 beside a 1-pixel axis line: 4 + 1 + 1 = 6 pixels are kept
            // free. The largest request over all series wins at each end.
            const double margin = (horizontal ? s->Pointer.HorizSize : s->Pointer.VertSize) + 1.0;
            result.LowMargin = std::max(result.LowMargin, margin + lowLine);
            result.HighMargin = std::max(result.HighMargin, margin + highLine);
        }
    }
    return result;
}

TLabelSettings LabelSettingsFor(const TChartAxis& axis, const TChartLayoutInput& input, double limitLow,
                                double limitHigh)
{
    TLabelSettings settings;
    settings.Increment = axis.Increment;
    settings.SeparationPercent = axis.LabelsSeparation;
    settings.Horizontal = axis.Horizontal;
    // The limits are the panel's edges along this axis, passed on to the label layout.
    settings.LimitLow = limitLow;
    settings.LimitHigh = limitHigh;
    settings.GroupSeparator = input.GroupSeparator;
    settings.DecimalSeparator = input.DecimalSeparator;
    return settings;
}

// Only labels marked Shown count toward the width the left axis reserves.
double WidestShown(const TAxisLabels& labels, const TLabelMeasure& measure)
{
    double widest = 0.0;
    for (const TAxisLabel& label : labels.Labels)
        if (label.Shown)
            widest = std::max(widest, measure.Width(label.Text));
    return widest;
}

}  // namespace

TChartLayout ComputeChartLayout(const TChartLayoutInput& input)
{
    TChartLayout layout;
    // A negative frame counts as 0. The panel shrinks by the frame on every side but never below
    // zero size.
    const int frame = std::max(0, input.Frame);
    layout.Panel = QRect(frame, frame, std::max(0, input.Width - 2 * frame), std::max(0, input.Height - 2 * frame));
    const QRect panel = layout.Panel;
    // The text height is at least 1 pixel, so the strips and label room built from it are never
    // empty.
    const double textHeight = std::max(1.0, input.Measure.Height);
    const double gap = layout.LabelGap;

    // Margins are whole percent of the panel: 3 on a 600-pixel-wide panel is 18 pixels.
    const double marginLeft = panel.width() * input.MarginLeft / 100.0;
    const double marginRight = panel.width() * input.MarginRight / 100.0;
    const double marginTop = panel.height() * input.MarginTop / 100.0;
    const double marginBottom = panel.height() * input.MarginBottom / 100.0;

    const TChartAxis& bottomAxis = *input.Axes[AxisPosition::Bottom];
    const TChartAxis& leftAxis = *input.Axes[AxisPosition::Left];

    // The top strip carries the pointer readout and the top half of the
    // highest left-axis label; it lies within the top margin where that is
    // wide enough.
    const double readoutStrip = std::round(textHeight + 4);
    // A 4% top margin on a 300-pixel panel is 12 pixels, but 14-pixel text needs an 18-pixel
    // strip, so the plot starts 18 pixels below the panel's top.
    double top = panel.top() + std::max(marginTop, readoutStrip);
    // Room for the right half of the last bottom-axis label.
    const double rightPad = input.Measure.Width ? std::ceil(input.Measure.Width(QStringLiteral("00000")) / 2) : 0.0;
    // The right edge keeps the larger of the margin and half the width of five digits. Without a
    // width function, only the margin counts.
    double right = panel.left() + panel.width() - std::max(marginRight, rightPad);
    double bottom = panel.top() + panel.height() - marginBottom;
    // Below the plot go the tick, the gap, one line of text and 1 pixel. Without labels, only the
    // tick and 1 pixel.
    if (ShowsLabels(bottomAxis))
        bottom -= bottomAxis.TickLength + gap + textHeight + 1;
    else if (bottomAxis.Visible)
        bottom -= bottomAxis.TickLength + 1;
    // This keeps the plot's height at zero or more on a very small panel.
    bottom = std::max(bottom, top);

    // The vertical axis first: its label widths decide where the plot starts.
    const DataAndMargins yData =
        CollectData(input.Series, false, LineReach(bottomAxis), LineReach(*input.Axes[AxisPosition::Top]));
    // The plot's height is already fixed here, so Y can be ranged before the left edge is known.
    // The bottom and top axis lines bound the Y ends.
    const TAxisRange yRange =
        ComputeAxisRange(leftAxis.Scale(), yData.Extent, yData.LowMargin, yData.HighMargin, bottom - top);
    TAxisLayout& leftLayout = layout.Axes[AxisPosition::Left];
    leftLayout.Used = leftAxis.Visible;
    // The pixel bottom maps to the minimum and the top to the maximum, so larger Y values are
    // drawn higher.
    leftLayout.Map = TAxisMap(yRange.Minimum, yRange.Maximum, bottom, top);
    double left = panel.left() + marginLeft;
    if (ShowsLabels(leftAxis)) {
        leftLayout.Labels = ComputeAxisLabels(
            leftLayout.Map, LabelSettingsFor(leftAxis, input, panel.top(), panel.top() + panel.height()),
            input.Measure);
        // With the widest label 31.2 pixels, gap 2 and tick 4, the plot starts 32 + 2 + 4 + 1 = 39
        // pixels right of the left margin.
        left += std::ceil(WidestShown(leftLayout.Labels, input.Measure)) + gap + leftAxis.TickLength + 1;
    } else if (leftAxis.Visible) {
        left += leftAxis.TickLength + 1;
    }
    // This keeps the plot's width at zero or more when the left labels are wider than the panel.
    right = std::max(right, left);

    const DataAndMargins xData =
        CollectData(input.Series, true, LineReach(leftAxis), LineReach(*input.Axes[AxisPosition::Right]));
    // X is ranged only now, over the width left after the left axis's labels, with the left and
    // right axis lines bounding its ends.
    const TAxisRange xRange =
        ComputeAxisRange(bottomAxis.Scale(), xData.Extent, xData.LowMargin, xData.HighMargin, right - left);
    TAxisLayout& bottomLayout = layout.Axes[AxisPosition::Bottom];
    bottomLayout.Used = bottomAxis.Visible;
    bottomLayout.Map = TAxisMap(xRange.Minimum, xRange.Maximum, left, right);
    if (ShowsLabels(bottomAxis))
        bottomLayout.Labels = ComputeAxisLabels(
            bottomLayout.Map, LabelSettingsFor(bottomAxis, input, panel.left(), panel.left() + panel.width()),
            input.Measure);

    // No series is drawn against the top and right axes: they only scale
    // themselves and draw their lines.
    const TDataExtent none;
    const TChartAxis& topAxis = *input.Axes[AxisPosition::Top];
    const TChartAxis& rightAxis = *input.Axes[AxisPosition::Right];
    // With an empty extent these two ranges come from the scale settings alone.
    const TAxisRange topRange = ComputeAxisRange(topAxis.Scale(), none, 0, 0, right - left);
    const TAxisRange rightRange = ComputeAxisRange(rightAxis.Scale(), none, 0, 0, bottom - top);
    layout.Axes[AxisPosition::Top].Map = TAxisMap(topRange.Minimum, topRange.Maximum, left, right);
    layout.Axes[AxisPosition::Right].Map = TAxisMap(rightRange.Minimum, rightRange.Maximum, bottom, top);

    layout.Plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    // The readout strip spans the panel's width, from the panel's top down to the plot's top
    // truncated to a whole pixel.
    layout.Readout = QRect(panel.left(), panel.top(), panel.width(), static_cast<int>(top) - panel.top());
    return layout;
}

TAxisMaps TChartLayout::Maps() const
{
    TAxisMaps maps;
    // Copies each axis's map into the plain array of maps.
    for (AxisPosition position : AxisPositions)
        maps[position] = Axes[position].Map;
    return maps;
}

TChartLayoutInput ChartLayoutInput(const ChartLook& look, const ChartAxes& axes,
                                   const std::vector<const TLineSeries*>& series, QSize size,
                                   const TLabelMeasure& measure)
{
    TChartLayoutInput input;
    input.Width = size.width();
    input.Height = size.height();
    // The frame is the look's border plus the width of each bevel that is not bvNone.
    input.Frame = look.Frame();
    input.MarginLeft = look.MarginLeft;
    input.MarginTop = look.MarginTop;
    input.MarginRight = look.MarginRight;
    input.MarginBottom = look.MarginBottom;
    input.Axes = axes;
    input.Series = series;
    input.Measure = measure;
    // The separators come from the look, so labels write numbers the way the look sets them.
    input.GroupSeparator = look.GroupSeparator;
    input.DecimalSeparator = look.DecimalSeparator;
    return input;
}
