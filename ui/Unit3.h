// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: the program's name, version and date. It is shown and
// hidden, never recreated; "OK" and the close box only hide it. Unlike the
// other windows it keeps its pixel size on any screen: at twice the density
// it is drawn at half the layout size, fonts included.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <vector>

#include "ui_Unit3.h"

class TForm_About : public QDialog, public Ui::TForm_About {
    Q_OBJECT

public:
    explicit TForm_About(QWidget* parent = nullptr);

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A control as the layout places it, in screen pixels.
    struct LaidOut {
        QWidget* Control;
        QRect Geometry;
        QFont Font;
        bool OwnFont;
    };

    void KeepPixelSize();

    std::vector<LaidOut> Layout;
    QSize PixelSize;
    QFont PixelFont;
    qreal LaidOutFor = 0;  // the screen's scale the layout was last made for
    bool ScreenWatched = false;
};

extern TForm_About* Form_About;
