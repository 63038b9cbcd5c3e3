// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line edit with a thin flat frame. Its owner binds the change
// handler to textChanged, which Qt emits for typing and for a programmatic
// setText alike, and never when the text set equals the text shown.
#include <QLineEdit>

class FlatEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FlatEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
