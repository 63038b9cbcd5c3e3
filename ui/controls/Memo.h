// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multi-line text the user may edit and to which the program appends
// lines; nothing ever clears it.
#include <QPlainTextEdit>
#include <QStringList>

class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(QWidget* parent = nullptr);

    void AppendLine(const QString& line);
    // The lines in order, as one edit: the document lays them out once.
    void AppendLines(const QStringList& lines);
    QStringList Lines() const;
    // How many lines it holds, without copying the text.
    int LineCount() const { return document()->blockCount(); }

private:
    void ShowNewestLine();
};
