// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curve chart window: the positive half of the magnetization curve, B
// against H. The rebuild of the curve store and the curve file load fill its
// one series; it has no handlers of its own, its context menu holds the
// actions added to it, and closing it only hides it.
#include <QWidget>

#include "ui/ChartCommands.h"
#include "ui_Unit4.h"

class TLineSeries;

class TForm4 : public QWidget, public Ui::TForm4 {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    TLineSeries* Series1;

    // Copy, save, export and print the chart.
    ChartCommands Commands;
};

extern TForm4* Form4;
