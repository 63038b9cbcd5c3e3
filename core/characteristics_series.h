// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six series of the characteristics chart, in the order the chart holds
// them (and paints them): the three branches, their weighted sum, and the two
// lines that stand for the coordinate axes.
#include <array>
#include <cstddef>

namespace magcirc {

enum class CharacteristicsSeries { Branch1, Branch2, Branch3, Sum, AbscissaLine, OrdinateLine };

inline constexpr std::size_t kCharacteristicsSeriesCount = 6;

inline constexpr std::array<CharacteristicsSeries, kCharacteristicsSeriesCount> kAllCharacteristicsSeries{
    CharacteristicsSeries::Branch1, CharacteristicsSeries::Branch2,      CharacteristicsSeries::Branch3,
    CharacteristicsSeries::Sum,     CharacteristicsSeries::AbscissaLine, CharacteristicsSeries::OrdinateLine};

// The position of the series in the chart's order.
constexpr std::size_t ChartIndex(CharacteristicsSeries series)
{
    return static_cast<std::size_t>(series);
}

// The series of branch k, counted from 0 like every per-branch array.
constexpr CharacteristicsSeries BranchSeries(int k)
{
    return kAllCharacteristicsSeries.at(static_cast<std::size_t>(k));
}

}  // namespace magcirc
