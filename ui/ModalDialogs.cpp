// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogs.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>

void ModalDialogs::ShowError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

void ModalDialogs::ShowAboutQt(QWidget* parent, const QString& caption)
{
    QMessageBox::aboutQt(parent, caption);
}

std::optional<QString> ModalDialogs::OpenFileName(QWidget* parent, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> ModalDialogs::SaveFileName(QWidget* parent, const QString& filter)
{
    // The save never asks before replacing: the name it writes to is made
    // from the chosen one afterwards, so a question here would be about the
    // wrong file.
    const QString path =
        QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> ModalDialogs::SaveFileNameAndFilter(QWidget* parent, const QString& filters,
                                                           QString& chosenFilter)
{
    // The chosen file may be completed with the filter's extension, so the
    // question about replacing belongs to the caller's final name too.
    const QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), filters, &chosenFilter,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool ModalDialogs::PrintSetup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ModalDialogs::ShowMenu(QMenu& menu, const QPoint& globalPos)
{
    menu.exec(globalPos);
}

namespace {
ModalDialogs realDialogs;
ModalDialogs* current = &realDialogs;
}  // namespace

ModalDialogs& Dialogs()
{
    return *current;
}

ModalDialogs* SetDialogs(ModalDialogs* replacement)
{
    ModalDialogs* previous = current;
    current = replacement ? replacement : &realDialogs;
    return previous;
}
