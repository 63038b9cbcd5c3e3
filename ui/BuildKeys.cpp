// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BuildKeys.h"

#include <QApplication>
#include <QShortcut>

#include "ui/Unit1.h"

// Enter in any line edit of the three direction boxes clicks Button1. F5 anywhere in the window
// clicks it too.
void InstallBuildKeys(TForm1& window)
{
    QPushButton* build = window.Button1;
    // The direction boxes' typing goes to their own line edits, which are
    // among these.
    for (QGroupBox* group : {window.GroupBox3, window.GroupBox4, window.GroupBox5})
        for (QLineEdit* field : group->findChildren<QLineEdit*>())
            QObject::connect(field, &QLineEdit::returnPressed, build, &QAbstractButton::click);

    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    QObject::connect(refresh, &QShortcut::activated, &window, [&window, build] {
        const QWidget* focus = QApplication::focusWidget();
        // Focus on the grid itself or on any widget inside it counts as being in the grid.
        const bool inGrid = focus == window.StringGrid1 || window.StringGrid1->isAncestorOf(focus);
        // If the edited cell cannot be taken into the curve, nothing is built.
        if (inGrid && !window.TakeGridIntoCurve())
            return;
        build->click();
    });
}
