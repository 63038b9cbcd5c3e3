// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_pictures.h"

#include <QDate>

#include "chart/TChart.h"
#include "export/ChartExport.h"
#include "export/Report.h"
#include "ui/Fonts.h"
#include "ui/Unit2.h"

namespace magcirc::solve {

PictureFiles MakePictureFiles(const SolveCommand& command, const SeriesRecorder& series,
                              const OperatingPointSolution& solution)
{
    PictureFiles files;
    if (command.chartPath.isEmpty() && command.reportPath.isEmpty())
        return files;
    InstallFontResolution();
    TForm2 window;
    for (const CharacteristicsSeries s : kAllCharacteristicsSeries) {
        TLineSeries* target = window.Series(s);
        target->ClearPoints();
        for (const auto& [x, y] : series.ChartOrder(s))
            target->AddPoint(x, y);
    }
    const auto& ticked = command.request.ticked;
    window.SetOperatingPoint(solution, {ticked[0], ticked[1], ticked[2]});
    TChart& chart = *window.Chart1;
    if (!command.chartPath.isEmpty()) {
        const PictureTarget target = ChoosePictureTarget(command.chartPath, QString());
        files.Chart = ChartPicture(chart, QSize(command.chartWidth, command.chartHeight), target.Format);
    }
    if (!command.reportPath.isEmpty()) {
        const ReportInput input{command.request, '.', command.curve, QDate::currentDate()};
        files.Report = ReportPdf(input, chart);
    }
    return files;
}

}  // namespace magcirc::solve
