// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/ProgramFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <algorithm>

#include "chart/TLineSeries.h"
#include "ui/AppLocale.h"
#include "ui/Unit1.h"
#include "ui/Windows.h"

// Errors keep every message in call order and nothing is shown, so a test reads them back through
// Texts or Errors.
void CapturedDialogs::ShowError(const QString& caption, const QString& text)
{
    Errors.push_back({caption, text});
}

void CapturedDialogs::ShowAboutQt(QWidget*, const QString& caption)
{
    AboutQtCaptions << caption;
}

// Each call takes one queued answer. An empty queue, a queued nullopt and a queued empty string
// all come back as a cancel, so Paths {"a", nullopt} answers "a", then cancel, then cancel again.
std::optional<QString> CapturedDialogs::OpenFileName(QWidget*, const QString&)
{
    if (Paths.empty())
        return std::nullopt;
    const QString answer = Paths.front().value_or(QString());
    Paths.pop_front();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

// Open and save dialogs draw from the one Paths queue, so answers are queued in the order the
// program asks, whatever the kind of dialog.
std::optional<QString> CapturedDialogs::SaveFileName(QWidget* parent, const QString& filter)
{
    return OpenFileName(parent, filter);
}

std::optional<QString> CapturedDialogs::SaveFileNameAndFilter(QWidget* parent, const QString& filters,
                                                              QString& chosenFilter)
{
    // With no queued filter, chosenFilter keeps whatever the caller put in it, and the path is
    // still taken from Paths.
    if (!Filters.empty()) {
        chosenFilter = Filters.front();
        Filters.pop_front();
    }
    return OpenFileName(parent, filters);
}

bool CapturedDialogs::PrintSetup(QWidget*, QPrinter& printer)
{
    // A missing PrintFile stands for a cancelled print dialog.
    if (!PrintFile)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*PrintFile);
    return true;
}

void CapturedDialogs::ShowMenu(QMenu& menu, const QPoint&)
{
    QStringList texts;
    QAction* chosen = nullptr;
    // Every item's text is recorded, disabled ones included. Only an enabled item whose text
    // equals MenuChoice is picked, and with several such items the last one wins.
    for (QAction* action : menu.actions()) {
        texts << action->text();
        if (action->text() == MenuChoice && action->isEnabled())
            chosen = action;
    }
    Menus.push_back(texts);
    // The action fires after this menu's texts are stored, so Menus already holds them when its
    // handler runs.
    if (chosen)
        chosen->trigger();
}

QStringList CapturedDialogs::Texts() const
{
    QStringList texts;
    for (const Message& message : Errors)
        texts << message.Text;
    return texts;
}

// The initializer runs before the body, so the captured dialogs are installed before any window is
// created.
ProgramRun::ProgramRun() : Previous(SetDialogs(&Dialogs))
{
    CreateWindows();
}

ProgramRun::~ProgramRun()
{
    // Teardown mirrors construction: the windows go first, then the earlier dialogs are put back.
    DestroyWindows();
    SetDialogs(Previous);
}

void ProgramRun::ShowMainWindow()
{
    Form1->show();
    Form1->activateWindow();
    // A failing QVERIFY returns only from this helper; the calling test records the failure but
    // runs on.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

QString Local(const QString& commaText)
{
    return WithUserSeparator(commaText);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    // Selecting all first makes the first typed key replace the whole old text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TypeToFocus(const QString& text)
{
    // The focus widget is looked up again for each key, so a key that moves the focus sends the
    // rest of the text to the new widget.
    for (const QChar character : text)
        QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
}

QStringList ShownPictures()
{
    QStringList names;
    for (std::size_t i = 0; i < magcirc::kSchematicPictures.size(); ++i)
        if (Form1->Schematic->LayerAt(i).Visible())
            names << QString::fromUtf8(magcirc::kSchematicPictures[i].objectName.data());
    // Names are ordered by the number after their first five characters, so 10 sorts after 9 where
    // plain text order would put it first.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.mid(5).toInt() < b.mid(5).toInt(); });
    return names;
}

QString Points(const TLineSeries& series)
{
    QStringList points;
    for (int i = 0; i < series.Count(); ++i)
        points << QStringLiteral("(%1, %2)").arg(series.XValues[i]).arg(series.YValues[i]);
    return points.join(QStringLiteral(" "));
}
