// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/ScreenFit.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QPoint PositionOnScreen(QPoint position, QSize frameSize, const QRect& available)
{
    // Clamping the far edge first and the near edge last keeps the title bar
    // and the menu reachable when the window is larger than the screen.
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        start = std::min(start, areaStart + areaLength - length);
        return std::max(start, areaStart);
    };
    return {fit(position.x(), frameSize.width(), available.x(), available.width()),
            fit(position.y(), frameSize.height(), available.y(), available.height())};
}

namespace {

QScreen* ScreenOf(const QWidget& window)
{
    if (QScreen* screen = QGuiApplication::screenAt(window.geometry().center()))
        return screen;
    return window.screen();
}

// A fixed-size main window larger than the screen: its content goes into a
// scroll area, so every control stays reachable at the size that fits. The
// window grows by a scroll bar in the direction that does not scroll, when
// there is room, so that it need not scroll both ways.
void MakeScrollable(QMainWindow& window, QSize room)
{
    QSize wanted = window.size();
    if (qobject_cast<QScrollArea*>(window.centralWidget()) == nullptr) {
        // On its way into the scroll area the content is a window of its own
        // for a moment, which would give every control in it the
        // application's font and then its window's again, laying out all the
        // text twice over. Held at the window's font meanwhile, it changes
        // nothing, and inherits again once it is back inside the window.
        window.centralWidget()->setFont(window.font());
        QWidget* content = window.takeCentralWidget();
        const QSize contentSize = content->size();
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        content->setFixedSize(contentSize);
        window.setCentralWidget(scroll);
        content->setFont(QFont());
        const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        if (wanted.height() > room.height())
            wanted.rwidth() += bar;
        if (wanted.width() > room.width())
            wanted.rheight() += bar;
    }
    window.setFixedSize(wanted.boundedTo(room));
}

}  // namespace

void FitOnScreen(QWidget& window)
{
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // Before the window manager has framed the window its frame is unknown;
    // the window then counts as frameless, which the manager then corrects.
    const QRect frame = window.frameGeometry();
    const QSize margins = frame.size() - window.size();
    const QSize room = available.size() - margins;

    if (window.width() > room.width() || window.height() > room.height()) {
        auto* mainWindow = qobject_cast<QMainWindow*>(&window);
        if (window.minimumSize() != window.maximumSize())
            window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
        else if (mainWindow != nullptr)
            MakeScrollable(*mainWindow, room);
        else
            window.setFixedSize(window.size().boundedTo(room));
    }
    // A window no one has placed is placed by Qt as it shows (a dialog over
    // its parent, inside the screen) or by the window manager.
    if (window.testAttribute(Qt::WA_Moved))
        window.move(PositionOnScreen(window.pos(), window.size() + margins, available));
}

bool KeepWindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Menus, tool tips and other pop-ups place themselves; a window shown
    // again by the window system (restored from its icon) stays where it was.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog)
            FitOnScreen(*widget);
    }
    return QObject::eventFilter(watched, event);
}
