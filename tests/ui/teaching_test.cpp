// SPDX-License-Identifier: GPL-3.0-or-later
// «Перестраивать при вводе» and «Решение...»: the live mode is off until
// turned on and then remembered; its chart is the pressed build's chart,
// pixel for pixel, for circuit fields and the curve grid alike; a bad entry
// or grid cell keeps the last good chart and names itself without a message
// box; the arrow keys step a digit; the solution window states the
// operating point's own numbers.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/number_text.h"
#include "core/worked_solution.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/SolutionWindow.h"
#include "ui/TeachingCommands.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/VariantsDialog.h"

class TeachingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void liveModeIsOffByDefaultAndThenRemembered();
    void liveChartIsThePressedBuildsChart();
    void badEntryKeepsTheLastGoodChartAndNamesTheField();
    void curveCellTypedRebuildsAtOnce();
    void pointCountRebuildsWithoutAMessageBox();
    void arrowKeysStepTheDigitLeftOfTheCaret();
    void solutionWindowStatesTheOperatingPoint();
    void variantsDialogWritesTheSameFilesForTheSameSeed();

private:
    QTemporaryDir Config;
};

namespace {

QImage Picture()
{
    return Form2->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QStringList AllPoints()
{
    QStringList points;
    for (int i = 0; i < Form2->Chart1->SeriesCount(); ++i)
        points << Points(*Form2->Chart1->Series(i));
    return points;
}

QString NoteHead()
{
    const QStringList lines = Form2->Chart1->Note().Lines;
    return lines.isEmpty() ? QString() : lines.first();
}

// A click on a cell of the curve grid; the next key typed opens its editor.
void ClickCell(int column, int row)
{
    CurveGrid* grid = Form1->StringGrid1;
    const QRect cell = grid->visualItemRect(grid->item(row, column - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The open cell editor, or none.
QLineEdit* CellEditor()
{
    return qobject_cast<QLineEdit*>(Form1->StringGrid1->indexWidget(Form1->StringGrid1->currentIndex()));
}

}  // namespace

void TeachingTest::initTestCase()
{
    // The choice is kept in the user's settings; the tests keep theirs apart.
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
}

void TeachingTest::init()
{
    QSettings(QStringLiteral("magcirc"), QStringLiteral("magcirc")).clear();
}

void TeachingTest::liveModeIsOffByDefaultAndThenRemembered()
{
    {
        ProgramRun run;
        run.ShowMainWindow();
        QVERIFY(!Teaching->LiveAction->isChecked());
        QVERIFY(Form1->N1->actions().contains(Teaching->LiveAction));
        QVERIFY(Form2->actions().contains(Teaching->LiveAction));
        QVERIFY(Form2->actions().contains(Teaching->SolutionAction));
        // Off: an edit changes no chart, as before, nor does typing in the
        // curve grid change the curve before the grid is left.
        TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
        ClickCell(2, 0);
        TypeToFocus(QStringLiteral("25"));
        QCOMPARE(Form1->Curve.CurveH[11], 20.0);
        QTest::keyClick(CellEditor(), Qt::Key_Escape);
        TypeInto(Form1->Edit7, QStringLiteral("9"));
        QCOMPARE(Form1->Curve.CurvePointCount, 9);
        QCOMPARE(Form2->Chart1->Series(0)->Count(), 0);
        QCOMPARE(run.Dialogs.Texts(), QStringList());
        QVERIFY(!Teaching->SolutionAction->isEnabled());
        Teaching->LiveAction->setChecked(true);
        QVERIFY(Form2->Chart1->Series(0)->Count() > 0);
        QVERIFY(Teaching->SolutionAction->isEnabled());
    }
    {
        ProgramRun run;
        QVERIFY(Teaching->LiveAction->isChecked());
        Teaching->LiveAction->setChecked(false);
    }
    ProgramRun run;
    QVERIFY(!Teaching->LiveAction->isChecked());
}

void TeachingTest::liveChartIsThePressedBuildsChart()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QStringList memo = Form1->Memo1->toPlainText().split(QLatin1Char('\n'));
    Teaching->LiveAction->setChecked(true);
    TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
    TypeInto(Form1->Edit_S3, Local(QStringLiteral("3,5")));
    // The item chosen as a user chooses it.
    Form1->ComboBox2->setCurrentIndex(1);
    emit Form1->ComboBox2->activated(1);
    // A curve cell typed and left open: the pressed build takes it in when
    // the click leaves the grid.
    ClickCell(4, 1);
    TypeToFocus(Local(QStringLiteral("0,85")));
    QVERIFY(CellEditor() != nullptr);
    QCOMPARE(Form1->Curve.CurveB[13], 0.85);
    // No memo lines while typing.
    QCOMPARE(Form1->Memo1->toPlainText().split(QLatin1Char('\n')), memo);
    const QImage live = Picture();
    const QStringList livePoints = AllPoints();
    const auto liveSolution = Form2->OperatingPoint();
    QVERIFY(liveSolution.has_value());

    Teaching->LiveAction->setChecked(false);
    Form2->Chart1->Series(0)->ClearPoints();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->StringGrid1->Cell(4, 1), Local(QStringLiteral("0,85")));
    QCOMPARE(AllPoints(), livePoints);
    QCOMPARE(Form2->OperatingPoint()->Points.front().Um, liveSolution->Points.front().Um);
    QVERIFY(Picture() == live);
}

void TeachingTest::badEntryKeepsTheLastGoodChartAndNamesTheField()
{
    ProgramRun run;
    run.ShowMainWindow();
    Teaching->LiveAction->setChecked(true);
    // Every valid state on the way rebuilds: the chart is that of 0,05.
    TypeInto(Form1->Edit_L2, Local(QStringLiteral("0,05")));
    const QStringList good = AllPoints();
    const QImage before = Picture();
    QTest::keyClick(Form1->Edit_L2, Qt::Key_X);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(AllPoints(), good);
    const QStringList note = Form2->Chart1->Note().Lines;
    QVERIFY2(!note.isEmpty() && note.first().startsWith(QStringLiteral("Поле L2: ")), qPrintable(note.join('|')));
    QVERIFY(Picture() != before);
    // Mended, the note goes and the chart is the good one again.
    QTest::keyClick(Form1->Edit_L2, Qt::Key_Backspace);
    QCOMPARE(AllPoints(), good);
    QVERIFY(!Form2->Chart1->Note().Lines.first().startsWith(QStringLiteral("Поле")));
    QVERIFY(Picture() == before);
}

// Each key typed in a cell's editor rebuilds the chart and takes the curve
// into the store and the curve chart, as leaving the grid would; a cell that
// does not read is named and changes nothing until it is mended.
void TeachingTest::curveCellTypedRebuildsAtOnce()
{
    ProgramRun run;
    run.ShowMainWindow();
    Teaching->LiveAction->setChecked(true);
    const QStringList memo = Form1->Memo1->toPlainText().split(QLatin1Char('\n'));
    const QStringList first = AllPoints();
    ClickCell(2, 0);
    TypeToFocus(QStringLiteral("25"));
    QVERIFY(CellEditor() != nullptr);
    QCOMPARE(Form1->Curve.CurveH[11], 25.0);
    QCOMPARE(Form1->Curve.CurveH[9], -25.0);
    QCOMPARE(Form4->Series1->XValues[1], 25.0);
    QVERIFY(AllPoints() != first);
    const QStringList good = AllPoints();
    const QImage before = Picture();
    const magcirc::MagnetizationCurve curve = Form1->Curve;

    TypeToFocus(QStringLiteral("x"));
    QCOMPARE(NoteHead(), QStringLiteral("Кривая, H, точка 1: «25x» — не число; график — по последним верным данным"));
    QCOMPARE(AllPoints(), good);
    QVERIFY(Form1->Curve == curve);
    QVERIFY(Picture() != before);
    // A circuit field typed meanwhile still names the cell, and builds nothing.
    TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
    QVERIFY(NoteHead().startsWith(QStringLiteral("Кривая, H, точка 1")));
    QCOMPARE(AllPoints(), good);
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    // Mended in the editor: the note goes and the chart follows the field.
    QTest::keyClick(CellEditor(), Qt::Key_Backspace);
    QVERIFY(!NoteHead().startsWith(QStringLiteral("Кривая")));
    QVERIFY(AllPoints() != good);
    // An editor closed with Escape goes back to the cell's own text.
    ClickCell(3, 0);
    TypeToFocus(QStringLiteral("7"));
    QCOMPARE(Form1->Curve.CurveH[12], 7.0);
    QTest::keyClick(CellEditor(), Qt::Key_Escape);
    QCOMPARE(Form1->Curve.CurveH[12], 40.0);
    QCOMPARE(Form1->Memo1->toPlainText().split(QLatin1Char('\n')), memo);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// The point count lays the grid out anew at once; a cell it brings into the
// curve that does not read, or a count out of range, is named in the chart's
// corner instead of a message box.
void TeachingTest::pointCountRebuildsWithoutAMessageBox()
{
    ProgramRun run;
    run.ShowMainWindow();
    Teaching->LiveAction->setChecked(true);
    CurveGrid& grid = *Form1->StringGrid1;
    grid.SetCell(12, 0, QStringLiteral("1600"));
    grid.SetCell(12, 1, QStringLiteral("x"));
    TypeInto(Form1->Edit7, QStringLiteral("9"));
    QCOMPARE(Form1->Curve.CurvePointCount, 9);
    QCOMPARE(grid.ColumnCount(), 11);
    QCOMPARE(Form4->Series1->Count(), 10);
    const QStringList nine = AllPoints();
    const QImage before = Picture();

    TypeInto(Form1->Edit7, QStringLiteral("11"));
    QCOMPARE(grid.ColumnCount(), 13);
    QCOMPARE(NoteHead(), QStringLiteral("Кривая, B, точка 11: «x» — не число; график — по последним верным данным"));
    // The store holds the curve of the count typed on the way, "1".
    QCOMPARE(Form1->Curve.CurvePointCount, 1);

    TypeInto(Form1->Edit7, QStringLiteral("25"));
    QCOMPARE(grid.ColumnCount(), 4);
    QCOMPARE(NoteHead(), QStringLiteral("Поле «Точек»: «25» — нужно от 0 до 20; график — по последним верным данным"));
    TypeInto(Form1->Edit7, QStringLiteral("-"));
    QCOMPARE(NoteHead(), QStringLiteral("Поле «Точек»: «-» — не целое число; график — по последним верным данным"));
    QCOMPARE(Form1->Curve.CurvePointCount, 2);

    TypeInto(Form1->Edit7, QStringLiteral("9"));
    QCOMPARE(AllPoints(), nine);
    QVERIFY(Picture() == before);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

void TeachingTest::arrowKeysStepTheDigitLeftOfTheCaret()
{
    ProgramRun run;
    run.ShowMainWindow();
    QLineEdit* edit = Form1->Edit_F1;
    const auto press = [&](const QString& commaText, int caret, Qt::Key key) {
        edit->setText(Local(commaText));
        edit->setFocus();
        edit->setCursorPosition(caret);
        QTest::keyClick(edit, key);
        return edit->text();
    };
    // Off: the keys do what they always did.
    QCOMPARE(press(QStringLiteral("139,5"), 2, Qt::Key_Up), Local(QStringLiteral("139,5")));
    Teaching->LiveAction->setChecked(true);
    QCOMPARE(press(QStringLiteral("139,5"), 2, Qt::Key_Up), Local(QStringLiteral("149,5")));
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(press(QStringLiteral("139,5"), 5, Qt::Key_Down), Local(QStringLiteral("139,4")));
    QCOMPARE(press(QStringLiteral("0,1"), 3, Qt::Key_Up), Local(QStringLiteral("0,2")));
    QCOMPARE(press(QStringLiteral("99"), 2, Qt::Key_Up), Local(QStringLiteral("100")));
    QCOMPARE(press(QStringLiteral("-12"), 3, Qt::Key_Up), Local(QStringLiteral("-13")));
    // Before the first digit nothing steps.
    QCOMPARE(press(QStringLiteral("139,5"), 0, Qt::Key_Up), Local(QStringLiteral("139,5")));
}

void TeachingTest::solutionWindowStatesTheOperatingPoint()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Teaching->SolutionAction->isEnabled());
    Teaching->SolutionAction->trigger();
    QVERIFY(Teaching->Window->isVisible());
    const QString text = Teaching->Window->Text->toPlainText();
    const magcirc::OperatingPoint& point = Form2->OperatingPoint()->Points.front();
    const auto n = [](double value) {
        return ToQString(magcirc::FormatSignificant(value, magcirc::kSolutionDigits, DecimalSeparator()));
    };
    QVERIFY(text.startsWith(QStringLiteral("Решение методом двух узлов")));
    QVERIFY2(text.contains(QStringLiteral(") = ") + n(point.Um) + QStringLiteral(" А.")), qPrintable(text));
    for (const magcirc::BranchState& state : point.Branch)
        QVERIFY2(text.contains(n(state.Flux)), qPrintable(text));
    QCOMPARE(Teaching->Window->windowTitle(), QStringLiteral("Решение"));
    // It follows the next build, pressed or live.
    TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QString pressed = Teaching->Window->Text->toPlainText();
    QVERIFY(pressed != text);
    Teaching->LiveAction->setChecked(true);
    TypeInto(Form1->Edit_F1, Local(QStringLiteral("160")));
    QVERIFY(Teaching->Window->Text->toPlainText() != pressed);
    QVERIFY2(Teaching->Window->Text->toPlainText().contains(n(Form2->OperatingPoint()->Points.front().Um)),
             qPrintable(Teaching->Window->Text->toPlainText()));
    // Escape closes it, as it closes the chart windows.
    Teaching->Window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Teaching->Window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Teaching->Window->isVisible());
}

void TeachingTest::variantsDialogWritesTheSameFilesForTheSameSeed()
{
    ProgramRun run;
    run.ShowMainWindow();
    QVERIFY(Form1->N1->actions().contains(Teaching->VariantsAction));
    Teaching->VariantsAction->trigger();
    VariantsDialog& dialog = *Teaching->Variants;
    QVERIFY(dialog.isVisible());
    QTemporaryDir out;
    const auto make = [&](const QString& folder) {
        dialog.Count->setValue(4);
        dialog.Seed->setText(QStringLiteral("7"));
        dialog.Folder->setText(out.filePath(folder));
        QTest::mouseClick(dialog.Make, Qt::LeftButton);
    };
    make(QStringLiteral("a"));
    make(QStringLiteral("b"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(dialog.Progress->value(), 4);
    const QStringList files = QDir(out.filePath(QStringLiteral("a"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"key.pdf", "tasks.pdf", "variants.csv", "variants.json"}));
    for (const QString& name : files) {
        QFile a(out.filePath(QStringLiteral("a/") + name));
        QFile b(out.filePath(QStringLiteral("b/") + name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
    // A bad seed is refused with a message and writes nothing.
    dialog.Seed->setText(QStringLiteral("семь"));
    dialog.Folder->setText(out.filePath(QStringLiteral("c")));
    QTest::mouseClick(dialog.Make, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY(!QDir(out.filePath(QStringLiteral("c"))).exists());
}

QTEST_MAIN(TeachingTest)
#include "teaching_test.moc"
