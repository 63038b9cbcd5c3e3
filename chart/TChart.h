// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartColors.h"
#include "chart/ChartElements.h"
#include "chart/ChartKeyboard.h"
#include "chart/ChartLayout.h"
#include "chart/ChartLook.h"
#include "chart/ChartMarks.h"
#include "chart/ChartPainter.h"
#include "chart/ChartStyles.h"
#include "chart/ChartZoomer.h"
#include "chart/LabelText.h"
#include "chart/TChartAxis.h"
#include "chart/TLineSeries.h"

#include <QHash>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

// The program's line chart: four axes, an ordered list of line series
// (later series paint over earlier ones), marks and a note over them, mouse
// zoom and pan (ChartZoomer). Properties are plain members configured once
// after construction; call update() if you change them while the chart is
// on screen. Series, marks and note repaint by themselves.
//
// The look (panel, margins, back wall, clipping, font, separators) is the
// ChartLook the chart is made of; the look's Font follows the widget's font.
// The chart takes the focus, so the keyboard can zoom and pan (ChartKeyboard).
class TChart : public QWidget, public ChartLook {
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    TChartAxis* const BottomAxis;
    TChartAxis* const TopAxis;
    TChartAxis* const LeftAxis;
    TChartAxis* const RightAxis;

    TAlign Align = alNone;  // alClient: keep filling the parent's client area
    bool AllowZoom = true;
    TPanningMode AllowPanning = pmBoth;

    TChartAxis* Axis(AxisPosition position) const { return AxisList[position].get(); }

    // Creates a series owned by the chart at the end of the drawing order.
    TLineSeries* AddSeries();
    int SeriesCount() const { return static_cast<int>(SeriesList.size()); }
    TLineSeries* Series(int index) const { return SeriesList[static_cast<std::size_t>(index)].get(); }

    // Marks and note over the series, in data coordinates; each setter
    // repaints only when the value differs from the one held.
    void SetMarks(std::vector<ChartMark> marks);
    const std::vector<ChartMark>& Marks() const { return Overlay.Marks; }
    void SetNote(ChartNote note);
    const ChartNote& Note() const { return Overlay.Note; }
    // The rings' labels where the next paint writes them.
    std::vector<PlacedMarkLabel> MarkLabels() const;

    // Restores the axis scales saved before the user's zooming or panning.
    void ResetZoom();
    const TZoomState& ZoomState() const { return Zoomer->State(); }
    // The mouse zoom and pan helper; its RightClicked signal reports a right
    // click that did not pan.
    ChartZoomer* MouseZoomer() const { return Zoomer; }
    // The same from the keyboard while the chart holds the focus; its
    // MenuRequested signal reports the menu key and Shift+F10.
    ChartKeyboard* KeyboardHelper() const { return Keyboard; }

    // Layout for the current size and data: plotting rectangle, axis ranges
    // and labels, exactly as the next paint uses them.
    TChartLayout Layout() const;

    // The pointer's value readout at a point of the plot: each value with
    // the decimals that a move by one pixel changes.
    QString ReadoutText(const TChartLayout& layout, QPoint at) const;

    // What painting takes, apart from the look and the layout.
    ChartAxes PaintedAxes() const;
    std::vector<const TLineSeries*> PaintedSeries() const;
    const ChartOverlay& PaintedOverlay() const { return Overlay; }
    // The label texts measured and laid out so far, in any font and on any
    // device the chart was painted on; painting a const chart fills it too.
    LabelTextCache& LabelTexts() const { return Texts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowParent();

    AxisArray<std::unique_ptr<TChartAxis>> AxisList;
    std::vector<std::unique_ptr<TLineSeries>> SeriesList;
    ChartOverlay Overlay;
    // Cleared when the font or the screen changes: the kept texts were
    // shaped in the old one. New label texts simply join it.
    mutable LabelTextCache Texts;
    ChartZoomer* Zoomer = nullptr;
    ChartKeyboard* Keyboard = nullptr;
    // The layout and the pixels of the chart as last painted whole, for the
    // pointer's moves: a move repaints only the readout strip, from these,
    // instead of laying out and painting the whole chart again. Any change
    // to the chart repaints it whole, which lets them go.
    const TChartLayout& HoverLayout();
    void ForgetHover();
    // For every change the chart makes to itself.
    void RedrawAll();
    // Pointer position for the value readout; invalid when off the plot.
    QPoint ReadoutAt{-1, -1};
    bool ReadoutShown = false;
    std::optional<TChartLayout> HoverLayoutKept;
    QImage HoverBackdrop;
    QWidget* WatchedParent = nullptr;
};

// Lays the chart out for the target rectangle (with the font as the
// painter's device draws it) and paints it there, without the widget's
// pointer readout and rubber band: the chart at any size on any paint device.
void RenderChart(QPainter& painter, const TChart& chart, const QRect& target);
