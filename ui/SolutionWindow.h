// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Решение»: the worked solution of the last successful build, the
// two-node method written out for the student to follow and hand in. It
// follows every build while it is open; closing it only hides it.
#include <QWidget>

#include <string>

#include "ui_SolutionWindow.h"

class SolutionWindow : public QWidget, public Ui::SolutionWindow {
    Q_OBJECT

public:
    explicit SolutionWindow(QWidget* parent = nullptr);

    // The text shown; empty before the first build.
    void ShowSolution(const std::string& text);
};
