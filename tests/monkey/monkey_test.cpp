// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey on the real program: thousands of random user actions on
// the main window and the windows it opens, with the program's invariants
// checked after every one. The random sequence depends only on the seed, so
// a failure replays exactly:
//
//   QT_QPA_PLATFORM=offscreen LC_NUMERIC=<the failing run's locale>
//   MAGCIRC_MONKEY_SEED=<seed> MAGCIRC_MONKEY_ACTIONS=<index + 1> MAGCIRC_MONKEY_TRACE=1 monkey_test
//
// MAGCIRC_MONKEY_SEED takes one seed or a comma-separated list; every seed
// starts a fresh run of the program.
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <vector>

#include "tests/monkey/crash_watchdog.h"
#include "tests/monkey/monkey.h"
#include "tests/monkey/typed_texts.h"
#include "tests/ui/ProgramFixture.h"

namespace {

using monkey::Monkey;

// Per seed: five seeds make 20,000 actions under each decimal separator, a
// few minutes in all; faults such as a click lost after a failed grid exit
// showed only after tens of thousands.
constexpr int kDefaultActions = 4000;
using monkey::Sep;

std::vector<std::uint64_t> Seeds()
{
    const QString text = qEnvironmentVariable("MAGCIRC_MONKEY_SEED", QStringLiteral("1,2,3,4,5"));
    std::vector<std::uint64_t> seeds;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const std::uint64_t seed = part.trimmed().toULongLong(&ok);
        if (!ok)
            qFatal("MAGCIRC_MONKEY_SEED: \"%s\" is not a seed", qPrintable(part));
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomActions_data();
    void randomActions();
};

namespace {
QtMessageHandler testMessages = nullptr;

// The offscreen platform warns on every window brought to the front; the
// monkey does that hundreds of times, and the warning says nothing here.
void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text == QStringLiteral("This plugin does not support raise()"))
        return;
    testMessages(type, context, text);
}
}  // namespace

void MonkeyTest::initTestCase()
{
    testMessages = qInstallMessageHandler(QuietRaise);
    monkey::InstallCrashReport();
    monkey::StartWatchdog();
}

void MonkeyTest::randomActions_data()
{
    QTest::addColumn<quint64>("seed");
    for (const std::uint64_t seed : Seeds())
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << static_cast<quint64>(seed);
}

void MonkeyTest::randomActions()
{
    QFETCH(quint64, seed);
    const int actions = qEnvironmentVariableIsSet("MAGCIRC_MONKEY_ACTIONS")
                            ? qEnvironmentVariableIntValue("MAGCIRC_MONKEY_ACTIONS")
                            : kDefaultActions;
    qInfo().noquote()
        << QStringLiteral("monkey: seed %1, %2 actions, decimal separator '%3'").arg(seed).arg(actions).arg(Sep());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ProgramRun run;
    run.ShowMainWindow();
    Monkey monkey(seed, run, folder.path());
    const QString failure = monkey.Go(actions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
