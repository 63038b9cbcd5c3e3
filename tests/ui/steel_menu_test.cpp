// SPDX-License-Identifier: GPL-3.0-or-later
// "Кривые намагничивания сталей": each ready-made curve arrives as a curve
// file with its values would, and the circuit builds on it.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "core/number_text.h"
#include "core/steel_curves.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

// Checks the steel-curves menu through the whole program: every curve shows as an enabled item,
// the grades carry the source as tooltip, and triggering a grade fills the memo, the grid and the
// curve series so that a build then succeeds. The two data-driven slots run once per grade through
// AddGradeRows. Each test body opens its own ProgramRun before it touches Form1, Form2 or Form4.
// The saved-file test writes into the shared temporary folder and compares the result byte for
// byte with the grade's file under MAGCIRC_CURVES_DIR.
class SteelMenuTest : public QObject {
    Q_OBJECT

private slots:
    void everyCurveIsInTheMenu();
    void gradeLoadsAndBuilds_data();
    void gradeLoadsAndBuilds();
    void savedGradeEqualsTheBuildsFile_data();
    void savedGradeEqualsTheBuildsFile();

private:
    // Holds the .kns files saved by every row of savedGradeEqualsTheBuildsFile, each named after
    // its row's key, and is removed when the test object goes.
    QTemporaryDir folder;
};

namespace {

// Matches on the visible text, the curve's display name; a curve without an item aborts the whole
// run through qFatal, so callers never get a null action.
QAction* MenuItem(const magcirc::SteelCurve& steel)
{
    const QString name = ToQString(std::string(steel.DisplayName));
    for (QAction* action : Form1->SteelCurvesMenu->actions()) {
        if (action->text() == name)
            return action;
    }
    qFatal("no menu item %s", qPrintable(name));
}

// Uses the program's own general format and decimal separator, so expected strings match the memo
// and grid text in any locale.
QString Number(double value)
{
    return ToQString(magcirc::FormatGeneral(value, DecimalSeparator()));
}

// Rows come from SteelGrades only, while everyCurveIsInTheMenu walks SteelCurves for the enabled
// check.
void AddGradeRows()
{
    QTest::addColumn<QString>("key");
    for (const magcirc::SteelCurve& steel : magcirc::SteelGrades())
        QTest::newRow(std::string(steel.Key).c_str()) << ToQString(std::string(steel.Key));
}

// Dereferences without a check; the key must name a known curve, which holds because every key
// comes from AddGradeRows.
magcirc::SteelCurve Grade(const QString& key)
{
    return *magcirc::FindSteelCurve(ToStd(key));
}

}  // namespace

void SteelMenuTest::everyCurveIsInTheMenu()
{
    ProgramRun run;
    QVERIFY(Form1->N1->actions().contains(Form1->SteelCurvesMenu->menuAction()));
    for (const magcirc::SteelCurve& steel : magcirc::SteelCurves())
        QVERIFY(MenuItem(steel)->isEnabled());
    // The grades say where their figures come from.
    const QString source = ToQString(std::string(magcirc::kSteelCurvesSource));
    for (const magcirc::SteelCurve& steel : magcirc::SteelGrades())
        QCOMPARE(MenuItem(steel)->toolTip(), source);
}

void SteelMenuTest::gradeLoadsAndBuilds_data()
{
    AddGradeRows();
}

void SteelMenuTest::gradeLoadsAndBuilds()
{
    QFETCH(QString, key);
    const magcirc::SteelCurve steel = Grade(key);
    ProgramRun run;
    run.ShowMainWindow();
    const QStringList memoBefore = Form1->Memo1->Lines();
    MenuItem(steel)->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    // The count, then the 27 entries from the far negative end through the origin.
    const QStringList memo = Form1->Memo1->Lines().mid(memoBefore.size());
    // A grade has 13 points, H[0..12] and B[0..12]; the memo mirrors them, so index 1 is the
    // negated last point, index 14 (1 + 13) is the origin and index 27 the last point itself.
    QCOMPARE(memo.size(), 1 + 27);
    QCOMPARE(memo[0], QStringLiteral("13"));
    QCOMPARE(memo[1], QStringLiteral("-") + Number(steel.H[12]) + QStringLiteral(" -") + Number(steel.B[12]));
    QCOMPARE(memo[14], QStringLiteral("0 0"));
    QCOMPARE(memo[27], Number(steel.H[12]) + QStringLiteral(" ") + Number(steel.B[12]));

    QCOMPARE(Form1->Edit7->text(), QStringLiteral("13"));
    // Column 1 holds the origin and point k sits in column 2 + k, so 13 points reach column 14 and
    // make 15 columns.
    QCOMPARE(Form1->StringGrid1->ColumnCount(), 15);
    QCOMPARE(Form1->StringGrid1->Cell(1, 0), QStringLiteral("0"));
    QCOMPARE(Form1->StringGrid1->Cell(1, 1), QStringLiteral("0"));
    for (int k = 0; k < 13; ++k) {
        QCOMPARE(Form1->StringGrid1->Cell(2 + k, 0), Number(steel.H[k]));
        QCOMPARE(Form1->StringGrid1->Cell(2 + k, 1), Number(steel.B[k]));
    }
    // The origin plus the 13 points.
    QCOMPARE(Form4->Series1->Count(), 14);

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QVERIFY(Form2->isVisible());
    // After the build the chart carries the full mirrored curve of 27 entries.
    QCOMPARE(Form2->Series1->Count(), 27);
    QVERIFY(Form2->OperatingPoint() && Form2->OperatingPoint()->HasOperatingPoint());
}

void SteelMenuTest::savedGradeEqualsTheBuildsFile_data()
{
    AddGradeRows();
}

void SteelMenuTest::savedGradeEqualsTheBuildsFile()
{
    QFETCH(QString, key);
    const magcirc::SteelCurve steel = Grade(key);
    ProgramRun run;
    MenuItem(steel)->trigger();
    const QString saved = folder.filePath(key + QStringLiteral(".kns"));
    // Supplies the path that the save command N12 is expected to write to.
    run.Dialogs.Paths.push_back(saved);
    Form1->N12->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    QFile ours(saved);
    // MAGCIRC_CURVES_DIR must expand to a string literal, since it is pasted into QStringLiteral.
    QFile built(QStringLiteral(MAGCIRC_CURVES_DIR "/") + ToQString(magcirc::SteelCurveFileName(steel)));
    QVERIFY(ours.open(QIODevice::ReadOnly));
    QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
    QCOMPARE(ours.readAll(), built.readAll());
}

QTEST_MAIN(SteelMenuTest)
#include "steel_menu_test.moc"
