// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FlatEdit.h"

#include <QPainter>

// The frame is painted here rather than by a style sheet: a style sheet puts
// the widget through the CSS machinery, whose set-up and polish cost more at
// start-up than the edits themselves.
FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    // One pixel of frame, and one more of room before the text.
    setTextMargins(2, 1, 2, 1);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void FlatEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
