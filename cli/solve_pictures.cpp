// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_pictures.h"

#include <QDate>
#include <QFont>
#include <QLocale>

#include "chart/ChartModel.h"
#include "chart/ChartSetup.h"
#include "export/ChartExport.h"
#include "export/Report.h"
#include "pictures/font_families.h"

namespace magcirc::solve {

namespace {

// The note's numbers as the window writes them: with the user's separator
// where it is one ASCII character, else with a point.
char UserDecimalSeparator()
{
    // Qt gives the decimal point as a string, which may be longer than one character or outside
    // ASCII; either case falls back to a point so the note's `char` separator is always one ASCII
    // byte.
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

}  // namespace

PictureFiles MakePictureFiles(const SolveCommand& command, const CompletedBuild& build)
{
    PictureFiles files;
    // Neither --chart nor --report was given, so no chart model is built and both byte arrays come
    // back empty.
    if (command.chartPath.isEmpty() && command.reportPath.isEmpty())
        return files;
    ChartModel chart;
    // The characteristics window's font.
    chart.Look.Font = WithInstalledFamilies(QFont(QStringLiteral("MS Sans Serif"), 8));
    FillCharacteristicsSeries(SetUpCharacteristicsChart(chart.Parts()), build);
    const DrawnSeries& drawn = build.Drawn();
    // The marks go on the build's first three drawn series, and the note uses the user's
    // separator, as the window shows them.
    chart.Overlay = {OperatingPointMarks(build.OperatingPoints(), {drawn[0], drawn[1], drawn[2]}),
                     OperatingPointNote(build.OperatingPoints(), UserDecimalSeparator())};
    if (!command.chartPath.isEmpty()) {
        // The picture format follows the chart path, whose extension the command restricts to
        // .png, .svg or .pdf.
        const PictureTarget target = ChoosePictureTarget(command.chartPath, QString());
        files.Chart = ChartPicture(chart.Painted(), QSize(command.chartWidth, command.chartHeight), target.Format,
                                   CharacteristicsChartTitle());
    }
    if (!command.reportPath.isEmpty())
        files.Report = ReportPdf(build, QDate::currentDate(), chart.Painted(), command.steelName);
    return files;
}

}  // namespace magcirc::solve
