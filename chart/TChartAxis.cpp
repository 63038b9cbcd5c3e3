// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/TChartAxis.h"

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    // All three automatic flags are cleared, so the given range stays fixed on every side.
    Automatic = false;
    AutomaticMinimum = false;
    AutomaticMaximum = false;
    Minimum = minimum;
    Maximum = maximum;
}

TAxisScale TChartAxis::Scale() const
{
    // The five fields are copied in TAxisScale's order, so SetScale with this value puts the same
    // settings back.
    return {Automatic, AutomaticMinimum, AutomaticMaximum, Minimum, Maximum};
}

void TChartAxis::SetScale(const TAxisScale& scale)
{
    Automatic = scale.Automatic;
    AutomaticMinimum = scale.AutomaticMinimum;
    AutomaticMaximum = scale.AutomaticMaximum;
    Minimum = scale.Minimum;
    Maximum = scale.Maximum;
}
