// SPDX-License-Identifier: GPL-3.0-or-later
// What the monkey does: one random user action per step, chosen here; the
// actions and the outcome each of them promises live beside this file, by
// what they work on: the fields (actions_fields.cpp), the curve grid
// (actions_grid.cpp), the buttons and windows (actions_windows.cpp), the
// curve files (actions_files.cpp).
#include "tests/monkey/monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace monkey {

void Monkey::Step()
{
    const int roll = Dice.Below(100);
    if (roll < 16)
        TypeIntoEdit();
    else if (roll < 22)
        CorrectAField();
    else if (roll < 35)
        EditCellInGrid();
    else if (roll < 39)
        SetCellDirectly();
    else if (roll < 46)
        LeaveGrid();
    else if (roll < 53)
        ClickSpinner();
    else if (roll < 56)
        ChooseDirection();
    else if (roll < 58)
        TypeDirection();
    else if (roll < 62)
        ToggleCheckBox();
    else if (roll < 66)
        PickColour();
    else if (roll < 74)
        Build();
    else if (roll < 76)
        RestoreScales();
    else if (roll < 78)
        ShowCurve();
    else if (roll < 80)
        About();
    else if (roll < 87)
        Load();
    else if (roll < 92)
        Save();
    else if (roll < 95)
        DragChart();
    else if (roll < 97)
        CloseAWindow();
    else if (roll < 98)
        TypeIntoMemo();
    else
        UseMenuItemsWithoutHandlers();
}

// A click on the main window makes it the active one first, as on a
// desktop; the focus change that follows is what ends a grid edit.
void Monkey::Activate()
{
    if (!Form1->isActiveWindow()) {
        Form1->activateWindow();
        if (!QTest::qWaitForWindowActive(Form1, 2000))
            Problems << QStringLiteral("the main window did not become active");
    }
}

void Monkey::ClickWidget(QWidget* widget)
{
    Activate();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(6, widget->width() / 2), widget->height() / 2));
}

}  // namespace monkey
