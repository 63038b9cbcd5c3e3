// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's actions on the curve grid: cells edited and left in the ways
// a user leaves them, and what the store must hold after a grid exit.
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

// A cell of the visible columns, clicked or double-clicked, then typed
// into through the cell editor and left in one of the ways a user leaves it.
void Monkey::EditCellInGrid()
{
    CurveGrid* grid = Form1->StringGrid1;
    const int column = Dice.Between(1, grid->ColumnCount() - 1);
    const int row = Dice.Below(2);
    const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
    static const std::vector<QString> endings{QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("Tab"),
                                              QStringLiteral("nothing")};
    const QString ending = Dice.Pick(endings);
    const bool twice = Dice.Chance(30);
    Action = QStringLiteral("%1 cell (%2, %3), type \"%4\", then %5")
                 .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
                 .arg(column)
                 .arg(row)
                 .arg(text, ending);
    Activate();
    QTableWidgetItem* item = grid->item(row, column - 1);
    grid->scrollToItem(item);
    const QRect cell = grid->visualItemRect(item);
    if (cell.isEmpty()) {
        Problems << QStringLiteral("cell (%1, %2) of a shown column has no place on screen").arg(column).arg(row);
        return;
    }
    const QList<QWidget*> editors = grid->viewport()->findChildren<QWidget*>();
    const bool editorWasOpen =
        std::any_of(editors.begin(), editors.end(), [](const QWidget* editor) { return editor->isVisible(); });
    const QString before = grid->Cell(column, row);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    for (const QChar character : text)
        TypeCharacter(QApplication::focusWidget() ? QApplication::focusWidget() : grid, character);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
    if (ending == QStringLiteral("Return"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (ending == QStringLiteral("Escape"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (ending == QStringLiteral("Tab"))
        QTest::keyClick(focus, Qt::Key_Tab);
    // A fresh single-click edit replaces the cell's text on Return (the
    // editor commits once the event loop runs) and keeps it on Escape.
    if (!twice && !editorWasOpen && !text.isEmpty() &&
        (ending == QStringLiteral("Return") || ending == QStringLiteral("Escape")))
        ExpectedCell = {column, row, ending == QStringLiteral("Escape") ? before : text};
}

// Any of the forty text columns, the hidden ones included.
void Monkey::SetCellDirectly()
{
    const int column = Dice.Between(1, magcirc::kGridTextColumns - 1);
    const int row = Dice.Below(2);
    const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
    Action = QStringLiteral("set cell (%1, %2) to \"%3\"").arg(column).arg(row).arg(text);
    Form1->StringGrid1->SetCell(column, row, text);
}

// After a grid exit without an error the store is the grid: n from the
// count, each point and its mirror image from its column, the origin (0, 0).
QString Monkey::StoreDiffersFromTheGrid() const
{
    const TForm1& f = *Form1;
    const magcirc::MagnetizationCurve& curve = f.Curve;
    const int n = curve.CurvePointCount;
    if (magcirc::ParseInteger(ToStd(f.Edit7->text())) != n || curve.CurveLastIndex != 2 * n)
        return QStringLiteral("after a grid exit the store has n = %1 with the count \"%2\"")
            .arg(n)
            .arg(f.Edit7->text());
    if (curve.CurveH[n] != 0 || curve.CurveB[n] != 0)
        return QStringLiteral("after a grid exit the origin is not (0, 0)");
    for (int k = 1; k <= n; ++k)
        for (int row = 0; row < 2; ++row) {
            const auto& entries = row == 0 ? curve.CurveH : curve.CurveB;
            const double cell = magcirc::ParseFloat(ToStd(f.StringGrid1->Cell(k + 1, row)), DecimalSeparator());
            if (entries[std::size_t(n + k)] != cell || entries[std::size_t(n - k)] != -cell)
                return QStringLiteral("after a grid exit the store differs from column %1, row %2").arg(k + 1).arg(row);
        }
    return {};
}

void Monkey::LeaveGrid()
{
    TForm1& f = *Form1;
    const std::vector<QWidget*> targets{f.Button1, f.Button2, f.Button3, f.Edit_L1,  f.Edit_S2,
                                        f.Edit7,   f.Edit2,   f.Memo1,   f.CheckBox2};
    QWidget* target = Dice.Pick(targets);
    const bool enterFirst = Dice.Chance(70);
    Action = QStringLiteral("%1leave the grid for %2")
                 .arg(enterFirst ? QStringLiteral("click into the grid and ") : QString(), target->objectName());
    if (enterFirst) {
        Activate();
        CurveGrid* grid = Form1->StringGrid1;
        grid->scrollToItem(grid->item(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    }
    const QWidget* focus = QApplication::focusWidget();
    const bool fromGrid = focus == f.StringGrid1 || f.StringGrid1->isAncestorOf(focus);
    BeforeClick();
    ClickWidget(target);
    AfterClick(target);
    if (fromGrid && Run.Dialogs.Errors.size() == FirstNewMessage)
        if (const QString difference = StoreDiffersFromTheGrid(); !difference.isEmpty())
            Problems << difference;
}

}  // namespace monkey
