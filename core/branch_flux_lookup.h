// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flux of one branch at any magnetic voltage: linear between table
// points, held at the end values outside the table.
#include <array>

#include "branch_characteristics.h"

namespace magcirc {

// k is the branch, 1..3; lastIndex is CurveLastIndex.
double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int k, double um);

// The same lookup for the many calls of one build: it notes once which
// tables never fall, and in those keeps a cursor on the segment last found.
// The walk asks for rising voltages, so the cursor mostly stays or steps
// once; a voltage below the last one moves it back. Its answers are exactly
// those of BranchFluxAt, in any order of calls. The tables must not change
// while it is in use.
class BranchFluxLookup {
public:
    BranchFluxLookup(const BranchCharacteristics& branches, int lastIndex);
    double At(int k, double um) const;

private:
    const BranchCharacteristics& branches_;
    int lastIndex_;
    std::array<bool, kBranchCount> nonDecreasing_{};
    // The last index whose voltage lay strictly below the voltage asked last;
    // moving it changes no answer, so At stays a const question.
    mutable std::array<int, kBranchCount> below_{};
};

}  // namespace magcirc
