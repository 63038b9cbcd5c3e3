#include "ui/controls/Memo.h"

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Memo::AppendLine(const QString& line)
{
    appendPlainText(line);
}

QStringList Memo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}
