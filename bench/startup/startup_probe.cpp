// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a Qt program with LD_PRELOAD, so that the program itself is
// measured unchanged. When the first window is exposed (and so painted), it
// writes how long after MAGCIRC_STARTUP_T0_NS (CLOCK_MONOTONIC, set by the
// driver just before it started the process) that was, and the peak resident
// memory up to then (VmHWM), into the file MAGCIRC_STARTUP_REPORT; then it
// ends the program's event loop, as a click on its close box would.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <ctime>

namespace {

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void Report()
{
    const qint64 shownNs = MonotonicNs() - qEnvironmentVariable("MAGCIRC_STARTUP_T0_NS").toLongLong();
    QFile report(qEnvironmentVariable("MAGCIRC_STARTUP_REPORT"));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        report.write(QByteArray::number(shownNs) + ' ' + QByteArray::number(PeakResidentKb()) + '\n');
    QCoreApplication::quit();
}

class FirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The expose is painted while it is handled; report once the
            // event loop comes back round.
            QTimer::singleShot(0, QCoreApplication::instance(), Report);
        }
        return false;
    }
};

void Install()
{
    if (qEnvironmentVariableIsEmpty("MAGCIRC_STARTUP_REPORT"))
        return;
    QCoreApplication::instance()->installEventFilter(new FirstExpose(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
