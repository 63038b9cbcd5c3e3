// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The context menu of a chart window: the window's own actions, opened where
// the chart's zoomer reports a right click that did not pan, or where its
// keyboard helper reports the menu key or Shift+F10. Whatever the
// window holds in QWidget::actions() is in the menu and works as a shortcut,
// so a feature adds its command to the window once and it appears in both.
class QWidget;
class TChart;

void AttachChartContextMenu(QWidget& window, TChart& chart);
