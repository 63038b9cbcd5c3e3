// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CloseOnEscape.h"

#include <QShortcut>
#include <QWidget>

void CloseOnEscape(QWidget* window)
{
    // Parented to the window, the shortcut is deleted with it and, in Qt's default window context,
    // fires only there.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}
