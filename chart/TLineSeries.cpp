// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/TLineSeries.h"

TChartSeries::TChartSeries() = default;

void TChartSeries::NotifyChanged() const
{
    // Changed is empty for a series no chart has hooked; then a change repaints nothing.
    if (Changed)
        Changed();
}

void TChartSeries::SetSeriesColor(const QColor& color)
{
    // An equal colour returns early, so no repaint follows.
    if (color == Color)
        return;
    Color = color;
    NotifyChanged();
}

void TChartSeries::ClearPoints()
{
    // All three lists are cleared together because AddPoint keeps them the same length, index for
    // index.
    XValues.Values.clear();
    YValues.Values.clear();
    Colors.clear();
    NotifyChanged();
}

// Scanning from the last point keeps appends cheap and puts a point after
// every point of equal X already stored, so equal X keep the order added.
int TChartSeries::InsertIndex(double x) const
{
    const std::vector<double>& xs = XValues.Values;
    const int count = static_cast<int>(xs.size());
    if (count == 0)
        return 0;
    switch (XValues.Order) {
    case loAscending:
        // Ascending with xs {1, 3, 3, 5}: x = 3 scans back from 5, stops at index 2, and returns
        // 3, after both threes; x = 0 returns 0.
        if (x >= xs.back())
            return count;
        for (int i = count - 1; i >= 0; --i)
            if (xs[static_cast<std::size_t>(i)] <= x)
                return i + 1;
        return 0;
    case loDescending:
        if (x <= xs.back())
            return count;
        for (int i = count - 1; i >= 0; --i)
            if (xs[static_cast<std::size_t>(i)] >= x)
                return i + 1;
        return 0;
    // loNone appends in arrival order.
    case loNone:
        break;
    }
    return count;
}

int TChartSeries::AddPoint(double x, double y, const QColor& color)
{
    const int index = InsertIndex(x);
    // The same index in all three lists keeps a point's X, Y and colour together; later points
    // shift up by one.
    const auto at = static_cast<std::ptrdiff_t>(index);
    XValues.Values.insert(XValues.Values.begin() + at, x);
    YValues.Values.insert(YValues.Values.begin() + at, y);
    Colors.insert(Colors.begin() + at, color);
    NotifyChanged();
    return index;
}

QColor TChartSeries::ValueColor(int index) const
{
    const QColor& own = PointColor(index);
    return IsDefaultColor(own) ? Color : own;
}

TLineSeries::TLineSeries() = default;
