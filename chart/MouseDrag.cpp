/*
 * Turns mouse drags into axis ranges. The rubber band keeps its press point and latest point, and
 * judges the drag on release. The pan drag reports each move's pixel delta until the pointer
 * leaves the plot. ZoomAxesTo and PanAxes map those pixels through each axis's map to new limits,
 * saving the zoom state first.
 */
#include "chart/MouseDrag.h"

#include <algorithm>
#include <cstdlib>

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
    // The test uses <=, so a drag of exactly 16 pixels in either direction is too short: a drag of
    // 17 by 200 goes on, but one of 16 by 200 gives Nothing.
    if (std::abs(at.x() - Origin.x()) <= MinimumDrag || std::abs(at.y() - Origin.y()) <= MinimumDrag)
        return Nothing;
    // Only a long drag right and down zooms; a long drag in any other direction restores.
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
    if (!IsActive)
        return std::nullopt;
    if (!insidePlot) {
        IsActive = false;
        return std::nullopt;
    }
    const QPoint delta = to - Last;
    Last = to;
    return delta;
}

void ZoomAxesTo(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint from, QPoint to, TZoomState& zoom)
{
    zoom.SaveIfRestored(axes);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        TChartAxis& axis = *axes[i];
        const TAxisMap& map = maps[i];
        const double a = axis.Horizontal ? map.ToValue(from.x()) : map.ToValue(from.y());
        const double b = axis.Horizontal ? map.ToValue(to.x()) : map.ToValue(to.y());
        // min and max keep the range ordered however the corners map, as on a vertical axis where
        // the upper pixel row gives the larger value.
        axis.SetMinMax(std::min(a, b), std::max(a, b));
    }
}

void PanAxes(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint delta, bool horizontal, bool vertical,
             TZoomState& zoom)
{
    if ((!horizontal || delta.x() == 0) && (!vertical || delta.y() == 0))
        return;
    zoom.SaveIfRestored(axes);
    for (std::size_t i = 0; i < axes.size(); ++i) {
        TChartAxis& axis = *axes[i];
        const TAxisMap& map = maps[i];
        if (axis.Horizontal ? !horizontal : !vertical)
            continue;
        // Moving the pointer right shows smaller X; moving it down shows
        // larger Y (pixel rows grow downwards while values grow upwards).
        const double shift = axis.Horizontal ? -map.ValueDistance(delta.x()) : map.ValueDistance(delta.y());
        axis.SetMinMax(map.Minimum() + shift, map.Maximum() + shift);
    }
}
