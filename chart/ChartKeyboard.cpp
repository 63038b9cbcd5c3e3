// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartKeyboard.h"

#include "chart/ChartZoomer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QRectF>
#include <QWidget>
#include <cmath>

namespace {

// The plot's rectangle scaled about its centre, in whole pixels as the
// mouse would give them.
QRect Scaled(const QRectF& plot, double factor)
{
    // With factor 0.5, a 200-by-100 plot centred at (150, 100) gives the rectangle from (100, 75)
    // to (200, 125), with each corner rounded to a whole pixel.
    const QPointF centre = plot.center();
    const double halfWidth = plot.width() * factor / 2;
    const double halfHeight = plot.height() * factor / 2;
    return QRect(QPoint(static_cast<int>(std::lround(centre.x() - halfWidth)),
                        static_cast<int>(std::lround(centre.y() - halfHeight))),
                 QPoint(static_cast<int>(std::lround(centre.x() + halfWidth)),
                        static_cast<int>(std::lround(centre.y() + halfHeight))));
}

}  // namespace

ChartKeyboard::ChartKeyboard(QWidget* canvas, ChartZoomer* zoomer, std::function<QRectF()> plot)
    : QObject(canvas), Canvas(canvas), Zoomer(zoomer), Plot(std::move(plot))
{
    // Filtering the canvas's events lets these keys reach the zoomer before the canvas itself
    // handles them.
    Canvas->installEventFilter(this);
}

bool ChartKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object pass through untouched.
    if (watched != Canvas)
        return false;
    // Nothing may propagate into the event loop.
    try {
        if (event->type() == QEvent::KeyPress)
            return Key(*static_cast<QKeyEvent*>(event));
        // Where the platform turns the menu key into a menu event itself.
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            emit MenuRequested(Plot().center().toPoint());
            return true;
        }
    } catch (...) {
    }
    return false;
}

bool ChartKeyboard::Key(const QKeyEvent& key)
{
    // Keypad keys count as plain keys, so + on the number pad zooms like + on the main keyboard.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QRectF plot = Plot();
    // The pan step is a tenth of the plot each way, rounded: a 400-by-300 plot pans 40 pixels
    // sideways or 30 up and down.
    const QPoint step(static_cast<int>(std::lround(plot.width() / 10)),
                      static_cast<int>(std::lround(plot.height() / 10)));
    if (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        emit MenuRequested(plot.center().toPoint());
        return true;
    }
    // Ctrl, Alt and other modifiers are left unhandled. Shift is allowed because + often needs it.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;  // the window's shortcuts
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Zooming to the middle half of the plot, as if that rectangle had been dragged out with
        // the mouse.
        Zoomer->ZoomTo(Scaled(plot, 0.5));
        return true;
    case Qt::Key_Minus:
        // A rectangle twice the plot's size about its centre shows twice the range.
        Zoomer->ZoomTo(Scaled(plot, 2.0));
        return true;
    // A pointer dragged left shows larger X, one dragged down larger Y.
    case Qt::Key_Left:
        Zoomer->PanBy(QPoint(step.x(), 0));
        return true;
    case Qt::Key_Right:
        Zoomer->PanBy(QPoint(-step.x(), 0));
        return true;
    case Qt::Key_Up:
        Zoomer->PanBy(QPoint(0, step.y()));
        return true;
    case Qt::Key_Down:
        Zoomer->PanBy(QPoint(0, -step.y()));
        return true;
    case Qt::Key_Home:
        Zoomer->Reset();
        return true;
    case Qt::Key_Menu:
        emit MenuRequested(plot.center().toPoint());
        return true;
    default:
        // Unhandled keys return false so that the canvas and the window still receive them.
        return false;
    }
}
