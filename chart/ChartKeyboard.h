// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Zoom, pan, restore and the context menu from the keyboard, for a chart
// that holds the focus: what the mouse does through the zoomer, in steps.
//
//   + (or =)            zoom in to the middle half of the plot
//   -                   zoom out to twice the range shown
//   arrow keys          pan a tenth of the plot that way
//   Home                restore the scales
//   Menu, Shift+F10     MenuRequested at the plot's centre

#include <QObject>
#include <QPoint>
#include <functional>

class ChartZoomer;
class QKeyEvent;
class QRectF;
class QWidget;

class ChartKeyboard : public QObject {
    Q_OBJECT

public:
    // Watches the canvas's keys for its whole life (a child of the canvas);
    // the zoomer and the plot rectangle are the canvas's.
    ChartKeyboard(QWidget* canvas, ChartZoomer* zoomer, std::function<QRectF()> plot);

signals:
    // The menu key or Shift+F10, at a point in the canvas's coordinates.
    void MenuRequested(QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(const QKeyEvent& key);

    QWidget* const Canvas;
    ChartZoomer* const Zoomer;
    const std::function<QRectF()> Plot;
};
