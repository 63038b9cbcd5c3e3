// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's one error report. Handlers never let an exception reach
// Qt's event loop: each body runs inside Guarded, which shows the message and
// returns, keeping whatever the handler changed before the failure. It tells
// whether the body ran to its end.
#include <QString>
#include <exception>
#include <utility>

#include "core/messages.h"

// The caption of error boxes: the program file's name without its folder,
// cut at its first ".", every character after the first in lower case.
QString ApplicationTitle(const QString& programPath);

// The message as shown: a "." is appended when the last character sorts
// after ".".
QString ErrorReportText(const QString& message);

// Shows the message box (through the dialog seam) with the title of the
// running program.
void ReportError(const QString& message);

template <class Body>
bool Guarded(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportError(QString::fromUtf8(magcirc::messages::UnknownError.Text.data(),
                                      static_cast<qsizetype>(magcirc::messages::UnknownError.Text.size())));
    }
    return false;
}
