// SPDX-License-Identifier: GPL-3.0-or-later
// The order a chart is painted in, and what lies over the series.
#include "chart/ChartPainter.h"

#include "chart/LabelText.h"
#include "chart/PaintParts.h"
#include "chart/RingLabels.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace {

// PlaceMarkLabels treats 5 + 2 / 2 = 6 pixels from the centre as the ring's reach.
constexpr double MarkRingRadius = 5;
constexpr int MarkRingPen = 2;
// Between the note's frame and its text.
constexpr double NotePadding = 3;

void PaintBevel(QPainter& painter, const ChartLook& look, QSize size)
{
    // Only the outer bevel's style is used here. Style bvNone or a width of 0 or less draws
    // nothing.
    if (look.BevelOuter == bvNone || look.BevelWidth <= 0)
        return;
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    // Raised gives a light top and left with a dark bottom and right; any other style swaps them.
    const QColor& topLeft = look.BevelOuter == bvRaised ? light : dark;
    const QColor& bottomRight = look.BevelOuter == bvRaised ? dark : light;
    const int w = size.width();
    const int h = size.height();
    // One one-pixel ring per unit of width, each inset by i: width 2 on a 100-by-50 target draws x
    // from 0 to 99, then from 1 to 98.
    for (int i = 0; i < look.BevelWidth; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(i, i, w - 1 - i, i);
        painter.drawLine(i, i, i, h - 1 - i);
        painter.setPen(bottomRight);
        painter.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
        painter.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
    }
}

// Marks sit on whole pixels, crisp like the series markers: the line's x,
// the ring's centre.
std::optional<QLineF> MarkLine(const ChartMark& mark, const TChartLayout& layout)
{
    // Rounded to a whole pixel. A result that is not finite gives no line, so the mark is neither
    // drawn nor avoided by labels.
    const double x = std::round(layout.Bottom().Map.ToPixel(mark.X));
    if (!std::isfinite(x))
        return std::nullopt;
    return QLineF(x, layout.Plot.top(), x, layout.Plot.bottom());
}

std::optional<QPointF> RingCentre(const ChartMark& mark, const TChartLayout& layout)
{
    // Both coordinates are rounded. If either is not finite, the ring is neither drawn nor
    // labelled.
    const QPointF centre(std::round(layout.Bottom().Map.ToPixel(mark.X)),
                         std::round(layout.Left().Map.ToPixel(mark.Y)));
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return std::nullopt;
    return centre;
}

void PaintMark(QPainter& painter, const ChartMark& mark, const TChartLayout& layout)
{
    switch (mark.Kind) {
    case ChartMark::Shape::VerticalLine: {
        if (const std::optional<QLineF> line = MarkLine(mark, layout)) {
            // A 1-pixel dotted pen in the mark's colour, from the plot's top to its bottom.
            painter.setPen(MakePen(mark.Color, psDot, 1));
            painter.drawLine(*line);
        }
        return;
    }
    case ChartMark::Shape::Ring: {
        if (const std::optional<QPointF> centre = RingCentre(mark, layout)) {
            painter.setPen(MakePen(mark.Color, psSolid, MarkRingPen));
            painter.setBrush(Qt::NoBrush);
            // A 2-pixel pen on radius 5 covers roughly 4 to 6 pixels from the centre.
            painter.drawEllipse(*centre, MarkRingRadius, MarkRingRadius);
        }
        return;
    }
    }
}

// The note's framed box; empty without lines. Measured for the screen on
// every device, as the note's text is laid out.
QRectF NoteBox(const ChartNote& note, const QRectF& plot, const QFont& font, LabelTextCache& texts)
{
    if (note.Lines.isEmpty())
        return {};
    const QSizeF textBox = TextLinesSize(note.Lines, font, texts);
    constexpr double inset = 4;
    // The text size is rounded up, with 3 pixels of padding on each side: text 50.3 by 28 gives a
    // 57-by-34 box.
    const QSizeF size(std::ceil(textBox.width()) + 2 * NotePadding, std::ceil(textBox.height()) + 2 * NotePadding);
    const bool left = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::BottomLeft;
    const bool top = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::TopRight;
    // Left corners start 4 pixels inside the plot's rounded-up left edge, and right corners end 4
    // pixels inside its rounded-down right edge. The vertical case works the same way.
    const double x = left ? std::ceil(plot.left()) + inset : std::floor(plot.right()) - inset - size.width();
    const double y = top ? std::ceil(plot.top()) + inset : std::floor(plot.bottom()) - inset - size.height();
    return QRectF(QPointF(x, y), size);
}

void PaintNote(QPainter& painter, const ChartNote& note, const QRectF& plot, LabelTextCache& texts)
{
    if (note.Lines.isEmpty())
        return;
    // The painter's font here is the look's font, set by PaintChart.
    const QRectF box = NoteBox(note, plot, painter.font(), texts);
    painter.setPen(MakePen(clGray, psSolid, 1));
    painter.setBrush(clWhite);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(clBlack);
    // The text is inset by the same padding NoteBox added, so it fills the box's inner area.
    DrawTextLines(painter, box.adjusted(NotePadding, NotePadding, -NotePadding, -NotePadding), note.Lines, texts);
}

// Over the series, always inside the plotting rectangle whatever ClipPoints
// says: marks, their labels and the note belong to the plot.
void PaintOverlay(QPainter& painter, const ChartOverlay& overlay, const std::vector<const TLineSeries*>& series,
                  const TChartLayout& layout, LabelTextCache& texts)
{
    // Without marks or note lines, the painter is not touched at all.
    if (overlay.Marks.empty() && overlay.Note.Lines.isEmpty())
        return;
    painter.save();
    // Half a pixel beyond the plot, so marks on its edges are not cut in half.
    painter.setClipRect(layout.Plot.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
    // Antialiasing is off, so marks on whole pixels stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChartMark& mark : overlay.Marks)
        PaintMark(painter, mark, layout);
    // Labels go over the rings, and the note, painted last, goes over both.
    for (const PlacedMarkLabel& label :
         PlaceMarkLabels(overlay, series, layout, painter.font(), painter.device(), texts)) {
        painter.setPen(label.Color);
        DrawLabelText(painter, label.Box, Qt::AlignLeft | Qt::AlignTop, label.Text, texts);
    }
    PaintNote(painter, overlay.Note, layout.Plot, texts);
    painter.restore();
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLook& look, const ChartAxes& axes,
                const std::vector<const TLineSeries*>& series, const ChartOverlay& overlay, const TChartLayout& layout,
                const QRect& target, LabelTextCache& texts)
{
    // Every change below is undone by the matching restore at the end, so the caller's painter is
    // left as it was.
    painter.save();
    // The layout is in the target's own coordinates.
    painter.translate(target.topLeft());
    // The target in its own coordinates. Clipping to it keeps the chart from spilling outside the
    // target.
    const QRect local(QPoint(0, 0), target.size());
    painter.setClipRect(local, Qt::IntersectClip);
    painter.setFont(look.Font);
    // Layers in order: panel colour, bevel, back wall, grid, wall frame, axis lines, ticks and
    // labels, series, overlay. Each later layer covers the earlier ones.
    painter.fillRect(local, look.Color);
    PaintBevel(painter, look, target.size());

    const QRectF& plot = layout.Plot;
    // A clear wall brush leaves the panel colour showing inside the plot.
    if (look.BackWall.Brush.Style != bsClear)
        painter.fillRect(plot, look.BackWall.Brush.Color);

    // The grid goes first, so the wall frame and axis lines are drawn over it.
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
        // GeometryOf gives the fixed coordinate of this side's line along the plot.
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
        // Ticks and labels are painted for every visible axis, even when its line itself is not
        // drawn.
        PaintTicks(painter, axis, layout.Axes[position], g);
        PaintLabels(painter, axis, layout.Axes[position], g, layout.LabelGap, texts);
    }

    // Clipped: the plotting rectangle, edges included. Unclipped: the target,
    // widened a little so segments leaving it keep their slope.
    const QRectF bounds = look.ClipPoints ? plot.adjusted(-0.5, -0.5, 0.5, 0.5)
                                          : QRectF(-100, -100, target.width() + 200, target.height() + 200);
    // The inner save keeps the series clip and antialiasing from reaching the overlay.
    painter.save();
    if (look.ClipPoints)
        painter.setClipRect(bounds, Qt::IntersectClip);
    // Series lines are antialiased; marks and the note are not.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TAxisMap& xMap = layout.Bottom().Map;
    const TAxisMap& yMap = layout.Left().Map;
    // Series are painted in list order, so later series cover earlier ones.
    for (const TLineSeries* s : series)
        PaintSeries(painter, *s, xMap, yMap, bounds);
    painter.restore();

    // Painted after the inner restore. The overlay sets its own clip to the plot even when
    // ClipPoints is off.
    PaintOverlay(painter, overlay, series, layout, texts);
    painter.restore();
}

std::vector<PlacedMarkLabel> PlaceMarkLabels(const ChartOverlay& overlay, const std::vector<const TLineSeries*>& series,
                                             const TChartLayout& layout, const QFont& font, const QPaintDevice* device,
                                             LabelTextCache& texts)
{
    std::vector<RingLabelRequest> requests;
    std::vector<const ChartMark*> rings;
    RingLabelScene scene{
        .Plot = layout.Plot, .RingReach = MarkRingRadius + MarkRingPen / 2.0, .Keepouts = {}, .Lines = {}};
    bool labelled = false;
    for (const ChartMark& mark : overlay.Marks) {
        // Vertical lines never carry labels; they only become lines that labels are placed around.
        if (mark.Kind == ChartMark::Shape::VerticalLine) {
            if (const std::optional<QLineF> line = MarkLine(mark, layout))
                scene.Lines.push_back(*line);
            continue;
        }
        const std::optional<QPointF> centre = RingCentre(mark, layout);
        if (!centre)
            continue;
        QSizeF size;
        // A ring without a label still gets a request, with an empty size, so that request i
        // always belongs to ring i.
        if (!mark.Label.isEmpty()) {
            const std::shared_ptr<const LaidOutLabel> text = texts.Layout(mark.Label, font, device);
            size = QSizeF(text->Width, text->Height);
            labelled = true;
        }
        requests.push_back({*centre, size});
        rings.push_back(&mark);
    }
    // With no labelled ring there is nothing to place, and the note and series lines are never
    // measured.
    if (!labelled)
        return {};

    // The note's box, if there is one, is a region the labels must keep out of.
    if (const QRectF note = NoteBox(overlay.Note, layout.Plot, font, texts); !note.isEmpty())
        scene.Keepouts.push_back(note);
    const TAxisMap& xMap = layout.Bottom().Map;
    const TAxisMap& yMap = layout.Left().Map;
    for (const TLineSeries* s : series) {
        // A series whose line pen draws nothing adds no segments.
        if (!Draws(s->LinePen))
            continue;
        // Each pair of neighbouring points gives one segment in pixels: n points give n - 1
        // segments.
        for (int i = 1; i < s->Count(); ++i)
            scene.Lines.emplace_back(xMap.ToPixel(s->XValues.Value(i - 1)), yMap.ToPixel(s->YValues.Value(i - 1)),
                                     xMap.ToPixel(s->XValues.Value(i)), yMap.ToPixel(s->YValues.Value(i)));
    }

    // One result per request, in order. An empty result means that label gets no box.
    const std::vector<std::optional<QRectF>> boxes = PlaceRingLabels(requests, scene);
    std::vector<PlacedMarkLabel> labels;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Requests and rings were pushed together, so index i ties each box to its mark's text and
        // colour.
        if (boxes[i])
            labels.push_back({rings[i]->Label, *boxes[i], requests[i].Ring, rings[i]->Color});
    }
    return labels;
}

void PaintReadout(QPainter& painter, const QRect& strip, const QString& text)
{
    // Nothing is drawn when the strip has no height (the plot starts at the panel's top) or the
    // text is empty.
    if (strip.height() <= 0 || text.isEmpty())
        return;
    painter.save();
    painter.setPen(QColor(96, 96, 96));
    // Right-aligned and vertically centred, with 4 pixels of inset on the left and 6 on the right.
    painter.drawText(strip.adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
}
