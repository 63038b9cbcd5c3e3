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
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!Picture.isNull())
        painter.drawImage(QPoint(0, 0), Picture);
    if (Draw)
        Draw(painter);
}
