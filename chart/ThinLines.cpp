// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ThinLines.h"

#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Whether the painter strokes exactly as the raster engine does on whole
// device pixels: a raster device, no scaling, no smoothing. There the pixels
// of a thin solid line along a pixel row or column are known, and filling
// them as a rectangle costs a fraction of the stroker's work.
bool FillsThinLines(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           !painter.testRenderHint(QPainter::Antialiasing) && transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
}

bool IsThinSolid(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && pen.isCosmetic() && pen.widthF() <= 1 &&
           pen.brush().style() == Qt::SolidPattern;
}

}  // namespace

ThinLineBatch::ThinLineBatch(QPainter& painter) : Painter(painter), RasterPixels(FillsThinLines(painter)) {}

bool ThinLineBatch::Takes(const QPen& pen) const
{
    return RasterPixels && IsThinSolid(pen);
}

void ThinLineBatch::Add(const QRect& rect, const QColor& color)
{
    if (!Rects.isEmpty() && color != Color)
        Fill();
    Color = color;
    Rects.append(rect);
}

void ThinLineBatch::Fill()
{
    if (Rects.isEmpty())
        return;
    const QPen pen = Painter.pen();
    const QBrush brush = Painter.brush();
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Color);
    Painter.drawRects(Rects.constData(), static_cast<int>(Rects.size()));
    Painter.setPen(pen);
    Painter.setBrush(brush);
    Rects.clear();
}

// A one-pixel cosmetic stroke covers the pixel column (row) under `across`
// and the pixels whose centres lie between the ends; a rectangle filled
// over them draws the same.
void ThinLineBatch::StraightLine(bool vertical, double across, double from, double to)
{
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    constexpr double reach = 1e6;  // whole pixels convert to int safely
    if (high > low && std::fabs(across) < reach && std::fabs(low) < reach && std::fabs(high) < reach &&
        Takes(Painter.pen())) {
        const int line = static_cast<int>(std::floor(across));
        const int first = static_cast<int>(std::floor(low + 0.5));
        const int length = static_cast<int>(std::floor(high + 0.5)) - first;
        if (length > 0)
            Add(vertical ? QRect(line, first, 1, length) : QRect(first, line, length, 1), Painter.pen().color());
        return;
    }
    Then([&](QPainter& painter) {
        if (vertical)
            painter.drawLine(QLineF(across, from, across, to));
        else
            painter.drawLine(QLineF(from, across, to, across));
    });
}
