// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows open where their layouts put them; on a small screen, or at a large
// scale factor, that place can lie partly off the screen. Every window is
// fitted by its frame (title bar and borders included) as it is shown: kept
// where it is when it fits, otherwise moved just far enough to come inside
// the screen's free area, and made smaller only when it cannot fit at all (a
// fixed main window then scrolls its content). A window manager frames a
// window only after it is shown; the window is fitted again then, with the
// frame it got.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window whose frame is `frameSize` goes when asked for `position`
// on a screen whose free area is `available`.
QPoint PositionOnScreen(QPoint position, QSize frameSize, const QRect& available);

// Fits one window to the free area of the screen it is asked to open on.
void FitOnScreen(QWidget& window);

// Installed on the application, fits every window as it is shown.
class KeepWindowsOnScreen : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
