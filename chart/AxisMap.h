// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

// The four axes of a chart by where they sit. The enumerators' order is the
// order in which an AxisArray is initialised.
enum class AxisPosition { Bottom, Top, Left, Right };

inline constexpr std::array<AxisPosition, 4> AxisPositions{AxisPosition::Bottom, AxisPosition::Top, AxisPosition::Left,
                                                           AxisPosition::Right};

// One value per axis, looked up by position: AxisArray<T> a{bottom, top,
// left, right}; a[AxisPosition::Left].
template <typename T>
struct AxisArray {
    std::array<T, 4> Items;

    T& operator[](AxisPosition position) { return Items[static_cast<std::size_t>(position)]; }
    const T& operator[](AxisPosition position) const { return Items[static_cast<std::size_t>(position)]; }
    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
};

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

using TAxisMaps = AxisArray<TAxisMap>;
