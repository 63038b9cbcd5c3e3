// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/PictureBox.h"

#include <QPaintEngine>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::SetImage(const QImage& image, std::function<QImage()> doubleDensity)
{
    Picture = image;
    DoubleDensitySource = std::move(doubleDensity);
    DoubleDensity = QImage();
    update();
}

const QImage& PictureBox::ImageFor(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1 || !DoubleDensitySource)
        return Picture;
    if (DoubleDensity.isNull()) {
        // A painter is no place for an error: should the sharper picture be
        // unusable, the box keeps showing the ordinary one, enlarged.
        try {
            DoubleDensity = DoubleDensitySource();
        } catch (...) {
            DoubleDensitySource = nullptr;
            return Picture;
        }
    }
    return DoubleDensity;
}

void PictureBox::SetDrawing(Drawing drawing)
{
    Draw = std::move(drawing);
    Rendered = QImage();
    update();
}

const QImage& PictureBox::RenderedDrawing()
{
    const qreal ratio = devicePixelRatioF();
    if (!Draw) {
        Rendered = QImage();
    } else if (Rendered.isNull() || RenderedRatio != ratio || RenderedSize != size()) {
        // Text laid out anew on every paint costs more than the rest of the
        // window's first paint; a bitmap at the screen's own resolution
        // looks the same.
        RenderedRatio = ratio;
        RenderedSize = size();
        Rendered = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        Rendered.setDevicePixelRatio(ratio);
        Rendered.fill(Qt::transparent);
        QPainter painter(&Rendered);
        Draw(painter);
    }
    return Rendered;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The density of what is painted on: the screen's backing store, or an
    // image the box is rendered into.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QImage& image = ImageFor(ratio);
    if (!image.isNull()) {
        // Between the two densities (150 %, say) the sharper picture is
        // reduced, which needs smoothing to keep its lines even.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, image.devicePixelRatio() != ratio);
        painter.drawImage(QPoint(0, 0), image);
    }
    if (Draw)
        painter.drawImage(QPoint(0, 0), RenderedDrawing());
}
