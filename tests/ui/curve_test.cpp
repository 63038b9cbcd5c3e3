// SPDX-License-Identifier: GPL-3.0-or-later
// The point count and the curve grid: when the curve store is rebuilt and
// what the rebuild reads.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "chart/TLineSeries.h"
#include "core/magnetization_curve.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

// Each slot starts a fresh ProgramRun at count 10. At count n the grid has n + 2 columns and the
// chart n + 1 points. Grid column c, from 2 up, feeds index n + c - 1 and its negated mirror n -
// (c - 1). Column 1 stands for the origin at index n.
class CurveTest : public QObject {
    Q_OBJECT

private slots:
    void spinnerSteps();
    void spinnerStartsFromTheShownNumber_data();
    void spinnerStartsFromTheShownNumber();
    void typingANewCountRebuildsForEveryText();
    void countZeroLeavesTheOrigin();
    void countOutsideTheRangeIsRefused_data();
    void countOutsideTheRangeIsRefused();
    void hiddenColumnsKeepTheirText();
    void columnOneIsNeverRead();
    void leavingTheGridRebuilds_data();
    void leavingTheGridRebuilds();
    void menuCommandDoesNotRebuild();
    void badCellEmptiesTheCurveChart();
};

namespace {
// Cell numbers column 0 as the title column, so the table's own column is one lower. The click
// lands at the centre of the cell in the viewport.
void ClickCell(int column, int row)
{
    CurveGrid* grid = Form1->StringGrid1;
    const QRect cell = grid->visualItemRect(grid->item(row, column - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
}  // namespace

// Up from 10 gives 11, and two steps down then give 9. Every step rebuilds, so the column count
// and chart points follow n + 2 and n + 1.
void CurveTest::spinnerSteps()
{
    ProgramRun run;
    QTest::mouseClick(Form1->UpDown1->UpButton(), Qt::LeftButton);
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("11"));
    // Column 12 holds "0" since start-up: point 11 and its mirror are the origin.
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 13);
    QCOMPARE(Form1->Curve.CurveLastIndex, 22);
    QCOMPARE(Form1->Curve.CurveH[22], 0.0);
    QCOMPARE(Form1->Curve.CurveB[0], 0.0);
    QCOMPARE(Form4->Series1->Count(), 12);

    QTest::mouseClick(Form1->UpDown1->DownButton(), Qt::LeftButton);
    QTest::mouseClick(Form1->UpDown1->DownButton(), Qt::LeftButton);
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("9"));
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 11);
    QCOMPARE(Form4->Series1->Count(), 10);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// The spinner's range is 1 to 20. A shown number outside it is clamped before the step: 35 becomes
// 20 and one down gives 19, while 0 becomes 1 and one up gives 2. Text that is no number leaves
// the spinner at its own position of 10, so up gives 11.
void CurveTest::spinnerStartsFromTheShownNumber_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("written");
    QTest::newRow("no wrap at the top") << "20" << true << "20";
    QTest::newRow("no wrap at the bottom") << "1" << false << "1";
    QTest::newRow("typed count, one up") << "4" << true << "5";
    QTest::newRow("above the range is clamped first") << "35" << false << "19";
    QTest::newRow("below the range is clamped first") << "0" << true << "2";
    QTest::newRow("text that is no number: own position") << "x" << true << "11";
}

// Writing the text runs the edit's change handler, so the store's count follows the written
// number.
void CurveTest::spinnerStartsFromTheShownNumber()
{
    QFETCH(QString, shown);
    QFETCH(bool, up);
    QFETCH(QString, written);
    ProgramRun run;
    Form1->Edit7->setText(shown);
    QToolButton* arrow = up ? Form1->UpDown1->UpButton() : Form1->UpDown1->DownButton();
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(Form1->Edit7->text(), written);
    QCOMPARE(Form1->Curve.CurvePointCount, written.toInt());
}

// Every change of text rebuilds. The first Backspace turns 10 into 1, giving 3 columns and 2
// points. The second empties the edit, which raises the only error. Typing 1 and then 12 ends at
// count 12.
void CurveTest::typingANewCountRebuildsForEveryText()
{
    ProgramRun run;
    Form1->Edit7->setFocus();
    Form1->Edit7->end(false);
    QTest::keyClick(Form1->Edit7, Qt::Key_Backspace);
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 3);
    QCOMPARE(Form4->Series1->Count(), 2);
    QTest::keyClick(Form1->Edit7, Qt::Key_Backspace);
    QTest::keyClicks(Form1->Edit7, QStringLiteral("12"));
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'' is not a valid integer value."});
    QCOMPARE(Form1->Curve.CurvePointCount, 12);
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 14);
    QCOMPARE(Form4->Series1->Count(), 13);
}

// A typed 0 is accepted, though the spinner stops at 1: it gives two columns and a chart of the
// origin alone.
void CurveTest::countZeroLeavesTheOrigin()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("0"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 2);
    QCOMPARE(Form1->Curve.CurveLastIndex, 0);
    QCOMPARE(Points(*Form4->Series1), QStringLiteral("(0, 0)"));
}

// The number column is the value the text parses to, and the expected error message is built from
// it.
void CurveTest::countOutsideTheRangeIsRefused_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("number");
    QTest::newRow("21") << "21" << 21;
    QTest::newRow("-1") << "-1" << -1;
    QTest::newRow("hexadecimal 100") << "$64" << 100;
}

// The expected text comes from the same message and report functions the program uses. The store
// keeps its count, last index and H values, and the grid keeps the 12 columns of count 10.
void CurveTest::countOutsideTheRangeIsRefused()
{
    QFETCH(QString, count);
    QFETCH(int, number);
    ProgramRun run;
    const magcirc::MagnetizationCurve before = Form1->Curve;
    Form1->Edit7->setText(count);
    QCOMPARE(run.Dialogs.Texts(),
             QStringList{ErrorReportText(ToQString(magcirc::PointCountOutOfRangeMessage(number)))});
    QCOMPARE(Form1->Curve.CurvePointCount, before.CurvePointCount);
    QCOMPARE(Form1->Curve.CurveLastIndex, before.CurveLastIndex);
    QVERIFY(Form1->Curve.CurveH == before.CurveH);
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 12);
    // Like a count that is not a number, it leaves the curve chart empty.
    QCOMPARE(Form4->Series1->Count(), 0);
}

// At count 5, table column 6 (Cell column 7) is hidden yet keeps 200. Back at 10 it is read again:
// 10 + 7 - 1 = 16 for H, and 10 - 6 = 4 for the negated B.
void CurveTest::hiddenColumnsKeepTheirText()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("5"));
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 7);
    QVERIFY(Form1->StringGrid1->isColumnHidden(6));  // grid column 7
    QCOMPARE(Form1->StringGrid1->Cell(7, 0), QStringLiteral("200"));
    Form1->Edit7->setText(QStringLiteral("10"));
    QVERIFY(!Form1->StringGrid1->isColumnHidden(6));
    QCOMPARE(Form1->Curve.CurveH[16], 200.0);
    QCOMPARE(Form1->Curve.CurveB[4], -1.28);
    QCOMPARE(Form4->Series1->Count(), 11);
}

// Column 1 is given text that is no number, yet a direct rebuild at count 10 raises no error and
// leaves the origin at index 10 as 0.
void CurveTest::columnOneIsNeverRead()
{
    ProgramRun run;
    Form1->StringGrid1->SetCell(1, 0, QStringLiteral("abc"));
    Form1->StringGrid1->SetCell(1, 1, QStringLiteral("7"));
    Form1->Edit7Change();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Curve.CurveH[10], 0.0);
    QCOMPARE(Form1->Curve.CurveB[10], 0.0);
    QCOMPARE(Form4->Series1->XValues[0], 0.0);
}

void CurveTest::leavingTheGridRebuilds_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("to a button, cell editor open") << "Button3" << true;
    QTest::newRow("to an edit, cell editor open") << "Edit_L1" << true;
    QTest::newRow("to a button, cell already committed") << "Button2" << false;
}

// The cell is left either with its editor open or after Return. Either way the store changes only
// when the focus leaves the grid: column 2 at count 10 gives H[11] = 25, the mirror H[9] = -25 and
// chart point 1.
void CurveTest::leavingTheGridRebuilds()
{
    QFETCH(QString, target);
    QFETCH(bool, editorOpen);
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(2, 0);
    QCOMPARE(QApplication::focusWidget(), Form1->StringGrid1);
    TypeToFocus(QStringLiteral("25"));
    QVERIFY(Form1->StringGrid1->isAncestorOf(QApplication::focusWidget()));
    if (!editorOpen)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Form1->Curve.CurveH[11], 20.0);  // typing alone does not change the store

    QWidget* next = Form1->findChild<QWidget*>(target);
    // The click lands near the top left corner, which is a point inside any of the targets.
    QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Form1->StringGrid1->Cell(2, 0), QStringLiteral("25"));
    QCOMPARE(Form1->Curve.CurveH[11], 25.0);
    QCOMPARE(Form1->Curve.CurveH[9], -25.0);
    QCOMPARE(Form4->Series1->XValues[1], 25.0);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // "Показать КНС" rebuilds before it shows the window.
    if (target == QStringLiteral("Button3"))
        QVERIFY(Form4->isVisible());
}

// The 2 typed into column 3, row 1 would set CurveB[12]. Opening the About window through the menu
// leaves both the store and the chart at 0.75. Each qWaitFor lets the menu or window show before
// the next step.
void CurveTest::menuCommandDoesNotRebuild()
{
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(3, 1);
    TypeToFocus(QStringLiteral("2"));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(Form1->StringGrid1->isAncestorOf(editor));

    // Through the menu bar as a user would: "Помощь", then "О программе".
    QMenuBar* menu = Form1->MainMenu1;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Form1->N2->menuAction()).center());
    QVERIFY(QTest::qWaitFor([] { return Form1->N2->isVisible(); }));
    QTest::mouseClick(Form1->N2, Qt::LeftButton, {}, Form1->N2->actionGeometry(Form1->N3).center());
    QVERIFY(QTest::qWaitFor([] { return Form_About->isVisible(); }));

    QCOMPARE(Form1->Curve.CurveB[12], 0.75);
    QCOMPARE(Form4->Series1->YValues[2], 0.75);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// Typing x into column 4, row 1 and then clicking Edit_S1 leaves the grid, which raises the parse
// error and empties the chart. Fixing the cell and leaving again brings back 11 points and
// CurveB[13] = 1.
void CurveTest::badCellEmptiesTheCurveChart()
{
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(4, 1);
    TypeToFocus(QStringLiteral("x"));
    QTest::mouseClick(Form1->Edit_S1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'x' is not a valid floating point value."});
    QCOMPARE(Form4->Series1->Count(), 0);
    // The columns before the bad one are rebuilt.
    QCOMPARE(Form1->Curve.CurveH[13], 60.0);

    // The errors are cleared so that the check after the second exit sees only what that exit
    // shows.
    run.Dialogs.Errors.clear();
    ClickCell(4, 1);
    TypeToFocus(QStringLiteral("1"));
    QTest::mouseClick(Form1->Edit_S1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form4->Series1->Count(), 11);
    QCOMPARE(Form1->Curve.CurveB[13], 1.0);
}

QTEST_MAIN(CurveTest)
#include "curve_test.moc"
