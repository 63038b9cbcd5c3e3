// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/AxisLabels.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

// A label shaped and laid out once, as QPainter::drawText lays out one line.
struct LaidOutLabel {
    QTextLayout Layout;
    double Width = 0;   // the line's natural width
    double Height = 0;  // its ascent and descent
};

// The chart's texts measured and laid out, kept from paint to paint:
// shaping a text is most of what measuring or drawing it costs, and every
// layout and repaint meets the same few labels again. A chart owns one and
// clears it when its font or its screen changes; a few fonts and devices
// are in use at a time (the window's, an image's, perhaps a printer's),
// each kept apart.
class LabelTextCache {
public:
    // The text's layout in the font as resolved for the device (the screen
    // when device is null).
    std::shared_ptr<const LaidOutLabel> Layout(const QString& text, const QFont& font, const QPaintDevice* device);
    // QFontMetricsF::horizontalAdvance of the text in that font there.
    double Width(const QString& text, const QFont& font, const QPaintDevice* device);

    void Clear() { Kept.clear(); }

private:
    struct ForFont {
        QFont Font;
        int DeviceType = 0;
        int Dpi = 0;
        QHash<QString, std::shared_ptr<const LaidOutLabel>> Layouts;
        QHash<QString, double> Widths;
    };
    ForFont& For(const QFont& font, const QPaintDevice* device);

    std::vector<std::unique_ptr<ForFont>> Kept;
};

// Label sizes in this font as drawn on the device (the screen when device is
// null), for laying a chart out for that device; the cache and the device
// must outlive the measure.
TLabelMeasure MeasureOn(const QFont& font, const QPaintDevice* device, LabelTextCache& cache);

// The pixels QPainter::drawText(box, alignment, text) paints for a text of
// one line, from the text's kept layout.
void DrawLabelText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text,
                   LabelTextCache& cache);

// The size of the lines as one text of them, joined by line breaks, at the
// top left: what QFontMetricsF(font).boundingRect gives for it.
QSizeF TextLinesSize(const QStringList& lines, const QFont& font, LabelTextCache& cache);
// The pixels QPainter::drawText(box, Qt::AlignLeft | Qt::AlignTop, text)
// paints for that text, from the kept layouts of its lines.
void DrawTextLines(QPainter& painter, const QRectF& box, const QStringList& lines, LabelTextCache& cache);
