// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The circuit the program starts with: the values behind the main window's
// initial field texts, and the defaults of magcirc-solve.
#include <array>

#include "core/branch_characteristics.h"

namespace magcirc {

inline constexpr CircuitParameters kDefaultCircuitParameters{
    .GapLength = {0, 0, 0.1},
    .SteelLength = {0.16, 0.055, 0.23},
    .Mmf = {139.5, 21, 0},
    .CrossSection = {7.8, 4.9, 4.2},
    .Weight = {1, 1, 1},
};

// Item indices of the direction boxes: 0 "Вниз" (down), 1 "Вверх" (up).
inline constexpr int kDirectionDown = 0;
inline constexpr int kDirectionUp = 1;
inline constexpr std::array<int, kBranchCount> kDefaultDirectionIndex{kDirectionDown, kDirectionDown, kDirectionDown};

}  // namespace magcirc
