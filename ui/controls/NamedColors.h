// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours a colour picker offers, by identifier: the sixteen standard
// colours, four extended ones and the desktop's system colours, in the order
// the list shows them.
#include <QColor>
#include <QString>
#include <vector>

struct NamedColor {
    QString Name;    // clGreen, clMoneyGreen, clBtnFace, ...: the text the picker shows
    QString Spoken;  // "зелёный", ...: what a screen reader says for it
    QColor Color;
};

// System colours are read from the application palette at the time of the call.
std::vector<NamedColor> PickerColors();
