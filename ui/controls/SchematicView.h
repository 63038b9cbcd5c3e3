// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schematic of the circuit as one picture: the pictures of the catalogue
// (kSchematicPictures) are its layers, painted in the catalogue's order, each
// at its box and clipped by it, at the density of the screen. A layer is
// addressed by the name the window's layout gives it ("Image1", "Image3" …
// "Image29") and shown or hidden on its own; whatever no shown layer covers
// shows the parent through. A screen reader gets one description of the
// whole schematic, and the keyboard reaches it with Tab.
#include <QImage>
#include <QRect>
#include <QStringView>
#include <QWidget>

#include <array>
#include <functional>

#include "pictures/schematic_catalogue.h"

class SchematicView : public QWidget {
    Q_OBJECT

public:
    explicit SchematicView(QWidget* parent = nullptr);

    class Layer {
    public:
        bool Visible() const { return Shown; }
        // Repaints the layer's box when the flag changes.
        void SetVisible(bool visible);
        // The picture at its natural size.
        const QImage& Image() const { return Picture; }
        QRect Box() const { return Entry->box; }
        const magcirc::SchematicPicture& Catalogue() const { return *Entry; }

    private:
        friend class SchematicView;
        SchematicView* View = nullptr;
        const magcirc::SchematicPicture* Entry = nullptr;
        bool Shown = true;
        QImage Picture;
        QImage DoubleDensity;
    };

    // Decodes the pictures at their natural size; the double-density ones
    // are decoded when a screen of twice the density first paints them.
    // Throws JpegDecodeError should an embedded picture be damaged.
    void LoadPictures();

    // The layer of a catalogue entry by the entry's index.
    Layer& LayerAt(std::size_t index) { return Layers[index]; }
    const Layer& LayerAt(std::size_t index) const { return Layers[index]; }
    // The layer of that name, or nullptr.
    Layer* FindLayer(QStringView name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const QImage& ImageFor(Layer& layer, qreal devicePixelRatio);

    std::array<Layer, magcirc::kSchematicPictures.size()> Layers;
};
