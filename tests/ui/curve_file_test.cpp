// SPDX-License-Identifier: GPL-3.0-or-later
// The curve file commands of the main window's menu: what a save writes, what
// a load changes on screen and in which order, and that a cancelled or
// refused command leaves the program as it was.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "chart/TLineSeries.h"
#include "io/kns_record.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"

// Each slot starts its own ProgramRun and answers file dialogs through Dialogs.Paths: a queued
// path is what the next dialog returns, and an empty queue makes the dialog a cancel. The files go
// into one folder held by the test object, so each slot uses its own names.
class CurveFileTest : public QObject {
    Q_OBJECT

private slots:
    void saveOfTheDefaultCurve();
    void loadWithTheCountShownKeepsTheFileValues();
    void loadWithAnotherCountRebuilds();
    void cancelledCommandsChangeNothingOnScreen();
    void refusedFileChangesNothing();
    void shorterCurveLeavesTheHiddenColumnsAsTheyWere();
    void savingOverAnExistingCurveFileReplacesIt();
    void fileNamedAtStartLoadsAsTheMenusLoad();

private:
    // This folder is shared by every slot and removed with the test object. No slot writes
    // missing.kns, so that file stays absent for the refused-load checks.
    QTemporaryDir folder;
    QString Path(const QString& name) const { return folder.filePath(name); }
};

namespace {
// Holds what a load or save could change on screen: the memo lines, the point count text, the grid
// text, the visible column count and the curve chart's points as text. The defaulted == compares
// all five.
struct ScreenState {
    QStringList memo;
    QString count;
    QStringList cells;
    int columns;
    QString points;

    static ScreenState Now()
    {
        ScreenState state{Form1->Memo1->Lines(),
                          Form1->Edit7->text(),
                          {},
                          Form1->StringGrid1->ColumnCount(),
                          Points(*Form4->Series1)};
        // Reads columns 0 to 40 in rows 0 and 1, hidden ones included, so text left in hidden
        // columns also takes part in the comparison.
        for (int column = 0; column <= 40; ++column)
            state.cells << Form1->StringGrid1->Cell(column, 0) << Form1->StringGrid1->Cell(column, 1);
        return state;
    }
    bool operator==(const ScreenState&) const = default;
};
}  // namespace

// The queued path has no extension, and the file is read back as curve.kns. Its bytes must equal
// the encoding of a record with count 10 and the 21 default H and B values.
void CurveFileTest::saveOfTheDefaultCurve()
{
    ProgramRun run;
    run.Dialogs.Paths.push_back(Path(QStringLiteral("curve")));
    Form1->N12->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QFile file(Path(QStringLiteral("curve.kns")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The size is checked first, so a file of the wrong length fails here instead of in a long
    // byte comparison.
    QCOMPARE(bytes.size(), 664);
    magcirc::KnsRecord expected;
    expected.Count = 10;
    for (int i = 0; i <= 20; ++i) {
        expected.H[i] = magcirc::DefaultCurveH[i];
        expected.B[i] = magcirc::DefaultCurveB[i];
    }
    const magcirc::KnsBytes encoded = magcirc::EncodeKnsRecord(expected);
    QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(encoded.data()), int(encoded.size())));
}

// The program starts at count 10, so a file saved with 10 points loads without a rebuild from the
// grid. Emptying the store after the "precise" save makes every later match come from the file.
void CurveFileTest::loadWithTheCountShownKeepsTheFileValues()
{
    ProgramRun run;
    run.Dialogs.Paths.push_back(Path(QStringLiteral("same")));
    Form1->N12Click();
    // A value the grid would print with fewer digits than it holds: only a
    // load without a rebuild keeps it.
    Form1->Curve.CurveH[11] = 20.000000000000004;
    run.Dialogs.Paths.push_back(Path(QStringLiteral("precise")));
    Form1->N12Click();
    Form1->Curve = {};

    run.Dialogs.Paths.push_back(Path(QStringLiteral("precise.kns")));
    Form1->N11->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Curve.CurvePointCount, 10);
    QCOMPARE(Form1->Curve.CurveH[11], 20.000000000000004);
    const QStringList memo = Form1->Memo1->Lines();
    // The memo holds one line ahead of the count line, then the 21 point lines of indices 0 to 20:
    // 1 + 22 in all. memo[2] is point 0 and memo[22] is point 20.
    QCOMPARE(memo.size(), 1 + 22);
    QCOMPARE(memo[1], QStringLiteral("10"));
    QCOMPARE(memo[2], Local(QStringLiteral("-1200 -1,6")));
    QCOMPARE(memo[22], Local(QStringLiteral("1200 1,6")));
    // The grid shows 20, while the store and chart point 1 keep the full value, so the chart is
    // drawn from the store. Count 10 gives 11 chart points.
    QCOMPARE(Form1->StringGrid1->Cell(2, 0), QStringLiteral("20"));
    QCOMPARE(Form4->Series1->Count(), 11);
    QCOMPARE(Form4->Series1->XValues[1], 20.000000000000004);
}

// The file holds 20 points while 10 is shown, so the load sets the count to 20 and rebuilds. The
// load writes column 21 itself, so the 5000 typed there becomes 0. Count 20 gives 22 columns, last
// index 40, 21 chart points and 1 + 42 memo lines.
void CurveFileTest::loadWithAnotherCountRebuilds()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("20"));
    run.Dialogs.Paths.push_back(Path(QStringLiteral("twenty")));
    Form1->N12Click();
    Form1->Edit7->setText(QStringLiteral("10"));
    Form1->StringGrid1->SetCell(21, 0, QStringLiteral("5000"));  // overwritten by the load

    run.Dialogs.Paths.push_back(Path(QStringLiteral("twenty.kns")));
    Form1->N11Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Memo1->Lines().size(), 1 + 42);
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("20"));
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 22);
    QCOMPARE(Form1->StringGrid1->Cell(21, 0), QStringLiteral("0"));
    QCOMPARE(Form1->Curve.CurveLastIndex, 40);
    QCOMPARE(Form4->Series1->Count(), 21);
}

// Count 3 sets this test apart from the default of 10, so the record check shows the save filled
// its buffer before the dialog was cancelled.
void CurveFileTest::cancelledCommandsChangeNothingOnScreen()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("3"));
    const ScreenState before = ScreenState::Now();
    Form1->N12Click();  // no path queued: the user cancels
    // The buffer was filled before the dialog all the same.
    QCOMPARE(Form1->CurveFileRecord.Count, 3);
    Form1->N11Click();
    // The cancelled load leaves the screen and the store as they were and shows no message.
    QVERIFY(ScreenState::Now() == before);
    QCOMPARE(Form1->Curve.CurvePointCount, 3);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// short.kns holds 100 bytes, fewer than the 664 a save writes, and missing.kns does not exist.
// Each load must raise exactly one error naming the file and leave the screen and count 10 alone.
// Errors is cleared on each pass.
void CurveFileTest::refusedFileChangesNothing()
{
    ProgramRun run;
    QFile shortFile(Path(QStringLiteral("short.kns")));
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, '\0'));
    shortFile.close();
    const ScreenState before = ScreenState::Now();
    for (const QString& name : {QStringLiteral("short.kns"), QStringLiteral("missing.kns")}) {
        run.Dialogs.Errors.clear();
        run.Dialogs.Paths.push_back(Path(name));
        Form1->N11Click();
        QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
        QVERIFY2(run.Dialogs.Errors.front().Text.contains(name), qPrintable(run.Dialogs.Errors.front().Text));
        QVERIFY(ScreenState::Now() == before);
        QCOMPARE(Form1->Curve.CurvePointCount, 10);
    }
}

// `magcirc FILE.kns` (a file manager's double click): the file loads with
// the menu's checks, and a refused one says why and changes nothing.
void CurveFileTest::fileNamedAtStartLoadsAsTheMenusLoad()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("4"));
    run.Dialogs.Paths.push_back(Path(QStringLiteral("four")));
    Form1->N12Click();
    Form1->Edit7->setText(QStringLiteral("10"));
    // OpenCurveFile takes the path directly, with no dialog. The file's count of 4 differs from
    // the shown 10, so the count is set to 4, as with a menu load.
    Form1->OpenCurveFile(Path(QStringLiteral("four.kns")));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("4"));
    QCOMPARE(Form1->Curve.CurvePointCount, 4);

    const ScreenState before = ScreenState::Now();
    // Errors is still empty at this point, so exactly one entry shows that this open alone failed.
    Form1->OpenCurveFile(Path(QStringLiteral("missing.kns")));
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY2(run.Dialogs.Errors.front().Text.contains(QStringLiteral("missing.kns")),
             qPrintable(run.Dialogs.Errors.front().Text));
    QVERIFY(ScreenState::Now() == before);
}

// At count n, grid column c (c of 2 or more) fills index n + c - 1 and, negated, its mirror n - (c
// - 1). With n = 15, column 7 maps to CurveH[21], and column 16 maps to CurveB[30] and CurveB[0].
void CurveFileTest::shorterCurveLeavesTheHiddenColumnsAsTheyWere()
{
    ProgramRun run;
    Form1->Edit7->setText(QStringLiteral("5"));
    run.Dialogs.Paths.push_back(Path(QStringLiteral("five")));
    Form1->N12Click();
    Form1->Edit7->setText(QStringLiteral("15"));
    Form1->StringGrid1->SetCell(7, 0, QStringLiteral("999"));
    Form1->StringGrid1->SetCell(16, 1, Local(QStringLiteral("1,75")));
    // Takes the text of columns 7 to 16 before the load, while they are still shown at count 15.
    QStringList hiddenAfterLoad;
    for (int column = 7; column <= 16; ++column)
        hiddenAfterLoad << Form1->StringGrid1->Cell(column, 0) << Form1->StringGrid1->Cell(column, 1);

    run.Dialogs.Paths.push_back(Path(QStringLiteral("five.kns")));
    Form1->N11Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("5"));
    // Count 5 gives 7 columns and 6 chart points. The load writes only the shown columns, so
    // columns 7 to 16 keep their earlier text.
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 7);
    QCOMPARE(Form4->Series1->Count(), 6);
    QStringList hidden;
    for (int column = 7; column <= 16; ++column)
        hidden << Form1->StringGrid1->Cell(column, 0) << Form1->StringGrid1->Cell(column, 1);
    QCOMPARE(hidden, hiddenAfterLoad);

    // Raising the count again shows the old text, and the rebuild reads it.
    Form1->Edit7->setText(QStringLiteral("15"));
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 17);
    QCOMPARE(Form1->Curve.CurveH[15 + 6], 999.0);
    QCOMPARE(Form1->Curve.CurveB[15 + 15], 1.75);
    QCOMPARE(Form1->Curve.CurveB[15 - 15], -1.75);
}

// The queued path already ends in .kns, so no second extension is added. The 14-byte file is
// replaced by a full 664-byte record.
void CurveFileTest::savingOverAnExistingCurveFileReplacesIt()
{
    ProgramRun run;
    QFile old(Path(QStringLiteral("steel.kns")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older curve");
    old.close();

    run.Dialogs.Paths.push_back(Path(QStringLiteral("steel.kns")));
    Form1->N12Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(QFileInfo(Path(QStringLiteral("steel.kns"))).size(), 664);
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("steel.kns.kns"))));
}

QTEST_MAIN(CurveFileTest)
#include "curve_file_test.moc"
