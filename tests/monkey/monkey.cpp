// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/monkey/monkey.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <bit>

#include "core/error.h"
#include "core/number_text.h"
#include "tests/monkey/crash_watchdog.h"
#include "ui/AppLocale.h"
#include "ui/Unit1.h"

namespace monkey {

bool SameBits(double a, double b)
{
    // bit_cast compares the 64 bits, where == would call 0.0 and -0.0 equal and never match a NaN.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameCurve(const magcirc::MagnetizationCurve& a, const magcirc::MagnetizationCurve& b)
{
    if (a.CurvePointCount != b.CurvePointCount || a.CurveLastIndex != b.CurveLastIndex)
        return false;
    // Every slot up to kCurveCapacity is compared, not only the 2n + 1 in use, so entries past the
    // curve must match too.
    for (int i = 0; i < magcirc::kCurveCapacity; ++i)
        if (!SameBits(a.CurveH[i], b.CurveH[i]) || !SameBits(a.CurveB[i], b.CurveB[i]))
            return false;
    return true;
}

// A value as it comes back from a grid cell: printed, then parsed.
double ThroughCell(double value)
{
    const char separator = DecimalSeparator();
    // Printing and parsing use the same separator, so the result shows only what the cell's text
    // format loses from the value.
    return magcirc::ParseFloat(magcirc::FormatGeneral(value, separator), separator);
}

QString Printed(double value)
{
    return ToQString(magcirc::FormatGeneral(value, DecimalSeparator()));
}

std::optional<double> Parsed(const QLineEdit* edit)
{
    try {
        // A parse failure thrown as magcirc::Error becomes nullopt; any other exception reaches
        // the caller.
        return magcirc::ParseFloat(ToStd(edit->text()), DecimalSeparator());
    } catch (const magcirc::Error&) {
        return std::nullopt;
    }
}

// QTest's move helper does not carry a held button to the widget, so moves
// are sent as events of their own.
void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    for (int i = 1; i <= 3; ++i) {
        // The moves are evenly spaced: from (0, 0) to (30, 60) they land at (10, 20), (20, 40) and
        // (30, 60), so the last move ends on the release point.
        const QPoint at = from + (to - from) * i / 3;
        // The move has no triggering button but lists the held one among its buttons, which is how
        // a drag move reaches a widget.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

Monkey::Monkey(std::uint64_t seed, ProgramRun& run, const QString& folder)
    : Seed(seed), Dice(seed), Run(run), Folder(folder)
{
    // The memo's starting line count makes Check's first growth test compare against the window as
    // the run found it.
    MemoLines = Form1->Memo1->LineCount();
}

// Runs the actions; returns the first broken invariant, or nothing.
QString Monkey::Go(int actions)
{
    const bool trace = qEnvironmentVariableIntValue("MAGCIRC_MONKEY_TRACE") != 0;
    for (Index = 0; Index < actions; ++Index) {
        SetWhere(QStringLiteral("monkey: seed %1, action %2, decimal separator '%3'").arg(Seed).arg(Index).arg(Sep()));
        // Dialogs before this index belong to earlier actions, and Check examines only those after
        // it.
        FirstNewMessage = Run.Dialogs.Errors.size();
        Action.clear();
        Step();
        // What the event loop would do between two user actions: deliver
        // activations, focus changes and paints.
        QCoreApplication::processEvents();
        if (trace)
            qInfo().noquote() << QStringLiteral("#%1 %2").arg(Index).arg(Action);
        Recent.push_back(QStringLiteral("#%1 %2").arg(Index).arg(Action));
        // Only the twelve most recent actions are kept for the report.
        if (Recent.size() > 12)
            Recent.erase(Recent.begin());
        // The first action that breaks a rule ends the run, with Index still naming that action
        // for the report.
        Check();
        if (!Problems.isEmpty())
            return Report();
    }
    // Clears the watchdog's start time before the summary, so the hang timer no longer runs.
    ActionsFinished();
    QStringList kinds;
    for (const auto& [kind, count] : MessageKinds)
        kinds << QStringLiteral("%1 %2").arg(count).arg(kind);
    qInfo().noquote() << QStringLiteral(
                             "monkey: messages: %1; %2 quiet builds of %3, %4 loads of %5 accepted, %6 saves")
                             .arg(kinds.join(QStringLiteral(", ")))
                             .arg(QuietBuilds)
                             .arg(Builds)
                             .arg(LoadsAccepted)
                             .arg(Loads)
                             .arg(SavedFiles.size());
    return {};
}

QString Monkey::Report() const
{
    QStringList lines;
    lines << QStringLiteral("seed %1, action %2, decimal separator '%3':").arg(Seed).arg(Index).arg(Sep());
    lines << Problems;
    lines << QStringLiteral("last actions:") << Recent;
    // Actions are counted from zero, so Index + 1 actions replays up to and including the failing
    // one.
    lines << QStringLiteral("replay: MAGCIRC_MONKEY_SEED=%1 MAGCIRC_MONKEY_ACTIONS=%2 MAGCIRC_MONKEY_TRACE=1")
                 .arg(Seed)
                 .arg(Index + 1);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace monkey
