// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Crash and hang reports of the monkey: where it was when the process died
// or an action stopped returning.
#include <QString>

namespace monkey {

// Notes the action about to run; a crash or a hang report prints this text.
void SetWhere(const QString& text);

// No action runs any more: the watchdog stops counting.
void ActionsFinished();

// On a fatal signal, print where the monkey was, then die as before.
void InstallCrashReport();

// Aborts with a report when one action runs for over a minute.
void StartWatchdog();

}  // namespace monkey
