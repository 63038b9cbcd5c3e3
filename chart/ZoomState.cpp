/*
 * Saves the four axes' scale settings before the first zoom or pan and puts them back on reset;
 * IsRestored keeps a later zoom from overwriting the saved copy.
 */
#include "chart/ZoomState.h"

void TZoomState::SaveIfRestored(const Axes& axes)
{
    if (!IsRestored)
        return;
    for (std::size_t i = 0; i < axes.size(); ++i)
        Saved[i] = axes[i]->Scale();
    IsRestored = false;
}

bool TZoomState::Restore(const Axes& axes)
{
    if (IsRestored)
        return false;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        TChartAxis& axis = *axes[i];
        const TAxisScale& saved = Saved[i];
        axis.Automatic = saved.Automatic;
        axis.AutomaticMinimum = saved.AutomaticMinimum;
        axis.AutomaticMaximum = saved.AutomaticMaximum;
        // Minimum and Maximum come back only for an axis saved as not automatic; an automatic one
        // keeps its current values.
        if (!saved.Automatic) {
            axis.Minimum = saved.Minimum;
            axis.Maximum = saved.Maximum;
        }
    }
    IsRestored = true;
    return true;
}
