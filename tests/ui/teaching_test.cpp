// SPDX-License-Identifier: GPL-3.0-or-later
// «Перестраивать при вводе» and «Решение...»: the live mode is off until
// turned on and then remembered; its chart is the pressed build's chart,
// pixel for pixel; a bad entry keeps the last good chart and names the field
// without a message box; the arrow keys step a digit; the solution window
// states the operating point's own numbers.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "chart/TChart.h"
#include "core/number_text.h"
#include "core/worked_solution.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/SolutionWindow.h"
#include "ui/TeachingCommands.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/VariantsDialog.h"

// Drives the teaching commands through the whole program: the live-rebuild toggle and how it is
// remembered across runs, the match between a live chart and a pressed build, the field note for a
// bad entry, digit stepping with the arrow keys, the solution window and the variants dialog's
// repeatable output. initTestCase points XDG_CONFIG_HOME at the Config directory, and init clears
// the magcirc settings before every test, so the remembered toggle starts off each time. Picture
// and AllPoints capture Form2's chart as pixels and as point text, which the tests compare before
// and after a change.
class TeachingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void liveModeIsOffByDefaultAndThenRemembered();
    void liveChartIsThePressedBuildsChart();
    void badEntryKeepsTheLastGoodChartAndNamesTheField();
    void arrowKeysStepTheDigitLeftOfTheCaret();
    void solutionWindowStatesTheOperatingPoint();
    void variantsDialogWritesTheSameFilesForTheSameSeed();

private:
    // Its path serves as the configuration home for the whole test case, so the settings that runs
    // write land here and are removed with it.
    QTemporaryDir Config;
};

namespace {

// Converting to one pixel format makes the later == and != comparisons depend on the pixels alone,
// not on the format the grab happened to return.
QImage Picture()
{
    return Form2->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Joins the points of every series in series order; equal lists mean the same data on all series,
// not only on series 0.
QStringList AllPoints()
{
    QStringList points;
    for (int i = 0; i < Form2->Chart1->SeriesCount(); ++i)
        points << Points(*Form2->Chart1->Series(i));
    return points;
}

}  // namespace

// Runs once before any ProgramRun exists, so every settings object created later resolves under
// Config.
void TeachingTest::initTestCase()
{
    // The choice is kept in the user's settings; the tests keep theirs apart.
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
}

void TeachingTest::init()
{
    // Without this a test that leaves live mode on would start the next one with it on.
    QSettings(QStringLiteral("magcirc"), QStringLiteral("magcirc")).clear();
}

// The three runs share the settings: the first turns the mode on, the second finds it on and turns
// it off, and the third finds it off.
void TeachingTest::liveModeIsOffByDefaultAndThenRemembered()
{
    {
        ProgramRun run;
        run.ShowMainWindow();
        QVERIFY(!Teaching->LiveAction->isChecked());
        QVERIFY(Form1->N1->actions().contains(Teaching->LiveAction));
        QVERIFY(Form2->actions().contains(Teaching->LiveAction));
        QVERIFY(Form2->actions().contains(Teaching->SolutionAction));
        // Off: an edit changes no chart, as before.
        TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
        QCOMPARE(Form2->Chart1->Series(0)->Count(), 0);
        QVERIFY(!Teaching->SolutionAction->isEnabled());
        Teaching->LiveAction->setChecked(true);
        // Turning the mode on rebuilds at once from the current entries, which is what fills
        // series 0 and enables the solution command.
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
    // QComboBox emits activated only on user interaction, so setCurrentIndex alone would not reach
    // the handler.
    emit Form1->ComboBox2->activated(1);
    // No memo lines while typing.
    QCOMPARE(Form1->Memo1->toPlainText().split(QLatin1Char('\n')), memo);
    const QImage live = Picture();
    const QStringList livePoints = AllPoints();
    const auto liveSolution = Form2->OperatingPoint();
    QVERIFY(liveSolution.has_value());

    Teaching->LiveAction->setChecked(false);
    // Cleared so that the pressed build has to refill the chart; points left from the live build
    // would otherwise pass the comparison.
    Form2->Chart1->Series(0)->ClearPoints();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(AllPoints(), livePoints);
    // The first operating point's Um must agree exactly, not just the drawn points.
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
    // An appended X makes the entry invalid: no dialog, unchanged points, but a note naming the
    // field, which alone makes the picture differ.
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

void TeachingTest::arrowKeysStepTheDigitLeftOfTheCaret()
{
    ProgramRun run;
    run.ShowMainWindow();
    QLineEdit* edit = Form1->Edit_F1;
    // The caret counts characters before it; the key steps the digit just left of the caret by its
    // place value and keeps the caret where it was.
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
    // Caret 2 stands after "13", so the tens digit steps: 139,5 becomes 149,5.
    QCOMPARE(press(QStringLiteral("139,5"), 2, Qt::Key_Up), Local(QStringLiteral("149,5")));
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(press(QStringLiteral("139,5"), 5, Qt::Key_Down), Local(QStringLiteral("139,4")));
    QCOMPARE(press(QStringLiteral("0,1"), 3, Qt::Key_Up), Local(QStringLiteral("0,2")));
    // The step carries: 99 with the units digit stepped up gives 100.
    QCOMPARE(press(QStringLiteral("99"), 2, Qt::Key_Up), Local(QStringLiteral("100")));
    // The digit steps, not the signed value: -12 becomes -13.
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
    // Formats as the solution window is checked to do, with kSolutionDigits significant digits and
    // the locale's separator.
    const auto n = [](double value) {
        return ToQString(magcirc::FormatSignificant(value, magcirc::kSolutionDigits, DecimalSeparator()));
    };
    QVERIFY(text.startsWith(QStringLiteral("Решение методом двух узлов")));
    QVERIFY2(text.contains(QStringLiteral(") = ") + n(point.Um) + QStringLiteral(" А.")), qPrintable(text));
    for (const magcirc::BranchState& state : point.Branch)
        QVERIFY2(text.contains(n(state.Flux)), qPrintable(text));
    // It follows the next build.
    TypeInto(Form1->Edit_F1, Local(QStringLiteral("150")));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Teaching->Window->Text->toPlainText() != text);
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
    // Both runs use count 4 and seed 7 and differ only in the output folder.
    const auto make = [&](const QString& folder) {
        dialog.Count->setValue(4);
        dialog.Seed->setText(QStringLiteral("7"));
        dialog.Folder->setText(out.filePath(folder));
        QTest::mouseClick(dialog.Make, Qt::LeftButton);
    };
    make(QStringLiteral("a"));
    make(QStringLiteral("b"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // The progress ends at the requested count of 4.
    QCOMPARE(dialog.Progress->value(), 4);
    // Sorted by name, so exactly these four files and no others are accepted.
    const QStringList files = QDir(out.filePath(QStringLiteral("a"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"key.pdf", "tasks.pdf", "variants.csv", "variants.json"}));
    for (const QString& name : files) {
        QFile a(out.filePath(QStringLiteral("a/") + name));
        QFile b(out.filePath(QStringLiteral("b/") + name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Byte equality, PDFs included, is what makes the same seed yield the same output.
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
    // A bad seed is refused with a message and writes nothing.
    dialog.Seed->setText(QStringLiteral("семь"));
    dialog.Folder->setText(out.filePath(QStringLiteral("c")));
    QTest::mouseClick(dialog.Make, Qt::LeftButton);
    // A seed that is not a number gives exactly one error, and folder c is never created.
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY(!QDir(out.filePath(QStringLiteral("c"))).exists());
}

QTEST_MAIN(TeachingTest)
#include "teaching_test.moc"
