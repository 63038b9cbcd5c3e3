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
    QStringList Lines() const;

private:
    void ShowNewestLine();
};
