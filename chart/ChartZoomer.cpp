// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartZoomer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

// ------------------------------------------------------------- zoom state

void TZoomState::SaveIfRestored(const Axes& axes)
{
    // Only the first change after a restore saves. A later zoom or pan keeps that copy, so zoom,
    // zoom, restore returns to the scales from before the first zoom.
    if (!IsRestored)
        return;
    for (AxisPosition position : AxisPositions)
        Saved[position] = axes[position]->Scale();
    IsRestored = false;
}

// Returns false when the chart is already restored, so callers can tell that nothing changed.
bool TZoomState::Restore(const Axes& axes)
{
    if (IsRestored)
        return false;
    for (AxisPosition position : AxisPositions) {
        TChartAxis& axis = *axes[position];
        const TAxisScale& saved = Saved[position];
        axis.Automatic = saved.Automatic;
        axis.AutomaticMinimum = saved.AutomaticMinimum;
        axis.AutomaticMaximum = saved.AutomaticMaximum;
        // An automatic axis gets back only its flags; its Minimum and Maximum stay as the zoom or
        // pan left them.
        if (!saved.Automatic) {
            axis.Minimum = saved.Minimum;
            axis.Maximum = saved.Maximum;
        }
    }
    IsRestored = true;
    return true;
}

// ------------------------------------------------------------ drag rules

void TRubberBand::Start(QPoint at)
{
    IsActive = true;
    Origin = at;
    Current = at;
}

void TRubberBand::Move(QPoint to)
{
    if (IsActive)
        Current = to;
}

TRubberBand::Outcome TRubberBand::Finish(QPoint at)
{
    if (!IsActive)
        return Nothing;
    IsActive = false;
    Current = at;
    // Both distances must be strictly greater than MinimumDrag, so a drag of exactly 16 pixels
    // either way does nothing.
    if (std::abs(at.x() - Origin.x()) <= MinimumDrag || std::abs(at.y() - Origin.y()) <= MinimumDrag)
        return Nothing;
    // A zoom needs a drag both right and down. Any other direction restores, including right and
    // up. For example, (10,10) to (40,50) zooms, while (10,10) to (40,-20) restores.
    if (Origin.x() < at.x() && Origin.y() < at.y())
        return Zoom;
    return Restore;
}

void TPanDrag::Start(QPoint at)
{
    IsActive = true;
    Last = at;
}

std::optional<QPoint> TPanDrag::Move(QPoint to, bool insidePlot)
{
    // After the pointer has left the plot, every move returns nothing until Start is called again.
    if (!IsActive)
        return std::nullopt;
    if (!insidePlot) {
        IsActive = false;
        return std::nullopt;
    }
    // The delta is measured from the last point reported, so the deltas of a drag add up to its
    // whole movement.
    const QPoint delta = to - Last;
    Last = to;
    return delta;
}

namespace {

// The value of a corner of the zoom rectangle. A corner inside the plot
// stands for a value inside the range shown, which only rounding can put
// outside, and a zoom must never widen; a corner beyond the plot (the button
// may be released anywhere) stands for the values that lie there.
double CornerValue(const TAxisMap& map, int pixel)
{
    const double value = map.ToValue(pixel);
    // The ends are ordered first because a vertical axis's start pixel can lie below its end
    // pixel. std::clamp needs Minimum ≤ Maximum, so an empty or inverted range is returned
    // unclamped.
    const double first = std::min(map.StartPixel(), map.EndPixel());
    const double last = std::max(map.StartPixel(), map.EndPixel());
    if (pixel < first || pixel > last || !(map.Maximum() > map.Minimum()))
        return value;
    return std::clamp(value, map.Minimum(), map.Maximum());
}

// The range a zoom gives an axis: the values under the rectangle. Once the
// rectangle covers less than two neighbouring doubles can tell apart, the
// axis keeps the narrowest span the doubles hold (an axis of one value would
// be widened around it for drawing).
std::pair<double, double> NarrowedRange(double shownMinimum, double shownMaximum, double low, double high)
{
    // When the corners give one value, the range grows by one double toward the inside of the
    // shown range. With the shown range [0, 5], low = high = 2 gives [2, next double after 2]; low
    // = high = 5 gives [the double just below 5, 5].
    if (high > low || !(shownMaximum > shownMinimum))
        return {low, high};
    if (low < shownMaximum)
        return {low, std::nextafter(low, shownMaximum)};
    return {std::nextafter(high, shownMinimum), high};
}

}  // namespace

void ZoomAxesTo(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint from, QPoint to, TZoomState& zoom)
{
    zoom.SaveIfRestored(axes);
    // All four axes change, hidden ones included: horizontal axes take the corners' x and vertical
    // axes their y. min and max make the drag's direction irrelevant.
    for (AxisPosition position : AxisPositions) {
        TChartAxis& axis = *axes[position];
        const TAxisMap& map = maps[position];
        const double a = CornerValue(map, axis.Horizontal ? from.x() : from.y());
        const double b = CornerValue(map, axis.Horizontal ? to.x() : to.y());
        const auto [minimum, maximum] = NarrowedRange(map.Minimum(), map.Maximum(), std::min(a, b), std::max(a, b));
        axis.SetMinMax(minimum, maximum);
    }
}

void PanAxes(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint delta, bool horizontal, bool vertical,
             TZoomState& zoom)
{
    // Returning before SaveIfRestored keeps a zero move from marking the chart as zoomed, which
    // would make the next save skip.
    if ((!horizontal || delta.x() == 0) && (!vertical || delta.y() == 0))
        return;
    zoom.SaveIfRestored(axes);
    for (AxisPosition position : AxisPositions) {
        TChartAxis& axis = *axes[position];
        const TAxisMap& map = maps[position];
        if (axis.Horizontal ? !horizontal : !vertical)
            continue;
        // Moving the pointer right shows smaller X; moving it down shows
        // larger Y (pixel rows grow downwards while values grow upwards).
        const double shift = axis.Horizontal ? -map.ValueDistance(delta.x()) : map.ValueDistance(delta.y());
        axis.SetMinMax(map.Minimum() + shift, map.Maximum() + shift);
    }
}

void PaintRubberBand(QPainter& painter, const QRect& band)
{
    // save and restore keep the pen, the brush and the antialiasing off from leaking into later
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
    painter.setBrush(QColor(0, 0, 128, 24));
    painter.drawRect(band);
    painter.restore();
}

// ---------------------------------------------------------------- zoomer

ChartZoomer::ChartZoomer(ZoomedChart chart) : QObject(chart.Canvas), Chart(std::move(chart))
{
    // With the canvas as QObject parent, the zoomer is deleted with the canvas and filters only
    // that widget.
    Chart.Canvas->installEventFilter(this);
}

void ChartZoomer::Reset()
{
    Zoom.Restore(Chart.Axes);
    // Repaints even when Restore changed nothing.
    Chart.Canvas->update();
}

void ChartZoomer::ZoomTo(const QRect& band)
{
    if (!Chart.AllowZoom())
        return;
    // Goes through the same ZoomAxesTo as a drag, so the scales are saved first when restored.
    ZoomAxesTo(Chart.Axes, Chart.Layout().Maps(), band.topLeft(), band.bottomRight(), Zoom);
    Chart.Canvas->update();
}

void ChartZoomer::PanBy(QPoint delta)
{
    const TPanningMode mode = Chart.AllowPanning();
    PanAxes(Chart.Axes, Chart.Layout().Maps(), delta, mode == pmHorizontal || mode == pmBoth,
            mode == pmVertical || mode == pmBoth, Zoom);
    Chart.Canvas->update();
}

void ChartZoomer::PaintOverlay(QPainter& painter) const
{
    if (Band.Active())
        PaintRubberBand(painter, Band.Rect());
}

bool ChartZoomer::eventFilter(QObject* watched, QEvent* event)
{
    // The filter always returns false, so the canvas itself still handles every event.
    if (watched != Chart.Canvas)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Nothing may propagate into the event loop; the chart still sees the
    // event for its readout.
    try {
        // The types were checked above, so the event is one of the three mouse events.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseButtonPress)
            Press(mouse->button(), at);
        else if (type == QEvent::MouseMove)
            Move(mouse->buttons(), at);
        else
            Release(mouse->button(), at);
    } catch (...) {
    }
    return false;
}

void ChartZoomer::Press(Qt::MouseButton button, QPoint at)
{
    // The press is recorded before the plot test, so a right click anywhere on the canvas can emit
    // RightClicked.
    if (button == Qt::RightButton)
        RightPressAt = at;
    // Both drags begin only inside the plot. A press outside leaves Band and Pan inactive.
    if (!Chart.Layout().Plot.contains(at))
        return;
    if (button == Qt::LeftButton && Chart.AllowZoom()) {
        Band.Start(at);
        Chart.Canvas->update();
    } else if (button == Qt::RightButton && Chart.AllowPanning() != pmNone) {
        Pan.Start(at);
    }
}

void ChartZoomer::Move(Qt::MouseButtons buttons, QPoint at)
{
    // Any move to another point ends the click, whether or not a button is held.
    if (RightPressAt && *RightPressAt != at)
        RightPressAt.reset();
    // Each drag follows only while its own button is still reported as held.
    if (Band.Active() && (buttons & Qt::LeftButton)) {
        Band.Move(at);
        Chart.Canvas->update();
    }
    if (Pan.Active() && (buttons & Qt::RightButton)) {
        // One layout serves both the plot test and the maps, so the two agree for this move.
        const TChartLayout layout = Chart.Layout();
        if (const auto delta = Pan.Move(at, layout.Plot.contains(at))) {
            const TPanningMode mode = Chart.AllowPanning();
            PanAxes(Chart.Axes, layout.Maps(), *delta, mode == pmHorizontal || mode == pmBoth,
                    mode == pmVertical || mode == pmBoth, Zoom);
            Chart.Canvas->update();
        }
    }
}

void ChartZoomer::Release(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::LeftButton && Band.Active()) {
        const QPoint from = Band.From();
        switch (Band.Finish(at)) {
        case TRubberBand::Zoom:
            // The zoom uses the release point, the same point Finish judged, not the band's last
            // move.
            ZoomAxesTo(Chart.Axes, Chart.Layout().Maps(), from, at, Zoom);
            break;
        case TRubberBand::Restore:
            Zoom.Restore(Chart.Axes);
            break;
        case TRubberBand::Nothing:
            break;
        }
        // Repaints after every outcome, so the band is erased even when nothing changed.
        Chart.Canvas->update();
    } else if (button == Qt::RightButton) {
        // Any right release ends the pan, inside the plot or not.
        Pan.Stop();
        // A click is only a release at the very point of its press, with no move in between.
        const bool click = RightPressAt && *RightPressAt == at;
        RightPressAt.reset();
        if (click)
            emit RightClicked(at);
    }
}
