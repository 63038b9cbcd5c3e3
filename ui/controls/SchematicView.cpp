// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/SchematicView.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

SchematicView::SchematicView(QWidget* parent) : QWidget(parent)
{
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        Layers[i].View = this;
        Layers[i].Entry = &magcirc::kSchematicPictures[i];
    }
    setFocusPolicy(Qt::TabFocus);
}

void SchematicView::Layer::SetVisible(bool visible)
{
    if (visible == Shown)
        return;
    Shown = visible;
    View->update(Entry->box);
}

void SchematicView::LoadPictures()
{
    for (Layer& layer : Layers) {
        layer.Picture = magcirc::SchematicImagePicture(layer.Entry->image);
        layer.DoubleDensity = QImage();
    }
    update();
}

SchematicView::Layer* SchematicView::FindLayer(QStringView name)
{
    for (Layer& layer : Layers) {
        if (name == QLatin1String(layer.Entry->objectName.data(), qsizetype(layer.Entry->objectName.size())))
            return &layer;
    }
    return nullptr;
}

const QImage& SchematicView::ImageFor(Layer& layer, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1)
        return layer.Picture;
    if (layer.DoubleDensity.isNull()) {
        // A painter is no place for an error: should the sharper picture be
        // unusable, the layer keeps showing the ordinary one, enlarged.
        try {
            layer.DoubleDensity = magcirc::SchematicImagePicture(layer.Entry->image, 2);
        } catch (...) {
            layer.DoubleDensity = layer.Picture;
        }
    }
    return layer.DoubleDensity;
}

void SchematicView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The density of what is painted on: the screen's backing store, or an
    // image the view is rendered into.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    for (Layer& layer : Layers) {
        if (!layer.Shown)
            continue;
        const QImage& image = ImageFor(layer, ratio);
        if (image.isNull())
            continue;
        painter.save();
        painter.setClipRect(layer.Entry->box);
        // Between the two densities (150 %, say) the sharper picture is
        // reduced, which needs smoothing to keep its lines even.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, image.devicePixelRatio() != ratio);
        painter.drawImage(layer.Entry->box.topLeft(), image);
        painter.restore();
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void SchematicView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SchematicView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
