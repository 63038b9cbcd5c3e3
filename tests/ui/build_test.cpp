// SPDX-License-Identifier: GPL-3.0-or-later
// "Построить графики " and the other commands of the main window: the build,
// the colour pickers, restoring the scales, and the windows it opens and
// closes.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "chart/TChart.h"
#include "core/number_text.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

// Each test builds its own ProgramRun, so the windows, charts and captured dialogs start fresh
// every time.
class BuildWindowTest : public QObject {
    Q_OBJECT

private slots:
    void buildWithDefaults();
    void badFieldStopsTheBuild_data();
    void badFieldStopsTheBuild();
    void clearedCheckBoxesLeaveTheirSeriesEmpty();
    void weightSpinnersStepTheirOwnFields();
    void pickersRecolourTheirSeries_data();
    void pickersRecolourTheirSeries();
    void restoringScalesBeforeAnyBuild();
    void restoringScalesAfterAZoom();
    void aboutShownOnceAndHiddenByOk();
    void fileMenuItemsWithoutHandlersDoNothing();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

namespace {
bool Near(double actual, double expected)
{
    // The tolerance is relative, with a floor of 1. For expected 27.54 the gap must stay under
    // 2.754e-8, and for expected 0 it must stay under 1e-9.
    return std::abs(actual - expected) < 1e-9 * std::max(1.0, std::abs(expected));
}

QStringList ChartSizes()
{
    QStringList sizes;
    // Point counts are listed in the order of kAllCharacteristicsSeries, which every expected list
    // below follows.
    for (const magcirc::CharacteristicsSeries series : magcirc::kAllCharacteristicsSeries)
        sizes << QString::number(Form2->Series(series)->Count());
    return sizes;
}

// ColorBox1..4 colour Series1..4 of the characteristics chart.
TLineSeries* PickedSeries(int number)
{
    // at throws for any number outside 1 to 4.
    return std::array{Form2->Series1, Form2->Series2, Form2->Series3, Form2->Series4}.at(number - 1);
}
}  // namespace

void BuildWindowTest::buildWithDefaults()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // With the defaults, the first three series get 21 points each and the fourth gets 60; the two
    // axis lines get two points each.
    QCOMPARE(ChartSizes(), (QStringList{"21", "21", "21", "60", "2", "2"}));

    // The abscissa spans the largest final voltage, branch 3's 276 + 16000 * 0.1 / (4 pi).
    const double umExtent = 276 + 1600 / (4 * M_PI);
    const TLineSeries& abscissa = *Form2->Series5;
    // The drawn abscissa runs 2 past the largest final voltage on each side.
    QVERIFY2(Near(abscissa.XValues[0], -(umExtent + 2)) && Near(abscissa.XValues[1], umExtent + 2),
             qPrintable(Points(abscissa)));
    QCOMPARE(abscissa.YValues[0], 0.0);
    // The ordinate spans the largest summed flux, 1.6 * (7.8 + 4.9 + 4.2).
    const TLineSeries& ordinate = *Form2->Series6;
    // 1.6 * 16.9 = 27.04, and the ordinate line reaches 0.5 beyond that, giving 27.54.
    QVERIFY2(Near(ordinate.YValues[0], -27.54) && Near(ordinate.YValues[1], 27.54), qPrintable(Points(ordinate)));
    QCOMPARE(ordinate.XValues[1], 0.0);
    const TLineSeries& sum = *Form2->Series4;
    QVERIFY2(Near(sum.XValues[0], -umExtent) && Near(sum.YValues[0], -27.04), qPrintable(Points(sum)));

    // Seven probe values of branch 3 follow the memo's first line, symmetric about 0.
    const QStringList lines = Form1->Memo1->Lines();
    // One placeholder line, then the seven probe values.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("Memo1"));
    const std::array<double, 3> probes{-5.40395, -4.29559, -2.25138};
    for (int i = 1; i <= 3; ++i) {
        // The memo writes values with the user's decimal separator, so they are read back with
        // that separator.
        const double value = magcirc::ParseFloat(ToStd(lines[i]), DecimalSeparator());
        QVERIFY2(std::abs(value - probes[i - 1]) < 5e-6, qPrintable(lines[i]));
    }
    QCOMPARE(lines[4], QStringLiteral("0"));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(lines[i], QStringLiteral("-") + lines[8 - i]);
    QVERIFY(Form2->isVisible());

    // A second build appends seven more lines and keeps the same points.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // 8 + 7 = 15, because the placeholder is not written again.
    QCOMPARE(Form1->Memo1->Lines().size(), 15);
    QCOMPARE(ChartSizes(), (QStringList{"21", "21", "21", "60", "2", "2"}));

    // Closing the chart window only hides it; the program and the points stay.
    Form2->close();
    QVERIFY(Form2->isHidden());
    QVERIFY(Form1->isVisible());
    QCOMPARE(ChartSizes(), (QStringList{"21", "21", "21", "60", "2", "2"}));
}

void BuildWindowTest::badFieldStopsTheBuild_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters in a length") << "Edit_L2"
                                         << "abc";
    QTest::newRow("empty weight") << "Edit3"
                                  << "";
    QTest::newRow("two separators") << "Edit_S1"
                                    << "1,2,3";
}

void BuildWindowTest::badFieldStopsTheBuild()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    ProgramRun run;
    // A first good build fills the charts and the memo. The later checks then show that the failed
    // build empties every series but leaves the memo as it was.
    Form1->Button1Click();
    Form2->hide();
    const QStringList memo = Form1->Memo1->Lines();

    // findChild looks the field up by object name. Local turns each comma into the user's
    // separator, so "1,2,3" still holds two separators.
    Form1->findChild<QLineEdit*>(field)->setText(Local(text));
    Form1->Button1Click();
    QCOMPARE(run.Dialogs.Texts(),
             QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(Local(text))});
    QCOMPARE(ChartSizes(), (QStringList{"0", "0", "0", "0", "0", "0"}));
    QVERIFY(Form2->isHidden());
    QCOMPARE(Form1->Memo1->Lines(), memo);
}

void BuildWindowTest::clearedCheckBoxesLeaveTheirSeriesEmpty()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1Click();
    for (QCheckBox* box : {Form1->CheckBox1, Form1->CheckBox3, Form1->CheckBox4})
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(!Form1->CheckBox1->isChecked());
    // Unticking changes nothing on the chart until the next build.
    QCOMPARE(ChartSizes(), (QStringList{"21", "21", "21", "60", "2", "2"}));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // Only the still-ticked second series is filled, and the axis lines keep their two points.
    QCOMPARE(ChartSizes(), (QStringList{"0", "21", "0", "0", "2", "2"}));
    // The ordinate is as long as with the sum drawn.
    QVERIFY2(Near(Form2->Series6->YValues[1], 27.54), qPrintable(Points(*Form2->Series6)));
}

void BuildWindowTest::weightSpinnersStepTheirOwnFields()
{
    ProgramRun run;
    const std::array<std::pair<UpDown*, QLineEdit*>, 3> spinners{
        {{Form1->UpDown2, Form1->Edit1}, {Form1->UpDown3, Form1->Edit2}, {Form1->UpDown4, Form1->Edit3}}};
    for (const auto& [spinner, edit] : spinners) {
        // Two clicks down from the field's starting value end at -1, and a further click does not
        // take -10 any lower.
        QTest::mouseClick(spinner->DownButton(), Qt::LeftButton);
        QTest::mouseClick(spinner->DownButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("-1"));
        edit->setText(QStringLiteral("-10"));
        QTest::mouseClick(spinner->DownButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("-10"));
        // A typed fraction lies between two positions: a step goes from it to
        // the next whole one, never from the spinner's last position.
        const struct {
            const char* typed;
            QToolButton* arrow;
            const char* stepped;
        } steps[] = {{"0,5", spinner->UpButton(), "1"},
                     {"2,5", spinner->DownButton(), "2"},
                     {"-0,5", spinner->DownButton(), "-1"},
                     {"9,75", spinner->UpButton(), "10"},
                     // Not a number: the spinner goes on from where it last was.
                     {"x", spinner->DownButton(), "9"},
                     {"-8,5", spinner->DownButton(), "-9"}};
        // Each row types a value, clicks one arrow and reads the result. For "x", the spinner goes
        // down from 10, its last position after the 9,75 row, to 9.
        for (const auto& step : steps) {
            edit->setText(Local(QString::fromUtf8(step.typed)));
            QTest::mouseClick(step.arrow, Qt::LeftButton);
            QCOMPARE(edit->text(), QString::fromUtf8(step.stepped));
        }
    }
    // The build reads the weights the spinners wrote: all -9 turn the sum over.
    Form1->Button1Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // The sum's first point is -27.04 with the untouched weights. With all three weights at -9 it
    // becomes 9 * 27.04 = 243.36.
    QVERIFY2(Near(Form2->Series4->YValues[0], 9 * 27.04), qPrintable(Points(*Form2->Series4)));
}

void BuildWindowTest::pickersRecolourTheirSeries_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("picked");  // one step down the list from the initial colour
    QTest::addColumn<QColor>("colour");
    // One step down lands each of the first three pickers on olive, while the fourth lands on
    // purple.
    QTest::newRow("ColorBox1") << 1 << "clOlive" << QColor(128, 128, 0);
    QTest::newRow("ColorBox2") << 2 << "clOlive" << QColor(128, 128, 0);
    QTest::newRow("ColorBox3") << 3 << "clOlive" << QColor(128, 128, 0);
    QTest::newRow("ColorBox4") << 4 << "clPurple" << QColor(128, 0, 128);
}

void BuildWindowTest::pickersRecolourTheirSeries()
{
    QFETCH(int, number);
    QFETCH(QString, picked);
    QFETCH(QColor, colour);
    ProgramRun run;
    // Not applied at start: Series2 and Series3 keep their own green.
    QCOMPARE(Form2->Series2->SeriesColor(), QColor(0, 128, 64));
    ColorPicker* picker = Form1->findChild<ColorPicker*>(QStringLiteral("ColorBox%1").arg(number));
    // The Down key moves the picker one entry and recolours its series at once, before any build.
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(picker->SelectedName(), picked);
    QCOMPARE(PickedSeries(number)->SeriesColor(), colour);
    // Points added later are drawn in it.
    Form1->Button1Click();
    const TLineSeries& series = *PickedSeries(number);
    // The last point added by the build carries the picked colour.
    QCOMPARE(series.ValueColor(series.Count() - 1), colour);
    // No other series takes on the colour, so each picker recolours only its own series.
    for (int other = 1; other <= 4; ++other)
        if (other != number)
            QVERIFY(PickedSeries(other)->SeriesColor() != colour);
}

void BuildWindowTest::restoringScalesBeforeAnyBuild()
{
    ProgramRun run;
    // Restoring the scales needs no build and no shown window, and it raises no error.
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    for (TChart* chart : {Form2->Chart1, Form4->Chart1}) {
        QVERIFY(chart->ZoomState().Restored());
        QVERIFY(chart->BottomAxis->Automatic);
        QVERIFY(chart->LeftAxis->Automatic);
    }
    // The curve chart holds its 11 points even though nothing was built.
    QCOMPARE(Form4->Series1->Count(), 11);
}

void BuildWindowTest::restoringScalesAfterAZoom()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1Click();
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    // Button3 shows both chart windows, and the drags below need them on screen.
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(QTest::qWaitForWindowExposed(Form4));
    // A drag right and down over each chart zooms it.
    for (TChart* chart : {Form2->Chart1, Form4->Chart1}) {
        // The drag covers 120 by 120 pixels about the chart's centre, going from top left to
        // bottom right.
        const QPoint from = chart->rect().center() - QPoint(60, 60);
        const QPoint to = chart->rect().center() + QPoint(60, 60);
        QTest::mousePress(chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(chart, to);
        QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
        // After the drag the zoom state is no longer restored and automatic scaling is off.
        QVERIFY(!chart->ZoomState().Restored());
        QVERIFY(!chart->BottomAxis->Automatic);
    }
    Form2->hide();  // restoring works on hidden windows too
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    for (TChart* chart : {Form2->Chart1, Form4->Chart1}) {
        QVERIFY(chart->ZoomState().Restored());
        QVERIFY(chart->BottomAxis->Automatic);
        QVERIFY(chart->LeftAxis->Automatic);
    }
}

void BuildWindowTest::aboutShownOnceAndHiddenByOk()
{
    ProgramRun run;
    run.ShowMainWindow();
    // Triggering N3 twice still leaves exactly one visible about window, counted over all
    // top-level widgets.
    Form1->N3->trigger();
    Form1->N3->trigger();
    QVERIFY(Form_About->isVisible());
    int aboutWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<TForm_About*>(window) && window->isVisible())
            ++aboutWindows;
    QCOMPARE(aboutWindows, 1);
    // The about window is modeless, and no modal widget is active while it is open.
    QVERIFY(!Form_About->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Its button hides the window, and a later N3 shows it again.
    QTest::mouseClick(Form_About->Button1, Qt::LeftButton);
    QVERIFY(Form_About->isHidden());
    QVERIFY(Form1->isVisible());
    Form1->N3->trigger();
    QVERIFY(Form_About->isVisible());
}

void BuildWindowTest::fileMenuItemsWithoutHandlersDoNothing()
{
    ProgramRun run;
    run.ShowMainWindow();
    const magcirc::MagnetizationCurve curve = Form1->Curve;
    // None of the three items shows a dialog, reports an error or takes a queued file answer, and
    // the curve's H values stay unchanged.
    for (QAction* item : {Form1->N4, Form1->N5, Form1->N6})
        item->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QVERIFY(run.Dialogs.Paths.empty());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->Curve.CurveH == curve.CurveH);
    QVERIFY(Form2->isHidden() && Form4->isHidden() && Form_About->isHidden());
}

void BuildWindowTest::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Выход") << true;
    QTest::newRow("close box") << false;
}

void BuildWindowTest::closingTheMainWindowEndsTheProgram()
{
    QFETCH(bool, byMenu);
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1Click();
    // The chart windows and the about window are also open, yet closing the main window alone must
    // end the event loop.
    Form1->Button3Click();
    Form1->N3Click();
    // Posted with zero delay, so the close runs inside the event loop that exec starts below.
    QTimer::singleShot(0, [byMenu] {
        if (byMenu)
            Form1->N8->trigger();
        else
            Form1->close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // After ten seconds, exit(99) ends a hung loop, so the QCOMPARE fails instead of blocking the
    // test.
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // exec returns 0 only when the program ends the loop itself.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(Form1->isHidden());
}

QTEST_MAIN(BuildWindowTest)
#include "build_test.moc"
