// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh run of the program for one test: the four windows created as at
// start-up, the dialogs answered by the test instead of a user, and small
// helpers that act as the user would (typing key by key, clicking).
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "ui/ModalDialogs.h"

class QLineEdit;
class QWidget;
class PictureBox;
class TLineSeries;

class CapturedDialogs : public ModalDialogs {
public:
    struct Message {
        QString Caption;
        QString Text;
    };
    std::vector<Message> Errors;
    std::deque<std::optional<QString>> Paths;  // answers to the file dialogs, in order
    std::deque<QString> Filters;               // filters chosen in the save dialogs with a filter list
    std::optional<QString> PrintFile;          // print dialog: print into this PDF file, or cancel
    QStringList AboutQtCaptions;               // one per About Qt box asked for
    std::vector<QStringList> Menus;            // the item texts of each menu opened
    QString MenuChoice;                        // the item a menu's user picks; empty: none

    void ShowMenu(QMenu& menu, const QPoint& globalPos) override;

    void ShowError(const QString& caption, const QString& text) override;
    void ShowAboutQt(QWidget* parent, const QString& caption) override;
    std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& filter) override;
    std::optional<QString> SaveFileNameAndFilter(QWidget* parent, const QString& filters,
                                                 QString& chosenFilter) override;
    bool PrintSetup(QWidget* parent, QPrinter& printer) override;

    QStringList Texts() const;
};

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    CapturedDialogs Dialogs;

    // Shows the main window where the program puts it and waits until it is
    // active, so that focus moves as on a desktop.
    void ShowMainWindow();

private:
    ModalDialogs* Previous;
};

// A text written with a comma, in the user's decimal separator.
QString Local(const QString& commaText);

// Replaces the edit's text by typing: select all, then one key per character.
void TypeInto(QLineEdit* edit, const QString& text);
// Sends each character as a key press to whatever has the focus.
void TypeToFocus(const QString& text);

// Object names of the schematic pictures that are shown, in name order.
QStringList ShownPictures();

// The series' points as "(x, y)" pairs, for readable failure messages.
QString Points(const TLineSeries& series);
