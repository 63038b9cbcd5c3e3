// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include <QDate>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "magcirc_identity.h"
#include "ui/AutoSize.h"

TForm_About* Form_About = nullptr;

TForm_About::TForm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    // The one release date the manual pages and the metainfo give too.
    Label6->setText(QDate::fromString(QString::fromLatin1(magcirc::kReleaseDate), Qt::ISODate)
                        .toString(QStringLiteral("dd.MM.yyyy")));
    PixelSize = size();
    PixelFont = font();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Layout.push_back({control, control->geometry(), control->font(), control->testAttribute(Qt::WA_SetFont)});
    setFixedSize(size());
    move(244, 257);
    connect(Button1, &QPushButton::clicked, this, &TForm_About::Button1Click);
}

namespace {

int Shrunk(int pixels, qreal scale)
{
    return static_cast<int>(std::lround(pixels / scale));
}

// A font of the same size in screen pixels: its point size is meant at 96
// dots per inch and one layout pixel per screen pixel.
QFont Shrunk(QFont font, qreal scale, int logicalDpi)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 96.0 / logicalDpi / scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, Shrunk(font.pixelSize(), scale)));
    return font;
}

}  // namespace

// The window starts hidden and most runs never show it: its layout is made
// for the screen, and its labels measured (which loads their fonts), only
// when it is shown.
void TForm_About::showEvent(QShowEvent* event)
{
    KeepPixelSize();
    QDialog::showEvent(event);
}

void TForm_About::KeepPixelSize()
{
    const qreal scale = devicePixelRatioF();
    if (scale == LaidOutFor)
        return;
    const int dpi = logicalDpiY();
    // On an ordinary screen the window is shown as built.
    if (LaidOutFor != 0 || scale != 1 || dpi != 96) {
        setFont(Shrunk(PixelFont, scale, dpi));
        for (const LaidOut& control : Layout) {
            const QRect& g = control.Geometry;
            control.Control->setGeometry(Shrunk(g.x(), scale), Shrunk(g.y(), scale), Shrunk(g.width(), scale),
                                         Shrunk(g.height(), scale));
            if (control.OwnFont)
                control.Control->setFont(Shrunk(control.Font, scale, dpi));
        }
        setFixedSize(Shrunk(PixelSize.width(), scale), Shrunk(PixelSize.height(), scale));
    }
    LaidOutFor = scale;
    FitLabelsToText(this);
    // Moved to a screen of another density, the window is laid out anew.
    if (QWindow* handle = windowHandle(); handle != nullptr && !ScreenWatched) {
        ScreenWatched = true;
        connect(handle, &QWindow::screenChanged, this, [this] { KeepPixelSize(); });
    }
}

void TForm_About::Button1Click()
{
    hide();
}
