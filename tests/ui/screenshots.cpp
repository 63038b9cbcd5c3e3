// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the four windows after a build with the default entries, for
// looking at the layouts and for the README. They go into the build tree, and
// also into the folder named by MAGCIRC_SCREENSHOT_DIR when it is set (the
// "screenshots" build target points it at docs/screenshots).
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include "chart/TChart.h"
#include "core/operating_point.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/SolutionWindow.h"
#include "ui/TeachingCommands.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/VariantsDialog.h"

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fourWindowsAfterADefaultBuild();
    void operatingPointOnSteel1211();
    void operatingPointZoomedInAndOut();
    void contextMenuOfTheCharacteristicsChart();
    void solutionAndVariantsWindows();
    void liveChartWithACellThatDoesNotRead();

private:
    static QStringList Folders();
    QTemporaryDir Config;
};

// The pictures show the program as it first starts, whatever the user's own
// remembered choices.
void ScreenshotTest::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
}

namespace {
// The characteristics window on screen after a build of the default entries
// that raised no message.
bool ShowDefaultBuild(ProgramRun& run)
{
    run.ShowMainWindow();
    Form1->Button1Click();
    return run.Dialogs.Texts().isEmpty() && QTest::qWaitForWindowExposed(Form2);
}
}  // namespace

QStringList ScreenshotTest::Folders()
{
    QStringList folders{QStringLiteral(MAGCIRC_SCREENSHOT_BUILD_DIR) + QLatin1Char('/') +
                        qEnvironmentVariable("MAGCIRC_TEST_DECIMAL", QStringLiteral("local"))};
    if (qEnvironmentVariableIsSet("MAGCIRC_SCREENSHOT_DIR"))
        folders << qEnvironmentVariable("MAGCIRC_SCREENSHOT_DIR");
    return folders;
}

void ScreenshotTest::fourWindowsAfterADefaultBuild()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1Click();
    Form1->Button3Click();
    Form1->N3Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const std::vector<std::pair<QWidget*, QString>> windows{
        {Form1, "main-window"}, {Form2, "characteristics-chart"}, {Form4, "curve-chart"}, {Form_About, "about"}};
    for (const auto& [window, name] : windows)
        QVERIFY(QTest::qWaitForWindowExposed(window));

    for (const QString& folder : Folders()) {
        QVERIFY(QDir().mkpath(folder));
        for (const auto& [window, name] : windows) {
            const QPixmap picture = window->grab();
            QCOMPARE(picture.size(), window->size());
            const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
            QVERIFY2(picture.save(path), qPrintable(path));
        }
    }
}

// The answer as a student gets it: a steel from the menu, then the build.
void ScreenshotTest::operatingPointOnSteel1211()
{
    ProgramRun run;
    run.ShowMainWindow();
    const QString steel = QStringLiteral("Сталь 1211");
    for (QAction* item : Form1->SteelCurvesMenu->actions()) {
        if (item->text() == steel)
            item->trigger();
    }
    QCOMPARE(Form1->Edit7->text(), QStringLiteral("13"));
    Form1->Button1Click();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    for (const QString& folder : Folders()) {
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/operating-point.png");
        QVERIFY2(Form2->grab().save(path), qPrintable(path));
    }
}

// The rings and their labels followed into a zoom around the operating
// point, and out to where the rings crowd together; for review only, not
// for the README.
void ScreenshotTest::operatingPointZoomedInAndOut()
{
    ProgramRun run;
    QVERIFY(ShowDefaultBuild(run));
    TChart& chart = *Form2->Chart1;
    const magcirc::OperatingPoint& point = Form2->OperatingPoint()->Points.front();
    const TChartLayout layout = chart.Layout();
    const QPoint at(qRound(layout.Bottom().Map.ToPixel(point.Um)), qRound(layout.Left().Map.ToPixel(0)));
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, at - QPoint(60, 90));
    QTest::mouseMove(&chart, at + QPoint(20, 20));
    QTest::mouseMove(&chart, at + QPoint(60, 110));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, at + QPoint(60, 110));
    const QPixmap zoomedIn = Form2->grab();
    chart.ResetZoom();
    chart.setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&chart, Qt::Key_Minus);
    const QPixmap zoomedOut = Form2->grab();
    const QString folder = Folders().front();
    QVERIFY(QDir().mkpath(folder));
    for (const auto& [picture, name] :
         {std::pair{zoomedIn, "operating-point-zoomed-in"}, std::pair{zoomedOut, "operating-point-zoomed-out"}}) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(picture.save(path), qPrintable(path));
    }
}

namespace {
// Keeps a picture of the menu the right click opens instead of showing it.
class MenuPicture final : public CapturedDialogs {
public:
    QPixmap Picture;
    QPoint At;

    void ShowMenu(QMenu& menu, const QPoint& globalPos) override
    {
        menu.adjustSize();
        Picture = menu.grab();
        At = globalPos;
    }
};
}  // namespace

// The menu of the chart window after a default build, drawn over the window
// where the click was.
void ScreenshotTest::contextMenuOfTheCharacteristicsChart()
{
    ProgramRun run;
    QVERIFY(ShowDefaultBuild(run));
    MenuPicture menu;
    SetDialogs(&menu);
    const QPoint at(Form2->Chart1->width() / 2 + 40, Form2->Chart1->height() / 2 - 60);
    QTest::mousePress(Form2->Chart1, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(Form2->Chart1, Qt::RightButton, Qt::NoModifier, at);
    SetDialogs(&run.Dialogs);
    QVERIFY(!menu.Picture.isNull());

    QPixmap picture = Form2->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(Form2->mapFromGlobal(menu.At), menu.Picture);
    }
    for (const QString& folder : Folders()) {
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/context-menu.png");
        QVERIFY2(picture.save(path), qPrintable(path));
    }
}

// «Решение...» after a default build, and «Варианты заданий...» as it opens.
void ScreenshotTest::solutionAndVariantsWindows()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Button1Click();
    Teaching->SolutionAction->trigger();
    Teaching->VariantsAction->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const std::vector<std::pair<QWidget*, QString>> windows{{Teaching->Window, "solution"},
                                                            {Teaching->Variants, "variants-dialog"}};
    for (const auto& [window, name] : windows)
        QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QString& folder : Folders()) {
        QVERIFY(QDir().mkpath(folder));
        for (const auto& [window, name] : windows) {
            const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
            QVERIFY2(window->grab().save(path), qPrintable(path));
        }
    }
}

// «Перестраивать при вводе» on and a curve cell typed that does not read:
// the main window with the cell's editor open, and the chart with its note
// and the last good curves. For review only: the build tree, not the
// README's folder.
void ScreenshotTest::liveChartWithACellThatDoesNotRead()
{
    ProgramRun run;
    QVERIFY(ShowDefaultBuild(run));
    Teaching->LiveAction->setChecked(true);
    Form1->StringGrid1->setFocus();
    Form1->StringGrid1->setCurrentCell(1, 2);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(Form1->StringGrid1, '0');
    QTest::keyClicks(Form1->StringGrid1->indexWidget(Form1->StringGrid1->currentIndex()), QStringLiteral(",9x"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const QString folder = Folders().first();
    QVERIFY(QDir().mkpath(folder));
    for (const auto& [window, name] : {std::pair<QWidget*, QString>{Form2, "live-note"}, {Form1, "live-main"}}) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY2(window->grab().save(path), qPrintable(path));
    }
    Teaching->LiveAction->setChecked(false);
}

QTEST_MAIN(ScreenshotTest)
#include "screenshots.moc"
