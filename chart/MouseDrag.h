#pragma once

#include "chart/AxisMap.h"
#include "chart/TChartAxis.h"
#include "chart/ZoomState.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <optional>

// Left-button rubber band: remembers the press point and decides on release.
class TRubberBand {
public:
    enum Outcome { Nothing, Zoom, Restore };

    // A drag must exceed this many pixels in both directions to count.
    static constexpr int MinimumDrag = 16;

    bool Active() const { return IsActive; }
    void Start(QPoint at);
    void Move(QPoint to);
    Outcome Finish(QPoint at);
    void Cancel() { IsActive = false; }
    QPoint From() const { return Origin; }
    QPoint To() const { return Current; }
    QRect Rect() const { return QRect(Origin, Current).normalized(); }

private:
    bool IsActive = false;
    QPoint Origin;
    QPoint Current;
};

// Right-button pan: hands out the pixel distance of each move.
class TPanDrag {
public:
    bool Active() const { return IsActive; }
    void Start(QPoint at);
    // Distance moved since the last call; ends the pan (and returns nothing)
    // once the pointer has left the plotting rectangle.
    std::optional<QPoint> Move(QPoint to, bool insidePlot);
    void Stop() { IsActive = false; }

private:
    bool IsActive = false;
    QPoint Last;
};

// Bottom, top, left, right — the order used throughout the chart.
using TAxisMaps = std::array<TAxisMap, 4>;

// Sets every axis to the value range under the pixel rectangle (corners from
// and to), saving the scales first if they are the restored ones.
void ZoomAxesTo(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint from, QPoint to,
                TZoomState& zoom);

// Shifts the axes so the drawing follows a pointer move of delta pixels.
void PanAxes(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint delta, bool horizontal,
             bool vertical, TZoomState& zoom);
