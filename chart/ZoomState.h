#pragma once

#include "chart/TChartAxis.h"

#include <array>

// Whether the axis scales are the saved ones, and the saved copy. A zoom or
// pan calls SaveIfRestored before changing any axis; ResetZoom calls Restore.
class TZoomState {
public:
    using Axes = std::array<TChartAxis*, 4>;

    bool Restored() const { return IsRestored; }

    // Saves the four axes' scale settings unless they were already saved
    // since the last restore.
    void SaveIfRestored(const Axes& axes);

    // Puts the saved settings back if the chart is not restored. Returns
    // whether any axis was touched.
    bool Restore(const Axes& axes);

private:
    bool IsRestored = true;
    std::array<TAxisScale, 4> Saved{};
};
