// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Memo.h"

#include <QScrollBar>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Numbers of fifteen digits are wider than the memo; wrapping would break
    // them in the middle, so long lines scroll sideways instead.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as from every other field: a tab
    // character has no use in the log.
    setTabChangesFocus(true);
}

// QPlainTextEdit follows appended lines only while the last line is in view,
// and a horizontal scroll bar, once a long line has made one appear, covers
// the last line. The log follows every append, and shows the newest line
// from its start even when the user has scrolled sideways. A scroll bar
// that the new line makes appear is laid out only when the event loop runs
// again, which shrinks the view under the newest line: so it scrolls once
// more then.
void Memo::AppendLine(const QString& line)
{
    AppendLines({line});
}

void Memo::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // Each line break of the text starts a block of its own.
    appendPlainText(lines.join(QLatin1Char('\n')));
    ShowNewestLine();
    QMetaObject::invokeMethod(this, &Memo::ShowNewestLine, Qt::QueuedConnection);
}

void Memo::ShowNewestLine()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList Memo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}
