// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drop-down list of named colours, each item a small swatch and the
// colour's identifier. Changed fires when the user picks an item. A screen
// reader hears each colour by its Russian name, and every change of the
// current colour is announced with it.
#include <QColor>
#include <QComboBox>

class ColorPicker : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString selectedName READ SelectedName WRITE setSelectedName)

public:
    explicit ColorPicker(QWidget* parent = nullptr);

    QColor Selected() const;
    QString SelectedName() const { return currentText(); }
    // The current colour as a screen reader names it: "зелёный".
    QString SpokenName() const;
    // Named as uic calls it for the property above; an unknown name is ignored.
    void setSelectedName(const QString& name);

    void showPopup() override;

signals:
    void Changed();

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
};
