// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that take a chart window's chart out of the program: copy
// the picture, save it (PNG, SVG, PDF), export its points (CSV), print it.
// They are the window's own actions with window-wide shortcuts, so the
// window's context menu, built from its action list, offers them too.
#include <QString>

#include <vector>

#include "export/ChartExport.h"

class QAction;
class QPrinter;
class QWidget;
class TChart;

// How the chart's points are named in the CSV file, and its pictures.
struct ChartPointNames {
    QString PictureTitle;
    QString XHeader;
    QString YHeader;
    std::vector<QString> SeriesTitles;  // per series, in the chart's order
};

struct ChartCommands {
    QAction* CopyPicture;
    QAction* SavePicture;
    QAction* ExportPoints;
    QAction* Print;
};

ChartCommands AddChartCommands(QWidget& window, TChart& chart, ChartPointNames names);

// The names of the characteristics chart's and the curve chart's points.
ChartPointNames CharacteristicsPointNames();
ChartPointNames CurvePointNames();

// The chart laid out over the printer's printable area, as vector graphics
// painted as the PDF picture is.
void PrintChart(QPrinter& printer, const TChart& chart);
