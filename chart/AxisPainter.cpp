// SPDX-License-Identifier: GPL-3.0-or-later
// The axes' grid lines, ticks and labels.
#include "chart/LabelText.h"
#include "chart/PaintParts.h"
#include "chart/ThinLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Any value outside the listed cases falls back to a solid line, and psClear gives no pen at all.
Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psSolid:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// Positions of grid lines: on the labels, or halfway between them.
std::vector<double> GridPositions(const TAxisLayout& axis, bool centered)
{
    std::vector<double> positions;
    const TAxisLabels& labels = axis.Labels;
    if (labels.Labels.empty())
        return positions;
    if (!centered) {
        for (const TAxisLabel& label : labels.Labels)
            positions.push_back(label.Pixel);
        return positions;
    }
    // This is measured through the map, so its sign follows the axis direction and it comes out
    // negative where EndPixel < StartPixel: with Step 10 over 20 pixels per unit upward, halfStep
    // is -100.
    const double halfStep =
        axis.Map.ToPixel(labels.Labels.front().Value + labels.Step / 2) - labels.Labels.front().Pixel;
    // These bounds are the axis extent whatever its direction, and any grid line outside them is
    // dropped.
    const double low = std::min(axis.Map.StartPixel(), axis.Map.EndPixel());
    const double high = std::max(axis.Map.StartPixel(), axis.Map.EndPixel());
    // This one-item loop adds only the line half a step before the first label; the loop below
    // adds the line after each label.
    for (double p : {labels.Labels.front().Pixel - halfStep})
        if (p >= low && p <= high)
            positions.push_back(p);
    for (const TAxisLabel& label : labels.Labels) {
        const double p = label.Pixel + halfStep;
        if (p >= low && p <= high)
            positions.push_back(p);
    }
    return positions;
}

}  // namespace

QPen MakePen(const QColor& color, TPenStyle style, int width)
{
    // The width is raised to at least 1, so a zero or negative width still draws a one-pixel line.
    QPen pen(color, std::max(1, width), QtPenStyle(style), Qt::FlatCap, Qt::MiterJoin);
    // Nothing is ever scaled, so a cosmetic pen looks the same and takes
    // the raster engine's much faster line path.
    pen.setCosmetic(true);
    return pen;
}

QPen MakePen(const TChartPen& pen)
{
    return MakePen(pen.Color, pen.Style, pen.Width);
}

bool Draws(const TChartPen& pen)
{
    // A pen that is visible but styled psClear still counts as not drawing, so callers skip its
    // lines entirely.
    return pen.Visible && pen.Style != psClear;
}

// Position is the plot edge the axis sits on, and Outward is the sign pointing away from the plot:
// +1 for bottom and right, -1 for top and left.
AxisGeometry GeometryOf(AxisPosition position, const QRectF& plot)
{
    switch (position) {
    case AxisPosition::Bottom:
        return {plot.bottom(), +1};
    case AxisPosition::Top:
        return {plot.top(), -1};
    case AxisPosition::Left:
        return {plot.left(), -1};
    case AxisPosition::Right:
        return {plot.right(), +1};
    }
    return {plot.bottom(), +1};
}

void PaintGrid(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const QRectF& plot)
{
    if (!layout.Used || !Draws(axis.Grid))
        return;
    // Grid lines are always one pixel wide, whatever width the grid pen has.
    painter.setPen(MakePen(axis.Grid.Color, axis.Grid.Style, 1));
    ThinLineBatch lines(painter);
    for (double p : GridPositions(layout, axis.GridCentered)) {
        // A horizontal axis's grid lines run across the whole plot from top to bottom, and a
        // vertical axis's from left to right.
        if (axis.Horizontal)
            lines.StraightLine(true, p, plot.top(), plot.bottom());
        else
            lines.StraightLine(false, p, plot.left(), plot.right());
    }
}

namespace {

// A tick across the axis line at `along`, from `from` to `to` past the line.
void DrawTick(ThinLineBatch& lines, bool horizontal, double along, double position, double from, double to)
{
    // `from` and `to` are offsets from the axis position, and their signs choose the side of the
    // line.
    lines.StraightLine(horizontal, along, position + from, position + to);
}

}  // namespace

void PaintTicks(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g)
{
    if (!layout.Used)
        return;
    const TAxisLabels& labels = layout.Labels;
    // The axis line is centred on the plot's edge; ticks start past it.
    const double start = axis.Axis.Visible ? axis.Axis.Width / 2.0 : 0.0;
    ThinLineBatch lines(painter);
    // Outer ticks run outward from just past the axis line. With TickOnLabelsOnly set, labels
    // hidden by the limits get no tick.
    if (Draws(axis.Ticks) && axis.TickLength > 0) {
        painter.setPen(MakePen(axis.Ticks));
        for (const TAxisLabel& label : labels.Labels)
            if (label.Shown || !axis.TickOnLabelsOnly)
                DrawTick(lines, axis.Horizontal, label.Pixel, g.Position, g.Outward * start,
                         g.Outward * (start + axis.TickLength));
    }
    if (Draws(axis.TicksInner) && axis.TickInnerLength > 0) {
        painter.setPen(MakePen(axis.TicksInner));
        for (const TAxisLabel& label : labels.Labels)
            if (label.Shown || !axis.TickOnLabelsOnly)
                DrawTick(lines, axis.Horizontal, label.Pixel, g.Position, 0, -g.Outward * axis.TickInnerLength);
    }
    if (Draws(axis.MinorTicks) && axis.MinorTickLength > 0 && axis.MinorTickCount > 0 && !labels.Labels.empty()) {
        painter.setPen(MakePen(axis.MinorTicks));
        const TAxisMap& map = layout.Map;
        const double low = std::min(map.StartPixel(), map.EndPixel());
        const double high = std::max(map.StartPixel(), map.EndPixel());
        // For example, Step 10 with MinorTickCount 4 gives a minorStep of 2, so ticks fall at 2,
        // 4, 6 and 8 into each interval.
        const double minorStep = labels.Step / (axis.MinorTickCount + 1);
        // One interval before the first label and after each label.
        const double firstValue = labels.Labels.front().Value - labels.Step;
        // With one interval more than there are labels, the partial intervals before the first and
        // after the last label are covered; ticks outside the axis are dropped.
        const int intervals = static_cast<int>(labels.Labels.size()) + 1;
        for (int i = 0; i < intervals; ++i)
            for (int m = 1; m <= axis.MinorTickCount; ++m) {
                const double p = map.ToPixel(firstValue + i * labels.Step + m * minorStep);
                if (p >= low && p <= high)
                    DrawTick(lines, axis.Horizontal, p, g.Position, g.Outward * start,
                             g.Outward * (start + axis.MinorTickLength));
            }
    }
}

void PaintLabels(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g,
                 double labelGap, LabelTextCache& texts)
{
    if (!layout.Used || layout.Labels.Labels.empty())
        return;
    const double height = QFontMetricsF(painter.font(), painter.device()).height();
    // Labels sit past half the axis line, the outer tick length (negative counts as 0) and the
    // gap.
    const double offset = (axis.Axis.Visible ? axis.Axis.Width / 2.0 : 0.0) + std::max(0, axis.TickLength) + labelGap;
    // Boxes wide enough for any label; the alignment places the text.
    constexpr double room = 1000.0;
    painter.setPen(QColor(0, 0, 0));
    for (const TAxisLabel& label : layout.Labels.Labels) {
        if (!label.Shown)
            continue;
        if (axis.Horizontal) {
            // Horizontal labels go below the line when Outward is positive, otherwise above it, in
            // a box one font height tall.
            const double y = g.Outward > 0 ? g.Position + offset : g.Position - offset - height;
            DrawLabelText(painter, QRectF(label.Pixel - room / 2, y, room, height), Qt::AlignHCenter | Qt::AlignVCenter,
                          label.Text, texts);
        } else if (g.Outward < 0) {
            // A left axis's box ends at the offset with its text aligned right, while a right
            // axis's box starts there with its text aligned left.
            DrawLabelText(painter, QRectF(g.Position - offset - room, label.Pixel - height / 2, room, height),
                          Qt::AlignRight | Qt::AlignVCenter, label.Text, texts);
        } else {
            DrawLabelText(painter, QRectF(g.Position + offset, label.Pixel - height / 2, room, height),
                          Qt::AlignLeft | Qt::AlignVCenter, label.Text, texts);
        }
    }
}
