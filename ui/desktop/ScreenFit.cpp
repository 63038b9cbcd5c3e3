// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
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
// scroll area, so every control stays reachable at the size that fits.
void MakeScrollable(QMainWindow& window)
{
    if (qobject_cast<QScrollArea*>(window.centralWidget()) != nullptr)
        return;
    QWidget* content = window.takeCentralWidget();
    const QSize contentSize = content->size();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    content->setFixedSize(contentSize);
    window.setCentralWidget(scroll);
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
        const QSize smaller = window.size().boundedTo(room);
        if (window.minimumSize() == window.maximumSize()) {
            if (auto* mainWindow = qobject_cast<QMainWindow*>(&window))
                MakeScrollable(*mainWindow);
            window.setFixedSize(smaller);
        } else {
            window.resize(smaller.expandedTo(window.minimumSize()));
        }
    }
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
