// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic follows the circuit fields and the direction boxes.
#include <QApplication>
#include <QTest>

#include "chart/TLineSeries.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

// Each slot builds its own ProgramRun, drives Form1's fields or direction boxes, then checks which
// named layers of Form1->Schematic are visible and which error texts run.Dialogs collected.
class SchematicTest : public QObject {
    Q_OBJECT

private slots:
    void typingMinusFiveIntoF1KeyByKey();
    void fieldRules_data();
    void fieldRules();
    void badTextKeepsTheBranchPictures();
    void choosingUpAndDownAgain();
    void typedDirectionShowsUpButBuildsDown();
};

namespace {
// Looks the layer up by name on every call, so it reports the schematic as it stands after the
// last change.
bool Shown(const QString& name)
{
    return Form1->Schematic->FindLayer(name)->Visible();
}
}  // namespace

// The '-' replaces the selected text, so the field holds "-" alone, which is rejected. The '5'
// then completes "-5".
void SchematicTest::typingMinusFiveIntoF1KeyByKey()
{
    ProgramRun run;
    const QStringList before = ShownPictures();
    Form1->Edit_F1->selectAll();
    QTest::keyClick(Form1->Edit_F1, '-');
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'-' is not a valid floating point value."});
    // The error's caption is the title built from the program's own path.
    QCOMPARE(run.Dialogs.Errors.front().Caption, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(ShownPictures(), before);

    QTest::keyClick(Form1->Edit_F1, '5');
    // Still one: the completed "-5" is accepted and adds no error.
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY(Shown("Image3"));    // coil 1
    QVERIFY(!Shown("Image18"));  // current right
    QVERIFY(Shown("Image19"));   // current left
    QVERIFY(!Shown("Image20"));  // MMF up
    QVERIFY(Shown("Image21"));   // MMF down
}

// Each row names a line edit by object name, the text to put in it (written with a comma, passed
// through Local in fieldRules) and the layers expected shown and hidden. For example, "0,0" in
// Edit_F2 hides coil 2 and all four of its arrows; "1E-300", though tiny, counts as positive; "
// 0,5 " with spaces around it must be accepted without a dialog.
void SchematicTest::fieldRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    const QStringList coil2{"Image11", "Image22", "Image23", "Image24", "Image25"};
    QTest::newRow("zero MMF hides coil 2 and its arrows") << "Edit_F2"
                                                          << "0,0" << QStringList() << coil2;
    QTest::newRow("negative MMF in branch 3")
        << "Edit_F3"
        << "-2,5" << QStringList{"Image10", "Image27", "Image29"} << QStringList{"Image26", "Image28"};
    QTest::newRow("positive MMF in branch 3")
        << "Edit_F3"
        << "1E-300" << QStringList{"Image10", "Image26", "Image28"} << QStringList{"Image27", "Image29"};
    QTest::newRow("negative gap shows the gap") << "Edit5"
                                                << "-1" << QStringList{"Image7"} << QStringList{"Image6"};
    QTest::newRow("zero gap shows the plain leg") << "Edit6"
                                                  << "0" << QStringList{"Image8"} << QStringList{"Image9"};
    QTest::newRow("gap in branch 1") << "Edit4"
                                     << " 0,5 " << QStringList{"Image5"} << QStringList{"Image4"};
}

void SchematicTest::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    ProgramRun run;
    // setText alone, with no key event, is enough to update the schematic here.
    Form1->findChild<QLineEdit*>(field)->setText(Local(text));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    for (const QString& name : shown)
        QVERIFY2(Shown(name), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(!Shown(name), qPrintable(name));
}

// Edit6 is set to "0" first, so the pictures start from a known state. Then an empty text, letters
// and the wrong separator must each give exactly one error quoting the text, and leave every
// picture as it was.
void SchematicTest::badTextKeepsTheBranchPictures()
{
    ProgramRun run;
    Form1->Edit6->setText(QStringLiteral("0"));
    const QStringList before = ShownPictures();
    // A point is not the separator under a comma locale and a comma is not
    // one under a point locale: either way the other one fails.
    const QString foreign = DecimalSeparator() == ',' ? QStringLiteral("0.5") : QStringLiteral("0,5");
    for (const QString& text : {QString(), QStringLiteral("abc"), foreign}) {
        // Cleared on each pass so that the comparison below sees only this text's error.
        run.Dialogs.Errors.clear();
        Form1->Edit6->setText(text);
        QCOMPARE(run.Dialogs.Texts(),
                 QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(text)});
        QCOMPARE(ShownPictures(), before);
    }
}

// From item 0, Key_Down moves to item 1 ("Вверх") and swaps Image16 for Image17. Key_Up returns to
// item 0 and swaps them back, with no dialog either way.
void SchematicTest::choosingUpAndDownAgain()
{
    ProgramRun run;
    QTest::keyClick(Form1->ComboBox3, Qt::Key_Down);
    QCOMPARE(Form1->ComboBox3->currentText(), QStringLiteral("Вверх"));
    QCOMPARE(Form1->ComboBox3->ItemIndex(), 1);
    QVERIFY(!Shown("Image16"));
    QVERIFY(Shown("Image17"));
    QTest::keyClick(Form1->ComboBox3, Qt::Key_Up);
    QCOMPARE(Form1->ComboBox3->ItemIndex(), 0);
    QVERIFY(Shown("Image16"));
    QVERIFY(!Shown("Image17"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// Typing "left" over the chosen item matches no item, so ItemIndex is -1. The schematic then shows
// Image13, yet the calculation treats branch 1 as down, with FluxSign[0] equal to 1.0.
void SchematicTest::typedDirectionShowsUpButBuildsDown()
{
    ProgramRun run;
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);  // "Вверх" chosen first
    Form1->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(Form1->ComboBox1->lineEdit(), QStringLiteral("left"));
    QCOMPARE(Form1->ComboBox1->ItemIndex(), -1);
    QVERIFY(!Shown("Image12"));
    QVERIFY(Shown("Image13"));

    // Called directly, so the calculation runs without a click.
    Form1->Button1Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->Characteristics.FluxSign[0], 1.0);
    // Down: the flux of branch 1 rises with its magnetic voltage.
    const TLineSeries& branch1 = *Form2->Series1;
    // Points(branch1) puts the series into the failure message.
    QVERIFY2(branch1.YValues[branch1.Count() - 1] > 0, qPrintable(Points(branch1)));
}

QTEST_MAIN(SchematicTest)
#include "schematic_test.moc"
