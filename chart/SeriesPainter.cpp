// SPDX-License-Identifier: GPL-3.0-or-later
// A series: its line in runs of one colour, then its markers.
#include "chart/PaintParts.h"
#include "chart/ThinLines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Cuts a segment to a rectangle (Liang-Barsky). Zoomed far in, points map
// to pixels far outside the widget, which the raster engine handles badly.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    // A segment with any non-finite coordinate is dropped, since the parameters below would come
    // out NaN.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Each pair p[i], q[i] is one edge (left, right, top, bottom), and the point at t is inside
    // that edge where q[i] - t*p[i] >= 0. For example, take (-10,5) to (10,5) in a box spanning x
    // 0 to 20. The left edge gives r = -10/-20 = 0.5, so t0 = 0.5 and a becomes (0,5). The right
    // edge gives r = 1.5, so t1 stays 1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // When the segment is parallel to this edge, it lies wholly outside if q is negative;
        // otherwise this edge cannot cut it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters across this edge, which raises the start; a
        // positive p means it leaves across it, which lowers the end.
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        // If the start has passed the end, the segment misses the box.
        if (t0 > t1)
            return false;
    }
    // start keeps the original a, because a is overwritten before b is computed from the same
    // origin.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

void PaintMarker(ThinLineBatch& lines, const TSeriesPointer& pointer, const QPointF& at, const QColor& color)
{
    const double h = pointer.HorizSize;
    const double v = pointer.VertSize;
    switch (pointer.Style) {
    case psCross:
    case psDiagCross: {
        if (!pointer.Pen.Visible || pointer.Pen.Style == psClear)
            return;
        QPen pen = MakePen(color, pointer.Pen.Style, pointer.Pen.Width);
        pen.setCapStyle(Qt::SquareCap);  // strokes reach the marker's last pixel
        // The pixel-exact path is taken only for an upright cross whose pen the batch takes and
        // whose half sizes are whole positive pixels; every other cross goes through lines.Then
        // with a real pen.
        if (pointer.Style == psCross && lines.Takes(pen)) {
            // `at` is on whole pixels: the two strokes cover exactly these.
            const int x = static_cast<int>(at.x());
            const int y = static_cast<int>(at.y());
            const int hs = static_cast<int>(h);
            const int vs = static_cast<int>(v);
            if (hs == h && vs == v && hs > 0 && vs > 0) {
                // With hs = 3, the horizontal stroke spans 7 pixels from x-3 to x+3. The vertical
                // stroke likewise spans 2*vs+1 rows. Both are one pixel thick through the centre.
                lines.Add(QRect(x - hs, y, 2 * hs + 1, 1), color);
                lines.Add(QRect(x, y - vs, 1, 2 * vs + 1), color);
                return;
            }
        }
        lines.Then([&](QPainter& painter) {
            painter.setPen(pen);
            if (pointer.Style == psCross) {
                painter.drawLine(QLineF(at.x() - h, at.y(), at.x() + h, at.y()));
                painter.drawLine(QLineF(at.x(), at.y() - v, at.x(), at.y() + v));
            } else {
                painter.drawLine(QLineF(at.x() - h, at.y() - v, at.x() + h, at.y() + v));
                painter.drawLine(QLineF(at.x() - h, at.y() + v, at.x() + h, at.y() - v));
            }
        });
        return;
    }
    case psTriangle:
    case psRectangle: {
        // A default colour on the brush or pen means the point's own colour is used.
        const QColor fill = IsDefaultColor(pointer.Brush.Color) ? color : pointer.Brush.Color;
        const QColor outline = IsDefaultColor(pointer.Pen.Color) ? color : pointer.Pen.Color;
        lines.Then([&](QPainter& painter) {
            painter.setBrush(pointer.Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(fill));
            if (pointer.Pen.Visible)
                painter.setPen(MakePen(outline, pointer.Pen.Style, pointer.Pen.Width));
            else
                painter.setPen(Qt::NoPen);
            if (pointer.Style == psTriangle) {
                const QPointF corners[3] = {{at.x() - h, at.y() + v}, {at.x() + h, at.y() + v}, {at.x(), at.y() - v}};
                painter.drawPolygon(corners, 3);
            } else {
                painter.drawRect(QRectF(at.x() - h, at.y() - v, 2 * h, 2 * v));
            }
            // Resets the brush so that later drawing on the same painter is not filled.
            painter.setBrush(Qt::NoBrush);
        });
        return;
    }
    }
}

}  // namespace

void PaintSeries(QPainter& painter, const TLineSeries& series, const TAxisMap& xMap, const TAxisMap& yMap,
                 const QRectF& bounds)
{
    const int count = series.Count();
    if (count == 0)
        return;
    // Every point is mapped to pixels and coloured once; both loops below index these arrays.
    std::vector<QPointF> points(static_cast<std::size_t>(count));
    std::vector<QColor> colors(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points[static_cast<std::size_t>(i)] =
            QPointF(xMap.ToPixel(series.XValues.Value(i)), yMap.ToPixel(series.YValues.Value(i)));
        colors[static_cast<std::size_t>(i)] = series.ValueColor(i);
    }

    if (Draws(series.LinePen) && count > 1) {
        // Segments take the colour of their later point; runs of one colour
        // go to the painter together.
        std::vector<QLineF> run;
        // Starts with the first segment's colour, since segments take the colour of their later
        // point.
        QColor runColor = colors[1];
        auto flush = [&] {
            if (run.empty())
                return;
            painter.setPen(MakePen(runColor, series.LinePen.Style, series.LinePen.Width));
            painter.drawLines(run.data(), static_cast<int>(run.size()));
            run.clear();
        };
        // With point colours A, A, B, B, segment 0–1 is A, while segments 1–2 and 2–3 are B. That
        // gives two drawLines calls: one line, then two.
        for (int i = 1; i < count; ++i) {
            const QColor& c = colors[static_cast<std::size_t>(i)];
            if (c != runColor) {
                flush();
                runColor = c;
            }
            QPointF a = points[static_cast<std::size_t>(i - 1)];
            QPointF b = points[static_cast<std::size_t>(i)];
            // A segment wholly outside bounds is skipped, but the colour tracking above still
            // advances, so runs stay correct.
            if (ClipSegment(a, b, bounds))
                run.emplace_back(a, b);
        }
        flush();
    }

    if (series.Pointer.Visible) {
        // Markers are small: drawn crisp on whole pixels they read better
        // than smoothed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Points up to the larger half size plus 2 pixels outside bounds still get markers, so
        // markers at the edge are cut off rather than vanishing.
        const double reach = std::max(series.Pointer.HorizSize, series.Pointer.VertSize) + 2.0;
        const QRectF markerBounds = bounds.adjusted(-reach, -reach, reach, reach);
        {
            // Filled as it goes out of scope, while smoothing is still off,
            // as the markers were gathered.
            ThinLineBatch lines(painter);
            for (int i = 0; i < count; ++i) {
                const QPointF& p = points[static_cast<std::size_t>(i)];
                // Markers sit on the rounded pixel, which the whole-pixel cross path in
                // PaintMarker relies on.
                if (markerBounds.contains(p))
                    PaintMarker(lines, series.Pointer, QPointF(std::round(p.x()), std::round(p.y())),
                                colors[static_cast<std::size_t>(i)]);
            }
        }
        // Smoothing is switched on unconditionally afterwards; the earlier setting is not
        // restored.
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
}
