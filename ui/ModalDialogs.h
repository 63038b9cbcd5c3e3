// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal dialog of the program goes through this seam, so that tests can
// answer dialogs without an event loop: they install their own implementation
// and capture the messages or return chosen paths.
#include <QFileDialog>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

class QPrinter;
class QMenu;
class QWidget;

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // A message box with the stop icon and an OK button.
    virtual void ShowError(const QString& caption, const QString& text);
    // Qt's own About box: its version and licence.
    virtual void ShowAboutQt(QWidget* parent, const QString& caption);
    // The chosen path, or nothing when the user cancels. The filter is in
    // Qt's form ("Description (*.ext)").
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& filter);
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& filter);
    // As SaveFileName for a filter list ("A (*.a);;B (*.b)"): chosenFilter
    // comes in as the one to preselect and goes out as the one chosen.
    virtual std::optional<QString> SaveFileNameAndFilter(QWidget* parent, const QString& filters,
                                                         QString& chosenFilter);
    // Qt's print dialog for the printer; true when the user asks to print.
    virtual bool PrintSetup(QWidget* parent, QPrinter& printer);
    // A popup menu at a screen position; the chosen action triggers itself.
    virtual void ShowMenu(QMenu& menu, const QPoint& globalPos);
};

// The file dialog the seam opens. Qt's own dialog (where the desktop offers
// none) comes up wide enough for long names, and once a folder is read its
// columns take the width their entries need, the name's first.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& filters, QFileDialog::AcceptMode mode);

ModalDialogs& Dialogs();
// Installs a replacement (nullptr: the real dialogs again); returns the one
// that was installed before.
ModalDialogs* SetDialogs(ModalDialogs* replacement);
