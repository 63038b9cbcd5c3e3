// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorReport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/ModalDialogs.h"

QString ApplicationTitle(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Example: "MAGCIRC.EXE" is cut to "MAGCIRC" and becomes "Magcirc"; a one-letter name is kept
    // as it is.
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ErrorReportText(const QString& message)
{
    // Letters, digits and "?" sort after ".", so they get one; ".", "!", ")" and spaces do not,
    // and an empty message stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ReportError(const QString& message)
{
    Dialogs().ShowError(ApplicationTitle(QCoreApplication::applicationFilePath()), ErrorReportText(message));
}
