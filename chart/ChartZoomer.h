// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Zoom and pan with the mouse, all of it: the saved scales, the rules that
// turn a drag into new axis ranges, and the helper that watches a chart's
// mouse events and applies them.
//
//   left drag right and down, more than 16 pixels each way: zoom to the band
//   left drag left or up, more than 16 pixels each way: restore the scales
//   right drag inside the plot: pan; leaving the plot ends the pan
//   right press and release without moving: RightClicked(at)

#include "chart/AxisMap.h"
#include "chart/ChartLayout.h"
#include "chart/ChartStyles.h"
#include "chart/TChartAxis.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

// Whether the axis scales are the saved ones, and the saved copy. A zoom or
// pan calls SaveIfRestored before changing any axis; ResetZoom calls Restore.
class TZoomState {
public:
    using Axes = AxisArray<TChartAxis*>;

    bool Restored() const { return IsRestored; }

    // Saves the four axes' scale settings unless they were already saved
    // since the last restore.
    void SaveIfRestored(const Axes& axes);

    // Puts the saved settings back if the chart is not restored. Returns
    // whether any axis was touched.
    bool Restore(const Axes& axes);

private:
    bool IsRestored = true;
    AxisArray<TAxisScale> Saved{};
};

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

// Sets every axis to the value range under the pixel rectangle (corners from
// and to), saving the scales first if they are the restored ones.
void ZoomAxesTo(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint from, QPoint to, TZoomState& zoom);

// Shifts the axes so the drawing follows a pointer move of delta pixels.
void PanAxes(const TZoomState::Axes& axes, const TAxisMaps& maps, QPoint delta, bool horizontal, bool vertical,
             TZoomState& zoom);

// The left-drag zoom rectangle.
void PaintRubberBand(QPainter& painter, const QRect& band);

// What the zoomer needs of the chart it serves.
struct ZoomedChart {
    // Sends the mouse events and is repainted after every change.
    QWidget* Canvas = nullptr;
    // The axes a zoom or pan changes; they live as long as the canvas.
    TZoomState::Axes Axes{};
    // The layout as the next paint uses it.
    std::function<TChartLayout()> Layout;
    // Read at each press, so the chart may change them at any time.
    std::function<bool()> AllowZoom;
    std::function<TPanningMode()> AllowPanning;
};

// Attached to one chart for the chart's whole life (the chart creates it, a
// child of its canvas): watches the canvas's mouse events, keeps the drag
// and the zoom state, and changes the axes.
class ChartZoomer : public QObject {
    Q_OBJECT

public:
    explicit ChartZoomer(ZoomedChart chart);

    const TZoomState& State() const { return Zoom; }
    // Restores the scales saved before the first zoom or pan and repaints.
    void Reset();
    // Zooms to the values under the pixel rectangle, as a drag of its
    // corners would; a rectangle reaching beyond the plot widens the axes.
    // Does nothing while zooming is not allowed.
    void ZoomTo(const QRect& band);
    // Pans as a pointer move of delta pixels with the right button held
    // would, in the directions panning allows.
    void PanBy(QPoint delta);

    // Paints the rubber band while a left drag is under way.
    void PaintOverlay(QPainter& painter) const;

signals:
    // A right press and release with no pointer move in between, at the
    // release point in the chart's coordinates: the place for a context menu.
    void RightClicked(QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(Qt::MouseButton button, QPoint at);
    void Move(Qt::MouseButtons buttons, QPoint at);
    void Release(Qt::MouseButton button, QPoint at);
    const ZoomedChart Chart;
    TZoomState Zoom;
    TRubberBand Band;
    TPanDrag Pan;
    // Set by a right press, cleared by any move before its release.
    std::optional<QPoint> RightPressAt;
};
