// Pictures of the four windows after a build with the default entries, for
// looking at the layouts and for the README. They go into the build tree, and
// also into the folder named by MAGCIRC_SCREENSHOT_DIR when it is set (the
// "screenshots" build target points it at docs/screenshots).
#include <QDir>
#include <QPixmap>
#include <QTest>

#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void fourWindowsAfterADefaultBuild();
};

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

    QStringList folders{QStringLiteral(MAGCIRC_SCREENSHOT_BUILD_DIR) + QLatin1Char('/') +
                        qEnvironmentVariable("MAGCIRC_TEST_DECIMAL", QStringLiteral("local"))};
    if (qEnvironmentVariableIsSet("MAGCIRC_SCREENSHOT_DIR"))
        folders << qEnvironmentVariable("MAGCIRC_SCREENSHOT_DIR");
    for (const QString& folder : folders) {
        QVERIFY(QDir().mkpath(folder));
        for (const auto& [window, name] : windows) {
            const QPixmap picture = window->grab();
            QCOMPARE(picture.size(), window->size());
            const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
            QVERIFY2(picture.save(path), qPrintable(path));
        }
    }
}

QTEST_MAIN(ScreenshotTest)
#include "screenshots_test.moc"
