// SPDX-License-Identifier: GPL-3.0-or-later
// The order a chart is painted in, and what lies over the series.
#include "chart/ChartPainter.h"

#include "chart/LabelText.h"
#include "chart/PaintParts.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double MarkRingRadius = 5;
constexpr int MarkRingPen = 2;

void PaintBevel(QPainter& painter, const ChartLook& look, QSize size)
{
    if (look.BevelOuter == bvNone || look.BevelWidth <= 0)
        return;
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const QColor& topLeft = look.BevelOuter == bvRaised ? light : dark;
    const QColor& bottomRight = look.BevelOuter == bvRaised ? dark : light;
    const int w = size.width();
    const int h = size.height();
    for (int i = 0; i < look.BevelWidth; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(i, i, w - 1 - i, i);
        painter.drawLine(i, i, i, h - 1 - i);
        painter.setPen(bottomRight);
        painter.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
        painter.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
    }
}

// Marks are drawn crisp on whole pixels, like the series markers.
void PaintMark(QPainter& painter, const ChartMark& mark, const TChartLayout& layout)
{
    const QRectF& plot = layout.Plot;
    const double x = std::round(layout.Bottom().Map.ToPixel(mark.X));
    if (!std::isfinite(x))
        return;
    switch (mark.Kind) {
    case ChartMark::Shape::VerticalLine: {
        painter.setPen(MakePen(mark.Color, psDot, 1));
        painter.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
        return;
    }
    case ChartMark::Shape::Ring: {
        const double y = std::round(layout.Left().Map.ToPixel(mark.Y));
        if (!std::isfinite(y))
            return;
        painter.setPen(MakePen(mark.Color, psSolid, MarkRingPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, y), MarkRingRadius, MarkRingRadius);
        return;
    }
    }
}

void PaintNote(QPainter& painter, const ChartNote& note, const QRectF& plot, LabelTextCache& texts)
{
    if (note.Lines.isEmpty())
        return;
    const QSizeF textBox = TextLinesSize(note.Lines, painter.font(), texts);
    constexpr double padding = 3;
    constexpr double inset = 4;
    const QSizeF size(std::ceil(textBox.width()) + 2 * padding, std::ceil(textBox.height()) + 2 * padding);
    const bool left = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::BottomLeft;
    const bool top = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::TopRight;
    const double x = left ? std::ceil(plot.left()) + inset : std::floor(plot.right()) - inset - size.width();
    const double y = top ? std::ceil(plot.top()) + inset : std::floor(plot.bottom()) - inset - size.height();
    const QRectF box(QPointF(x, y), size);
    painter.setPen(MakePen(clGray, psSolid, 1));
    painter.setBrush(clWhite);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(clBlack);
    DrawTextLines(painter, box.adjusted(padding, padding, -padding, -padding), note.Lines, texts);
}

// Over the series, always inside the plotting rectangle whatever ClipPoints
// says: marks and note belong to the plot.
void PaintOverlay(QPainter& painter, const ChartOverlay& overlay, const TChartLayout& layout, LabelTextCache& texts)
{
    if (overlay.Marks.empty() && overlay.Note.Lines.isEmpty())
        return;
    painter.save();
    painter.setClipRect(layout.Plot.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChartMark& mark : overlay.Marks)
        PaintMark(painter, mark, layout);
    PaintNote(painter, overlay.Note, layout.Plot, texts);
    painter.restore();
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLook& look, const ChartAxes& axes,
                const std::vector<const TLineSeries*>& series, const ChartOverlay& overlay, const TChartLayout& layout,
                const QRect& target, LabelTextCache& texts)
{
    painter.save();
    // The layout is in the target's own coordinates.
    painter.translate(target.topLeft());
    const QRect local(QPoint(0, 0), target.size());
    painter.setClipRect(local, Qt::IntersectClip);
    painter.setFont(look.Font);
    painter.fillRect(local, look.Color);
    PaintBevel(painter, look, target.size());

    const QRectF& plot = layout.Plot;
    if (look.BackWall.Brush.Style != bsClear)
        painter.fillRect(plot, look.BackWall.Brush.Color);

    for (AxisPosition position : AxisPositions)
        PaintGrid(painter, *axes[position], layout.Axes[position], plot);

    if (Draws(look.BackWall.Pen)) {
        painter.setPen(MakePen(look.BackWall.Pen));
        painter.drawRect(plot);
    }

    for (AxisPosition position : AxisPositions) {
        const TChartAxis& axis = *axes[position];
        if (!axis.Visible || !Draws(axis.Axis))
            continue;
        const AxisGeometry g = GeometryOf(position, plot);
        painter.setPen(MakePen(axis.Axis));
        if (axis.Horizontal)
            painter.drawLine(QLineF(plot.left(), g.Position, plot.right(), g.Position));
        else
            painter.drawLine(QLineF(g.Position, plot.top(), g.Position, plot.bottom()));
    }

    for (AxisPosition position : AxisPositions) {
        const TChartAxis& axis = *axes[position];
        if (!axis.Visible)
            continue;
        const AxisGeometry g = GeometryOf(position, plot);
        PaintTicks(painter, axis, layout.Axes[position], g);
        PaintLabels(painter, axis, layout.Axes[position], g, layout.LabelGap, texts);
    }

    // Clipped: the plotting rectangle, edges included. Unclipped: the target,
    // widened a little so segments leaving it keep their slope.
    const QRectF bounds = look.ClipPoints ? plot.adjusted(-0.5, -0.5, 0.5, 0.5)
                                          : QRectF(-100, -100, target.width() + 200, target.height() + 200);
    painter.save();
    if (look.ClipPoints)
        painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TAxisMap& xMap = layout.Bottom().Map;
    const TAxisMap& yMap = layout.Left().Map;
    for (const TLineSeries* s : series)
        PaintSeries(painter, *s, xMap, yMap, bounds);
    painter.restore();

    PaintOverlay(painter, overlay, layout, texts);
    painter.restore();
}

void PaintReadout(QPainter& painter, const QRect& strip, const QString& text)
{
    if (strip.height() <= 0 || text.isEmpty())
        return;
    painter.save();
    painter.setPen(QColor(96, 96, 96));
    painter.drawText(strip.adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
}
