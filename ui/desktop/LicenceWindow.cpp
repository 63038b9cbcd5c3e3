// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/LicenceWindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWindow>

#include "ui/desktop/Desktop.h"

QWidget& LicenceWindow(QWidget& owner)
{
    if (auto* existing = owner.findChild<QPlainTextEdit*>(QStringLiteral("LicenceWindow"), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* text = new QPlainTextEdit(&owner);
    text->setWindowFlag(Qt::Window);
    text->setObjectName(QStringLiteral("LicenceWindow"));
    text->setWindowTitle(QStringLiteral("Лицензия"));
    text->setReadOnly(true);
    // The text is laid out in a fixed-width font, 80 columns at most.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(LicenceText());
    const int columns = text->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('M')));
    text->resize(columns + 40, 560);
    // Its frame over the middle of the main window, kept on the screen as it
    // opens. The window manager has yet to frame it, and will frame it as
    // it framed the main window.
    const QWindow* ownerWindow = owner.windowHandle();
    const QSize frame = text->size().grownBy(ownerWindow != nullptr ? ownerWindow->frameMargins() : QMargins());
    text->move(owner.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    // Escape puts it away, as it does the program's other windows.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), text);
    QObject::connect(escape, &QShortcut::activated, text, &QWidget::close);
    return *text;
}

void ShowLicenceWindow(QWidget& owner)
{
    QWidget& window = LicenceWindow(owner);
    window.show();
    window.raise();
    window.activateWindow();
}
