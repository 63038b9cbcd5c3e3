// SPDX-License-Identifier: GPL-3.0-or-later
// The program driven with the keyboard alone, through real key events: the
// focus order, leaving the curve grid with Tab, the menu bar and its keys.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <map>

#include "chart/TLineSeries.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void tabFromAnOpenCellEditorLeavesTheGrid_data();
    void tabFromAnOpenCellEditorLeavesTheGrid();
    void tabGoesThroughTheFocusOrder();
    void buildButtonHasTheFocusAtStart_data();
    void buildButtonHasTheFocusAtStart();
    void menuBarFromTheGridRunsNoRebuild_data();
    void menuBarFromTheGridRunsNoRebuild();
    void clickAfterTheMenuBarLeavesTheGrid();
    void menuShortcuts();
    void shortcutSaveFromTheGridWritesTheLastRebuild();
    void spinnersStepWithArrowKeysAndWheel_data();
    void spinnersStepWithArrowKeysAndWheel();
    void typedItemTextSelectsNoItem();
    void escapeHidesTheOtherWindows();
    void buttonClickedOutOfABadGridIsReleased();
    void clickAfterAFailedExitWithoutAPressWorks();
};

namespace {

void ClickCell(int column, int row)
{
    CurveGrid* grid = Form1->StringGrid1;
    const QRect cell = grid->visualItemRect(grid->item(row, column - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QWidget* Focus()
{
    return QApplication::focusWidget();
}

QString FocusName()
{
    return Focus() ? Focus()->objectName() : QStringLiteral("(none)");
}

bool InGrid(const QWidget* widget)
{
    return widget == Form1->StringGrid1 || Form1->StringGrid1->isAncestorOf(widget);
}

// Shift+Tab as the window system delivers it.
void BackTab(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier);
}

// Alt pressed and released alone: the window system reports the press with
// the Alt modifier already down and the release without it.
void TapAlt(QWidget* widget)
{
    QTest::keyPress(widget, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(widget, Qt::Key_Alt, Qt::NoModifier);
}

// One notch of a mouse wheel over the widget's middle.
void Wheel(QWidget* widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Typing text of any script into the widget, one key event a character.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// The menu that is open, if any.
QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

void KeyboardTest::tabFromAnOpenCellEditorLeavesTheGrid_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("next");
    QTest::newRow("Tab to the point count") << true << "Edit7";
    QTest::newRow("Shift+Tab to the restore button") << false << "Button2";
}

void KeyboardTest::tabFromAnOpenCellEditorLeavesTheGrid()
{
    QFETCH(bool, forward);
    QFETCH(QString, next);
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(2, 0);
    TypeToFocus(QStringLiteral("25"));
    QVERIFY(InGrid(Focus()) && Focus() != Form1->StringGrid1);  // the cell editor
    QCOMPARE(Form1->Curve.CurveH[11], 20.0);

    if (forward)
        QTest::keyClick(Focus(), Qt::Key_Tab);
    else
        BackTab(Focus());
    QCOMPARE(FocusName(), next);
    QCOMPARE(Form1->StringGrid1->Cell(2, 0), QStringLiteral("25"));
    QCOMPARE(Form1->Curve.CurveH[11], 25.0);
    QCOMPARE(Form1->Curve.CurveH[9], -25.0);
    QCOMPARE(Form4->Series1->XValues[1], 25.0);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// Tab from the first control reaches every stop of the specified order
// without being caught on the way: the memo takes no tab characters, and
// the grid is left for the point count, which rebuilds the curve.
void KeyboardTest::tabGoesThroughTheFocusOrder()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1->setFocus(Qt::TabFocusReason);
    Form1->StringGrid1->SetCell(2, 0, QStringLiteral("30"));
    const QStringList order{"Memo1", "Button2", "StringGrid1", "Edit7"};
    for (const QString& expected : order) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(FocusName(), expected);
    }
    QCOMPARE(Form1->Memo1->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(Form1->Curve.CurveH[11], 30.0);
    // And back again.
    for (const QString& expected : QStringList{"StringGrid1", "Button2", "Memo1", "Button1"}) {
        BackTab(Focus());
        QCOMPARE(FocusName(), expected);
    }
    QCOMPARE(Form1->Memo1->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

void KeyboardTest::buildButtonHasTheFocusAtStart_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void KeyboardTest::buildButtonHasTheFocusAtStart()
{
    QFETCH(int, key);
    ProgramRun run;
    run.ShowMainWindow();
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    QTest::keyClick(Focus(), Qt::Key(key));
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->Series4->Count() > 0, true);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// Alt or F10 with a cell being edited: the menu bar takes the keys, the
// arrows reach "Помощь" -> "О программе", and the grid was never left, so
// neither the typed cell (which does not parse) nor anything else is read.
void KeyboardTest::menuBarFromTheGridRunsNoRebuild_data()
{
    QTest::addColumn<bool>("f10");
    QTest::newRow("Alt") << false;
    QTest::newRow("F10") << true;
}

void KeyboardTest::menuBarFromTheGridRunsNoRebuild()
{
    QFETCH(bool, f10);
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(3, 1);
    TypeToFocus(QStringLiteral("x"));
    QWidget* editor = Focus();
    QVERIFY(InGrid(editor) && editor != Form1->StringGrid1);

    if (f10) {
        QTest::keyClick(editor, Qt::Key_F10);
        QVERIFY(OpenMenu() == Form1->N1);
        QTest::keyClick(OpenMenu(), Qt::Key_Right);
    } else {
        TapAlt(editor);
        QVERIFY(!Form1->MainMenu1->activeAction() || Form1->MainMenu1->activeAction() == Form1->N1->menuAction());
        QTest::keyClick(Form1->MainMenu1, Qt::Key_Right);
        QTest::keyClick(Form1->MainMenu1, Qt::Key_Down);
    }
    QVERIFY(OpenMenu() == Form1->N2);
    QCOMPARE(Form1->N2->activeAction(), Form1->N3);
    QTest::keyClick(OpenMenu(), Qt::Key_Return);
    QVERIFY(Form_About->isVisible());

    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Curve.CurveB[12], 0.75);
    QCOMPARE(Form4->Series1->Count(), 11);
    // The focus went back where it was: the cell editor, still open.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QVERIFY2(InGrid(Focus()), qPrintable(FocusName()));
    QVERIFY(Form1->StringGrid1->indexWidget(Form1->StringGrid1->currentIndex()) != nullptr);
}

// Alt from an open cell editor, then a click on another control without
// going back to the grid: the menu bar only held the focus meanwhile, so
// the click leaves the grid as it would have without the Alt, committing
// the cell and rebuilding the curve before the click's own work.
void KeyboardTest::clickAfterTheMenuBarLeavesTheGrid()
{
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(2, 0);
    TypeToFocus(QStringLiteral("25"));
    QWidget* editor = Focus();
    QVERIFY(InGrid(editor) && editor != Form1->StringGrid1);
    TapAlt(editor);
    QCOMPARE(Focus(), static_cast<QWidget*>(Form1->MainMenu1));

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    QCOMPARE(Form1->StringGrid1->Cell(2, 0), QStringLiteral("25"));
    QCOMPARE(Form1->Curve.CurveH[11], 25.0);
    QCOMPARE(Form4->Series1->XValues[1], 25.0);
    QVERIFY(Form1->StringGrid1->indexWidget(Form1->StringGrid1->currentIndex()) == nullptr);
    QVERIFY(Form2->isVisible());
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

void KeyboardTest::menuShortcuts()
{
    ProgramRun run;
    run.ShowMainWindow();
    const std::vector<std::pair<QAction*, QKeySequence>> shortcuts{
        {Form1->N11, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Form1->N12, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {Form1->N8, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Form1->N3, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [action, keys] : shortcuts)
        QCOMPARE(action->shortcut(), keys);

    QTest::keyClick(Focus(), Qt::Key_F1);
    QVERIFY(Form_About->isVisible());
    Form_About->hide();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Focus(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!Form1->isVisible());
}

// Ctrl+S while a cell is being edited saves the curve of the last rebuild;
// Ctrl+O then loads it back. Neither leaves the grid.
void KeyboardTest::shortcutSaveFromTheGridWritesTheLastRebuild()
{
    QTemporaryDir folder;
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(2, 1);
    TypeToFocus(QStringLiteral("5"));
    QVERIFY(InGrid(Focus()) && Focus() != Form1->StringGrid1);
    run.Dialogs.Paths.push_back(folder.filePath(QStringLiteral("curve")));
    QTest::keyClick(Focus(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(run.Dialogs.Paths.empty());
    QVERIFY(InGrid(Focus()));
    QCOMPARE(Form1->Curve.CurveB[11], 0.22);

    magcirc::KnsRecord record;
    magcirc::ReadKnsFile(folder.filePath(QStringLiteral("curve.kns")), record);
    QCOMPARE(record.B[11], 0.22);

    run.Dialogs.Paths.push_back(folder.filePath(QStringLiteral("curve.kns")));
    QTest::keyClick(Focus(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(run.Dialogs.Paths.empty());
    QCOMPARE(Form1->Memo1->Lines().size(), 1 + 1 + 21);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// Up and Down in a spinner's edit and the wheel over the edit or the arrows
// step like a click on the arrows: from the number shown, within the range,
// the position written into the edit, whose change handler then runs.
void KeyboardTest::spinnersStepWithArrowKeysAndWheel_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written");
    QTest::newRow("Up in the point count") << "Edit7"
                                           << "10"
                                           << "up"
                                           << "11";
    QTest::newRow("Down in the point count") << "Edit7"
                                             << "10"
                                             << "down"
                                             << "9";
    QTest::newRow("Up at the top stays") << "Edit7"
                                         << "20"
                                         << "up"
                                         << "20";
    QTest::newRow("Down at the bottom stays") << "Edit7"
                                              << "1"
                                              << "down"
                                              << "1";
    QTest::newRow("wheel up over the point count") << "Edit7"
                                                   << "10"
                                                   << "wheel+2"
                                                   << "12";
    QTest::newRow("wheel down over the arrows") << "Edit7"
                                                << "10"
                                                << "arrows-1"
                                                << "9";
    QTest::newRow("Up in a weight") << "Edit2"
                                    << "1"
                                    << "up"
                                    << "2";
    QTest::newRow("Down in a weight to below zero") << "Edit3"
                                                    << "0"
                                                    << "down"
                                                    << "-1";
    QTest::newRow("weight at its bottom") << "Edit1"
                                          << "-10"
                                          << "down"
                                          << "-10";
    QTest::newRow("wheel past the weight's top") << "Edit1"
                                                 << "9"
                                                 << "wheel+3"
                                                 << "10";
}

void KeyboardTest::spinnersStepWithArrowKeysAndWheel()
{
    QFETCH(QString, edit);
    QFETCH(QString, shown);
    QFETCH(QString, input);
    QFETCH(QString, written);
    ProgramRun run;
    run.ShowMainWindow();
    auto* field = Form1->findChild<QLineEdit*>(edit);
    const std::map<QString, UpDown*> spinners{
        {"Edit7", Form1->UpDown1}, {"Edit1", Form1->UpDown2}, {"Edit2", Form1->UpDown3}, {"Edit3", Form1->UpDown4}};
    field->setText(shown);
    field->setFocus();
    if (input == QStringLiteral("up"))
        QTest::keyClick(field, Qt::Key_Up);
    else if (input == QStringLiteral("down"))
        QTest::keyClick(field, Qt::Key_Down);
    else if (input.startsWith(QStringLiteral("wheel")))
        Wheel(field, input.mid(5).toInt());
    else
        Wheel(spinners.at(edit), input.mid(6).toInt());
    QCOMPARE(field->text(), written);
    QCOMPARE(spinners.at(edit)->Position(), written.toInt());
    if (edit == QStringLiteral("Edit7")) {
        QCOMPARE(Form1->Curve.CurvePointCount, written.toInt());
        QCOMPARE(Form4->Series1->Count(), written.toInt() + 1);
    }
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// A direction box's text typed by the user, even the exact text of an item,
// selects no item until one is chosen from the list: the picture shows the
// up arrow and the build takes the direction as down.
void KeyboardTest::typedItemTextSelectsNoItem()
{
    ProgramRun run;
    run.ShowMainWindow();
    EditableCombo* box = Form1->ComboBox3;
    box->setFocus(Qt::TabFocusReason);
    box->lineEdit()->selectAll();
    TypeText(box->lineEdit(), QStringLiteral("Вверх"));
    QCOMPARE(box->currentText(), QStringLiteral("Вверх"));
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    QCOMPARE(box->ItemIndex(), -1);
    QVERIFY(!Form1->Image16->Visible());
    QVERIFY(Form1->Image17->Visible());

    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Characteristics.FluxSign[2], 1.0);

    // Return in the box finishes the typing as well.
    box->setFocus(Qt::TabFocusReason);
    box->lineEdit()->selectAll();
    TypeText(box->lineEdit(), QStringLiteral("Вниз"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->ItemIndex(), -1);
    QVERIFY(Form1->Image17->Visible());

    // Chosen from the list with the keyboard: now it is the item.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->ItemIndex(), 1);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->ItemIndex(), 0);
    QVERIFY(Form1->Image16->Visible());
    QVERIFY(!Form1->Image17->Visible());
}

void KeyboardTest::escapeHidesTheOtherWindows()
{
    ProgramRun run;
    run.ShowMainWindow();
    for (QWidget* window :
         {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form4), static_cast<QWidget*>(Form_About)}) {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(Focus() ? Focus() : window, Qt::Key_Escape);
        QVERIFY2(window->isHidden(), qPrintable(window->objectName()));
    }
    QVERIFY(Form1->isVisible());
}

// Leaving the grid with a click on a button while a cell does not parse: the
// error box comes up while the mouse button is still down, and the press
// then reaches the button only after the box is closed. The box ends that
// click: the button is not left pressed, and it works at the next click.
void KeyboardTest::buttonClickedOutOfABadGridIsReleased()
{
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(4, 1);
    TypeToFocus(QStringLiteral("x"));
    QTest::mousePress(Form1->Button3, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'x' is not a valid floating point value."});
    QVERIFY(!Form1->Button3->isDown());
    QTest::mouseRelease(Form1->Button3, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!Form1->Button3->isDown());
    QVERIFY(Form4->isHidden());

    QCoreApplication::processEvents();  // back in the event loop
    QTest::mouseClick(Form1->Button3, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Form4->isVisible());
}

// The grid left without a click while a mouse button is still held (the
// press went to a picture, which takes no focus): no press is on its way, so
// the failed exit drops none, and the next click on a button is a click.
void KeyboardTest::clickAfterAFailedExitWithoutAPressWorks()
{
    ProgramRun run;
    run.ShowMainWindow();
    ClickCell(4, 1);
    TypeToFocus(QStringLiteral("x"));
    QWidget* picture = Form1->Image16;
    QVERIFY(picture->focusPolicy() == Qt::NoFocus);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(QApplication::mouseButtons() != Qt::NoButton);
    Form1->Edit4->setFocus(Qt::OtherFocusReason);
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'x' is not a valid floating point value."});
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(Form1->Button3, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Form4->isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
