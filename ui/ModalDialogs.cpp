// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModalDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

void ModalDialogs::ShowError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

void ModalDialogs::ShowAboutQt(QWidget* parent, const QString& caption)
{
    QMessageBox::aboutQt(parent, caption);
}

namespace {

// The width the dialog asks for, in average characters of its font: room
// for the side bar, a name of some fifty characters and the other columns.
constexpr int kDialogCharacters = 170;
constexpr int kDialogLines = 28;

// Every column as wide as its entries, then the name column given back
// whatever the others leave of the view, but never less than its entries.
void FitColumns(QTreeView& view)
{
    QHeaderView& header = *view.header();
    int others = 0;
    for (int column = 0; column < header.count(); ++column) {
        view.resizeColumnToContents(column);
        if (column != 0)
            others += header.sectionSize(column);
    }
    header.resizeSection(0, std::max(header.sectionSize(0), view.viewport()->width() - others));
}

std::optional<QString> ChosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& filters, QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), QString(), filters);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QFontMetrics metrics(dialog->font());
    QSize wanted(metrics.averageCharWidth() * kDialogCharacters, metrics.lineSpacing() * kDialogLines);
    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog->resize(wanted.expandedTo(dialog->minimumSizeHint()));
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QTreeView*>();
    if (model != nullptr && view != nullptr)
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] { FitColumns(*view); });
    return dialog;
}

std::optional<QString> ModalDialogs::OpenFileName(QWidget* parent, const QString& filter)
{
    const std::unique_ptr<QFileDialog> dialog = NewFileDialog(parent, filter, QFileDialog::AcceptOpen);
    return ChosenFile(*dialog);
}

std::optional<QString> ModalDialogs::SaveFileName(QWidget* parent, const QString& filter)
{
    // The save never asks before replacing: the name it writes to is made
    // from the chosen one afterwards, so a question here would be about the
    // wrong file.
    const std::unique_ptr<QFileDialog> dialog = NewFileDialog(parent, filter, QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return ChosenFile(*dialog);
}

std::optional<QString> ModalDialogs::SaveFileNameAndFilter(QWidget* parent, const QString& filters,
                                                           QString& chosenFilter)
{
    // The chosen file may be completed with the filter's extension, so the
    // question about replacing belongs to the caller's final name too.
    const std::unique_ptr<QFileDialog> dialog = NewFileDialog(parent, filters, QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!chosenFilter.isEmpty())
        dialog->selectNameFilter(chosenFilter);
    std::optional<QString> path = ChosenFile(*dialog);
    if (path)
        chosenFilter = dialog->selectedNameFilter();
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
