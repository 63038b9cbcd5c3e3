// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's clicks on the buttons with the outcome each promises, and its
// actions on the other windows: the About window, dragging the chart,
// closing a window, the memo and the menu items without handlers.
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

// Build, RestoreScales and ShowCurve share one pattern: BeforeClick records the memo, ClickWidget
// presses the button, and AfterClick checks what the press promised.
void Monkey::Build()
{
    Action = QStringLiteral("click \"Построить графики \"");
    BeforeClick();
    ClickWidget(Form1->Button1);
    AfterClick(Form1->Button1);
}

void Monkey::RestoreScales()
{
    Action = QStringLiteral("click \"Восстановить масштаб\"");
    BeforeClick();
    ClickWidget(Form1->Button2);
    AfterClick(Form1->Button2);
}

void Monkey::ShowCurve()
{
    Action = QStringLiteral("click \"Показать КНС\"");
    BeforeClick();
    ClickWidget(Form1->Button3);
    AfterClick(Form1->Button3);
}

// The buttons' own outcomes, given what the program showed on the way.
void Monkey::BeforeClick()
{
    // AfterClick measures a quiet build's memo growth against this count.
    MemoLinesBefore = Form1->Memo1->LineCount();
}

void Monkey::AfterClick(QWidget* target)
{
    TForm1& f = *Form1;
    // quiet means no error message was recorded past FirstNewMessage during the click.
    const bool quiet = Run.Dialogs.Errors.size() == FirstNewMessage;
    if (target == f.Button1) {
        ++Builds;
        // Comparing QuietBuilds with Builds tells how often a build got past the fields.
        QuietBuilds += quiet ? 1 : 0;
    }
    if (target == f.Button1 && quiet) {
        // Each ticked branch box must put all CurveLastIndex + 1 entries into its series; for
        // example, a curve of n = 3 gives 7 points. An unticked box leaves its series empty.
        const int entries = f.Curve.CurveLastIndex + 1;
        const std::array<QCheckBox*, 3> ticks{f.CheckBox1, f.CheckBox2, f.CheckBox3};
        for (int k = 0; k < 3; ++k) {
            const int expected = ticks[k]->isChecked() ? entries : 0;
            const TLineSeries* series = Form2->Series(magcirc::BranchSeries(k));
            if (series->Count() != expected)
                Problems << QStringLiteral("a quiet build left %1 points in Series%2, not %3")
                                .arg(series->Count())
                                .arg(k + 1)
                                .arg(expected);
        }
        // How many points the walk emits depends on the curve's order;
        // with a curve that does not rise it may emit none.
        if (!f.CheckBox4->isChecked() && Form2->Series4->Count() != 0)
            Problems << QStringLiteral("the sum series has %1 points with its box clear").arg(Form2->Series4->Count());
        // The two axis series must each hold exactly two points.
        if (Form2->Series5->Count() != 2 || Form2->Series6->Count() != 2)
            Problems << QStringLiteral("a quiet build drew axis lines of %1 and %2 points")
                            .arg(Form2->Series5->Count())
                            .arg(Form2->Series6->Count());
        // A quiet build writes one memo line per entry of kProbeVoltages.
        if (f.Memo1->LineCount() != MemoLinesBefore + static_cast<qsizetype>(magcirc::kProbeVoltages.size()))
            Problems << QStringLiteral("a quiet build took the memo from %1 to %2 lines")
                            .arg(MemoLinesBefore)
                            .arg(f.Memo1->LineCount());
        if (!Form2->isVisible())
            Problems << QStringLiteral("a quiet build left the chart window hidden");
    }
    // An error box raised by leaving the grid ends the click: the button
    // does nothing, and it is not left pressed.
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isDown())
        Problems << QStringLiteral("%1 is left pressed").arg(target->objectName());
    // The pressed-button check above applies after any click. The remaining checks hold only when
    // the click raised no error.
    if (!quiet)
        return;
    if (target == f.Button2) {
        // Both charts must come back unzoomed, with automatic bottom and left axes.
        for (TChart* chart : {Form2->Chart1, Form4->Chart1})
            if (!chart->ZoomState().Restored() || !chart->BottomAxis->Automatic || !chart->LeftAxis->Automatic)
                Problems << QStringLiteral("\"Восстановить масштаб\" left a chart zoomed");
    }
    if (target == f.Button3 && !Form4->isVisible())
        Problems << QStringLiteral("\"Показать КНС\" left the curve chart hidden");
}

void Monkey::About()
{
    const bool ok = Dice.Chance(70);
    Action = ok ? QStringLiteral("menu \"О программе\", then OK") : QStringLiteral("menu \"О программе\"");
    Form1->N3->trigger();
    // Events are processed so that the window has had its chance to show before its visibility is
    // checked.
    QCoreApplication::processEvents();
    if (!Form_About->isVisible())
        Problems << QStringLiteral("the About window did not show");
    if (ok) {
        // With OK the window must hide. Without OK it stays open for later steps, such as
        // CloseAWindow.
        QTest::mouseClick(Form_About->Button1, Qt::LeftButton);
        if (Form_About->isVisible())
            Problems << QStringLiteral("OK left the About window shown");
    }
}

void Monkey::DragChart()
{
    std::vector<TChart*> shown;
    // Only charts whose window is visible are dragged.
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form4)})
        if (window->isVisible())
            shown.push_back(window == Form2 ? Form2->Chart1 : Form4->Chart1);
    if (shown.empty()) {
        Action = QStringLiteral("no chart shown to drag");
        return;
    }
    TChart* chart = Dice.Pick(shown);
    const Qt::MouseButton button = Dice.Chance(70) ? Qt::LeftButton : Qt::RightButton;
    // Both ends lie inside the chart's widget, but not necessarily inside its plot area.
    const QPoint from(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
    const QPoint to(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
    Action = QStringLiteral("%1 drag on %2 from (%3, %4) to (%5, %6)")
                 .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("right"),
                      chart == Form2->Chart1 ? QStringLiteral("Form2") : QStringLiteral("Form4"))
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y());
    // Both values are taken before the drag, which may zoom the chart or restore it.
    const bool inPlot = chart->Layout().Plot.contains(from);
    const bool wasRestored = chart->ZoomState().Restored();
    Drag(chart, button, from, to);
    // A left drag of more than 16 pixels each way that starts on the plot
    // zooms (right and down) or restores (any other way); a shorter one or
    // one from outside the plot changes nothing.
    if (button != Qt::LeftButton)
        return;
    // Right drags are performed but not checked. For example, a drag from (10, 10) to (40, 50)
    // moves (30, 40), so it counts and zooms. The reverse drag counts and restores. A drag to (20,
    // 50) moves only 10 across, so it changes nothing.
    const QPoint moved = to - from;
    const bool counts = inPlot && std::abs(moved.x()) > 16 && std::abs(moved.y()) > 16;
    const bool zoom = counts && moved.x() > 0 && moved.y() > 0;
    const bool restored = chart->ZoomState().Restored();
    const bool automatic = chart->BottomAxis->Automatic && chart->LeftAxis->Automatic;
    if (zoom && (restored || automatic))
        Problems << QStringLiteral("a zoom left the chart restored or automatic");
    if (counts && !zoom && !(restored && automatic))
        Problems << QStringLiteral("a restoring drag left the chart zoomed");
    if (!counts && restored != wasRestored)
        Problems << QStringLiteral("a drag that does not count changed the zoom state");
}

void Monkey::CloseAWindow()
{
    QWidget* window = Dice.Pick(std::vector<QWidget*>{Form2, Form4, Form_About});
    Action = QStringLiteral("close %1").arg(window->objectName());
    // The closed window must not be visible afterwards, whichever of the three was picked and
    // whether or not it was shown before.
    window->close();
    if (window->isVisible())
        Problems << QStringLiteral("closing %1 did not hide it").arg(window->objectName());
}

void Monkey::TypeIntoMemo()
{
    const QString text = OddText(Dice);
    Action = QStringLiteral("type \"%1\" at the end of the memo").arg(text);
    // Moving the cursor to the end first makes the typed text append rather than land where the
    // cursor last was.
    Form1->Memo1->moveCursor(QTextCursor::End);
    TypeText(Form1->Memo1, text);
}

void Monkey::UseMenuItemsWithoutHandlers()
{
    Action = QStringLiteral("menu \"Новый\", \"Открыть...\", \"Сохранить...\"");
    // Triggering N4, N5 and N6 must leave the store unchanged and raise no message.
    const magcirc::MagnetizationCurve before = Form1->Curve;
    for (QAction* item : {Form1->N4, Form1->N5, Form1->N6})
        item->trigger();
    if (!SameCurve(before, Form1->Curve) || Run.Dialogs.Errors.size() != FirstNewMessage)
        Problems << QStringLiteral("a menu item without a handler did something");
}

}  // namespace monkey
