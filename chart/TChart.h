#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartElements.h"
#include "chart/ChartLayout.h"
#include "chart/ChartStyles.h"
#include "chart/MouseDrag.h"
#include "chart/TChartAxis.h"
#include "chart/TLineSeries.h"
#include "chart/ZoomState.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

// The program's line chart: four axes, an ordered list of line series
// (later series paint over earlier ones), mouse zoom and pan. Properties are
// plain members configured once after construction; call update() if you
// change them while the chart is on screen. Series operations repaint by
// themselves.
class TChart : public QWidget {
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    TChartAxis* const BottomAxis;
    TChartAxis* const TopAxis;
    TChartAxis* const LeftAxis;
    TChartAxis* const RightAxis;

    TChartTitle Title;
    TChartTitle Foot;
    TChartLegend Legend;
    TChartWall BackWall;

    // Panel.
    QColor Color = clSilver;
    TAlign Align = alNone; // alClient: keep filling the parent's client area
    TPanelBevel BevelOuter = bvRaised;
    TPanelBevel BevelInner = bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;

    bool View3D = true; // only the 2-D view is drawn
    // Whole percent of the width (left, right) and height (top, bottom).
    int MarginLeft = 3;
    int MarginTop = 4;
    int MarginRight = 3;
    int MarginBottom = 4;
    bool ClipPoints = true;
    bool AllowZoom = true;
    TPanningMode AllowPanning = pmBoth;

    // Creates a series owned by the chart at the end of the drawing order.
    TLineSeries* AddSeries();
    int SeriesCount() const { return static_cast<int>(SeriesList.size()); }
    TLineSeries* Series(int index) const { return SeriesList[static_cast<std::size_t>(index)].get(); }

    // Restores the axis scales saved before the user's zooming or panning.
    void ResetZoom();
    const TZoomState& ZoomState() const { return Zoom; }

    // Layout for the current size and data: plotting rectangle, axis ranges
    // and labels, exactly as the next paint uses them.
    TChartLayout Layout() const;

    // Paints the whole chart into any paint device of the widget's size
    // (used by paintEvent and by off-screen rendering).
    void Render(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TZoomState::Axes AllAxes() const;
    TChartLayoutInput LayoutInput() const;
    void FollowParent();

    std::unique_ptr<TChartAxis> Axes[4];
    std::vector<std::unique_ptr<TLineSeries>> SeriesList;
    TZoomState Zoom;
    TRubberBand Band;
    TPanDrag Pan;
    // Pointer position for the value readout; invalid when off the plot.
    QPoint ReadoutAt{-1, -1};
    bool ReadoutShown = false;
    QString GroupSeparator;
    QString DecimalSeparator;
    QWidget* WatchedParent = nullptr;
    // Label widths by text for the current font: every layout measures the
    // same few texts again.
    std::shared_ptr<QHash<QString, double>> WidthCache;
};
