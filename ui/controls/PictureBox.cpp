#include "ui/controls/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::SetImage(const QImage& image)
{
    Picture = image;
    update();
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
    if (!Picture.isNull())
        painter.drawImage(QPoint(0, 0), Picture);
    if (Draw)
        painter.drawImage(QPoint(0, 0), RenderedDrawing());
}
