// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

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

// Where the program asked the window to be (or that it goes over the middle
// of its parent, as Qt puts a dialog), and the frame it was fitted with,
// kept on the window between its showing and its framing.
constexpr char kAskedPlace[] = "magcircAskedPlace";
constexpr char kOverParent[] = "magcircOverParent";
constexpr char kFittedFrame[] = "magcircFittedFrame";

// Where the window's frame of this size is to go, if anywhere.
std::optional<QPoint> AskedPlace(const QWidget& window, QSize frameSize)
{
    const QWidget* parent = window.parentWidget();
    if (window.property(kOverParent).toBool() && parent != nullptr && parent->window()->windowHandle() != nullptr)
        return parent->window()->windowHandle()->frameGeometry().center() -
               QPoint(frameSize.width() / 2, frameSize.height() / 2);
    const QVariant asked = window.property(kAskedPlace);
    return asked.isValid() ? std::optional(asked.toPoint()) : std::nullopt;
}

QMargins FrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

QScreen* ScreenOf(const QWidget& window)
{
    if (QScreen* screen = QGuiApplication::screenAt(window.geometry().center()))
        return screen;
    return window.screen();
}

// The widgets inside `content` in the order the focus goes through them in
// its window.
QList<QWidget*> FocusOrder(QWidget& window, const QWidget& content)
{
    QList<QWidget*> order;
    for (QWidget* widget = window.nextInFocusChain(); widget != nullptr && widget != &window;
         widget = widget->nextInFocusChain())
        if (content.isAncestorOf(widget))
            order << widget;
    return order;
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
        // The content loses its focus order and the focus on the way as
        // well: both are given back. The scroll area is no stop of the focus
        // order of its own.
        const QList<QWidget*> order = FocusOrder(window, *window.centralWidget());
        QWidget* focus = window.focusWidget();
        QWidget* content = window.takeCentralWidget();
        const QSize contentSize = content->size();
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(content);
        content->setFixedSize(contentSize);
        window.setCentralWidget(scroll);
        content->setFont(QFont());
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        if (focus != nullptr && content->isAncestorOf(focus))
            focus->setFocus(Qt::OtherFocusReason);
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
    // the window then counts as frameless, and is fitted again once framed.
    const QMargins frame = FrameMargins(window);
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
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
    // A window placed by the program, or a dialog Qt placed over its parent
    // (once it has been), has its frame where it was asked to be, or as near
    // as the area allows. Any other window the window manager places.
    if (const std::optional<QPoint> asked = AskedPlace(window, window.size() + margins)) {
        // The frame goes there: the widget's own idea of its frame can lag
        // behind the window manager's, so the window is placed by its
        // client area. Qt places a dialog anew at each showing unless it
        // was moved, and so it still does.
        const bool moved = window.testAttribute(Qt::WA_Moved);
        const QPoint place = PositionOnScreen(*asked, window.size() + margins, available);
        window.setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window.size()));
        window.setAttribute(Qt::WA_Moved, moved);
    }
    window.setProperty(kFittedFrame, QVariant::fromValue(frame));
}

namespace {

// How often and how long a window looks for the frame the window manager
// gives it after it is shown.
constexpr int kFrameLookInterval = 20;  // ms
constexpr int kFrameLooks = 100;

// The window manager frames a window after it is shown, and Qt learns the
// frame on demand, without an event; a frame can also grow in steps (the
// borders, then the title bar). For a while after it is shown the window
// looks at its frame, and is fitted again whenever it changed.
void FitAgainWhenFramed(QWidget& window)
{
    auto* timer = new QTimer(&window);
    timer->setInterval(kFrameLookInterval);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, looks = kFrameLooks]() mutable {
        const QWindow* handle = window.windowHandle();
        if (handle == nullptr || !window.isVisible() || --looks == 0) {
            timer->deleteLater();
            return;
        }
        if (handle->frameMargins() != window.property(kFittedFrame).value<QMargins>())
            FitOnScreen(window);
    });
    timer->start();
}

}  // namespace

bool KeepWindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Menus, tool tips and other pop-ups place themselves; a window shown
    // again by the window system (restored from its icon) stays where it was.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog) {
            // Until it is framed, the window's position is its frame's.
            const bool placed = widget->testAttribute(Qt::WA_Moved);
            widget->setProperty(kAskedPlace, placed ? QVariant(widget->pos()) : QVariant());
            widget->setProperty(kOverParent, false);
            FitOnScreen(*widget);
            FitAgainWhenFramed(*widget);
        }
    }
    // A dialog that was not placed is placed by Qt in its own show handler,
    // which runs after the filter's: over the middle of its parent, or
    // where Qt puts one without a parent.
    if (event->type() == QEvent::ShowToParent && qobject_cast<QDialog*>(watched) != nullptr) {
        auto* dialog = static_cast<QDialog*>(watched);
        if (dialog->isWindow() && !dialog->property(kAskedPlace).isValid()) {
            if (dialog->parentWidget() != nullptr)
                dialog->setProperty(kOverParent, true);
            else
                dialog->setProperty(kAskedPlace, dialog->pos());
        }
    }
    return QObject::eventFilter(watched, event);
}
