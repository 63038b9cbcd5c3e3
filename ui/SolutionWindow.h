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

    // Wide enough for the longest line and tall enough for every line, as
    // far as the screen allows, so that no line wraps and the tables stand
    // in their columns. Done when the window first opens; after that it
    // keeps the size the student gives it, and a line longer than the
    // window wraps rather than hides its end.
    void FitToTextOnce();

private:
    bool Fitted = false;
};
