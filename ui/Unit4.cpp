// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit4.h"

#include "chart/ChartSetup.h"
#include "chart/TChart.h"
#include "chart/TChartParts.h"
#include "ui/ChartContextMenu.h"
#include "ui/CloseOnEscape.h"
#include "ui/ScreenReader.h"

// Set by CreateWindows and reset to null by DestroyWindows.
TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    CloseOnEscape(this);
    DescribeCurveChart(*this);
    move(213, 107);
    Chart1->Align = alClient;
    // SetUpCurveChart yields the single series that the curve rebuild and curve file load fill.
    Series1 = SetUpCurveChart(PartsOf(*Chart1));
    Commands = AddChartCommands(*this, *Chart1, CurvePointNames());
    AttachChartContextMenu(*this, *Chart1);
}
