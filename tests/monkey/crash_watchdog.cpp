// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/monkey/crash_watchdog.h"

#include <unistd.h>
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace monkey {

namespace {

// Written before every action, read by the signal handler and the watchdog;
// both may only copy it out, so it is a plain buffer.
char whereText[256] = "monkey: not started\n";
std::atomic<long long> actionStartedMs{0};
std::atomic<bool> watchdogRuns{false};

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void SetWhere(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    const std::size_t size = std::min<std::size_t>(bytes.size(), sizeof whereText - 1);
    std::memcpy(whereText, bytes.constData(), size);
    whereText[size] = '\0';
    actionStartedMs = NowMs();
}

namespace {

void WriteWhere()
{
    const ssize_t ignored = ::write(STDERR_FILENO, whereText, std::strlen(whereText));
    (void)ignored;
}

struct sigaction previousHandlers[32];

void OnFatalSignal(int signal)
{
    WriteWhere();
    sigaction(signal, &previousHandlers[signal], nullptr);
    std::raise(signal);
}

}  // namespace

void InstallCrashReport()
{
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previousHandlers[signal]);
    }
}

namespace {

// One action that does not return within this time is a hang, also under
// the sanitizers, where the slowest action takes well under a second.
constexpr long long kHangMs = 60'000;

}  // namespace

void StartWatchdog()
{
    if (watchdogRuns.exchange(true))
        return;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long long started = actionStartedMs;
            if (started != 0 && NowMs() - started > kHangMs) {
                const char hang[] = "monkey: an action runs for over a minute (hang) at\n";
                const ssize_t ignored = ::write(STDERR_FILENO, hang, sizeof hang - 1);
                (void)ignored;
                WriteWhere();
                std::abort();
            }
        }
    }).detach();
}

void ActionsFinished()
{
    actionStartedMs = 0;
}

}  // namespace monkey
