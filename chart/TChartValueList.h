// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/ChartStyles.h"

#include <QString>
#include <vector>

// A growable list of doubles, one coordinate of a series' points.
class TChartValueList {
public:
    TChartValueList(QString name, TChartListOrder order) : Name(std::move(name)), Order(order) {}

    QString Name;
    TChartListOrder Order;
    double Multiplier = 1.0;
    bool DateTime = false;

    int Count() const { return static_cast<int>(Values.size()); }
    // The value as drawn (stored value times Multiplier).
    double Value(int index) const { return Values[static_cast<std::size_t>(index)] * Multiplier; }
    double operator[](int index) const { return Value(index); }
    const std::vector<double>& Stored() const { return Values; }

private:
    friend class TChartSeries;
    std::vector<double> Values;
};
