#pragma once
// The flux of one branch at any magnetic voltage: linear between table
// points, held at the end values outside the table.
#include "branch_characteristics.h"

namespace magcirc {

// k is the branch, 1..3; lastIndex is CurveLastIndex.
double BranchFluxAt(const BranchCharacteristics& branches, int lastIndex, int k, double um);

}  // namespace magcirc
