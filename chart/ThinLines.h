// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QVarLengthArray>

class QPainter;
class QPen;

// The rectangles of thin lines filled in one call per colour. The raster
// engine sets a colour's fill up anew for every filled rectangle, and that
// set-up cost more than filling a grid line's pixels; gathered, it is set up
// once for all of them.
//
// What is gathered must reach the device before anything painted after it:
// the batch fills itself when the colour changes, before every stroke or
// shape drawn through it, and when it goes out of scope. Paint nothing past
// it while it holds rectangles.
class ThinLineBatch {
public:
    explicit ThinLineBatch(QPainter& painter);
    ThinLineBatch(const ThinLineBatch&) = delete;
    ThinLineBatch& operator=(const ThinLineBatch&) = delete;
    ~ThinLineBatch() { Fill(); }

    // Whether a stroke of `pen` along a pixel row or column can be filled here.
    bool Takes(const QPen& pen) const;

    void Add(const QRect& rect, const QColor& color);

    // Paints with the painter after what was gathered before.
    template <typename Paint>
    void Then(Paint&& paint)
    {
        Fill();
        paint(Painter);
    }

    // A line with the painter's pen, vertical at x = across or horizontal at
    // y = across, from `from` to `to` along it: gathered where it can be,
    // stroked otherwise.
    void StraightLine(bool vertical, double across, double from, double to);

private:
    void Fill();

    QPainter& Painter;
    const bool RasterPixels;
    QColor Color;
    QVarLengthArray<QRect, 64> Rects;
};
