// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture on the window: an image drawn at its natural size from the
// top-left corner of the box, or a drawing made by a paint function. Whatever
// the picture does not cover shows the parent through. Visible is the
// picture's own flag, independent of whether its window is on screen.
#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

class PictureBox : public QWidget {
    Q_OBJECT

public:
    using Drawing = std::function<void(QPainter&)>;

    explicit PictureBox(QWidget* parent = nullptr);

    // The image, and where to get the same picture at twice the pixels for
    // screens of twice the density: asked for once, when such a screen first
    // paints the box, and shown at the same layout size.
    void SetImage(const QImage& image, std::function<QImage()> doubleDensity = {});
    void SetDrawing(Drawing drawing);
    const QImage& Image() const { return Picture; }
    // The image painted on a device of this pixel ratio.
    const QImage& ImageFor(qreal devicePixelRatio);

    // The drawing as the box last painted it: made once, at the box's size and
    // device pixel ratio, and made again only when either of them changes.
    const QImage& RenderedDrawing();

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Picture;
    std::function<QImage()> DoubleDensitySource;
    QImage DoubleDensity;
    Drawing Draw;
    QImage Rendered;
    QSize RenderedSize;
    qreal RenderedRatio = 0;
};
