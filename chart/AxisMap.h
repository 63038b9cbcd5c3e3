#pragma once

// Maps axis values to pixels and back, linearly. StartPixel is where Minimum
// sits and EndPixel where Maximum sits (a vertical axis has EndPixel above
// StartPixel, so EndPixel < StartPixel).
class TAxisMap {
public:
    TAxisMap() = default;
    TAxisMap(double minimum, double maximum, double startPixel, double endPixel);

    double Minimum() const { return Min; }
    double Maximum() const { return Max; }
    double StartPixel() const { return Start; }
    double EndPixel() const { return End; }
    // Pixels from Minimum to Maximum, never negative.
    double PixelLength() const;

    double ToPixel(double value) const;
    double ToValue(double pixel) const;
    // Axis units covered by a move of the given number of pixels along the
    // direction from StartPixel to EndPixel.
    double ValueDistance(double pixels) const;

private:
    double Min = 0.0;
    double Max = 1.0;
    double Start = 0.0;
    double End = 1.0;
};
