#include "ui/controls/Memo.h"

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Numbers of fifteen digits are wider than the memo; wrapping would break
    // them in the middle, so long lines scroll sideways instead.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as from every other field: a tab
    // character has no use in the log.
    setTabChangesFocus(true);
}

void Memo::AppendLine(const QString& line)
{
    appendPlainText(line);
}

QStringList Memo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}
