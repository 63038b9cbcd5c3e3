// SPDX-License-Identifier: GPL-3.0-or-later
// The curve grid repaints when what it shows changes, and not when only its
// window's activation does (every build moves the activation to the chart
// window and a click back to the main window).
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

class GridRepaintTest : public QObject {
    Q_OBJECT

private slots:
    void activationAloneDoesNotRepaint();
    void lookIsTheSameActiveAndInactive();
    void realChangesRepaint_data();
    void realChangesRepaint();
};

namespace {

// Paint events of the widgets watched.
class PaintCount : public QObject {
public:
    explicit PaintCount(QList<QWidget*> widgets) : Widgets(std::move(widgets))
    {
        for (QWidget* widget : Widgets)
            widget->installEventFilter(this);
    }
    ~PaintCount() override
    {
        for (QWidget* widget : Widgets)
            widget->removeEventFilter(this);
    }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    QList<QWidget*> Widgets;
};

// The grid's cells and its title column.
QList<QWidget*> GridParts()
{
    CurveGrid* grid = Form1->StringGrid1;
    return {grid, grid->viewport(), grid->verticalHeader()->viewport()};
}

// Everything asked to be painted is painted.
void PaintPending()
{
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

void Activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    PaintPending();
}

void ClickCell(int column, int row)
{
    CurveGrid* grid = Form1->StringGrid1;
    const QRect cell = grid->visualItemRect(grid->item(row, column - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Active and inactive colour groups that differ in the selection's colour,
// as some desktops have them.
void UseDistinctInactiveHighlight()
{
    QPalette palette = Form1->StringGrid1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x91, 0x8d, 0x7e));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    Form1->StringGrid1->setPalette(palette);
}

}  // namespace

// Away from the main window and back: the grid shows the same either way,
// while the button that has the focus is repainted (the events did arrive).
void GridRepaintTest::activationAloneDoesNotRepaint()
{
    ProgramRun run;
    run.ShowMainWindow();
    PaintPending();
    PaintCount grid(GridParts());
    PaintCount button({Form1->Button1});

    Activate(Form2);
    QVERIFY(!Form1->isActiveWindow());
    Activate(Form1);
    QCOMPARE(grid.Count, 0);
    QVERIFY(button.Count > 0);
}

// What makes the repaint needless: the grid, a cell selected, looks the same
// in an active and an inactive window.
void GridRepaintTest::lookIsTheSameActiveAndInactive()
{
    ProgramRun run;
    run.ShowMainWindow();
    CurveGrid* grid = Form1->StringGrid1;
    grid->setCurrentCell(0, 2);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);
    PaintPending();
    const QImage active = grid->grab().toImage();
    Activate(Form2);
    QVERIFY(!Form1->isActiveWindow());
    const QImage inactive = grid->grab().toImage();
    QCOMPARE(inactive, active);
}

void GridRepaintTest::realChangesRepaint_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a cell's text") << "cell";
    QTest::newRow("the focus into the grid") << "focus";
    QTest::newRow("activation, the grid focused") << "activation with focus";
    QTest::newRow("activation, inactive colours differ") << "activation with distinct colours";
}

void GridRepaintTest::realChangesRepaint()
{
    QFETCH(QString, change);
    ProgramRun run;
    run.ShowMainWindow();
    if (change == QStringLiteral("activation with focus")) {
        ClickCell(2, 0);
        QCOMPARE(QApplication::focusWidget(), Form1->StringGrid1);
    }
    if (change == QStringLiteral("activation with distinct colours")) {
        UseDistinctInactiveHighlight();
        Form1->StringGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);
    }
    PaintPending();
    PaintCount paints(GridParts());

    if (change == QStringLiteral("cell")) {
        Form1->StringGrid1->SetCell(3, 1, QStringLiteral("7"));
    } else if (change == QStringLiteral("focus")) {
        ClickCell(2, 0);
        QCOMPARE(QApplication::focusWidget(), Form1->StringGrid1);
    } else {
        Activate(Form2);
        QVERIFY(!Form1->isActiveWindow());
    }
    PaintPending();
    QVERIFY(paints.Count > 0);
}

QTEST_MAIN(GridRepaintTest)
#include "grid_repaint_test.moc"
