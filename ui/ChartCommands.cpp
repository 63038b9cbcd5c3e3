// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QWidget>

#include "chart/TChart.h"
#include "chart/TChartParts.h"
#include "core/characteristics_series.h"
#include "io/whole_file.h"
#include "ui/ErrorReport.h"
#include "ui/ModalDialogs.h"

namespace {

// Makes a named action owned by window. Adding it to the window's action list makes it work as a
// shortcut and is also how it reaches the context menu built from that list.
QAction* AddCommand(QWidget& window, const QString& text, const QKeySequence& shortcut, const char* name)
{
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // The window never holds the focus itself: its chart does, or nothing.
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

// Pairs each chart series with its CSV title. A series takes names.SeriesTitles by position where
// that list is long enough, and its own Title otherwise. With two titles and three series, series
// 2 falls back to its Title.
std::vector<magcirc::CsvSeries> PointSeries(const TChart& chart, const ChartPointNames& names)
{
    std::vector<magcirc::CsvSeries> series;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const QString title =
            std::size_t(i) < names.SeriesTitles.size() ? names.SeriesTitles[std::size_t(i)] : chart.Series(i)->Title;
        series.push_back({title, chart.Series(i)});
    }
    return series;
}

}  // namespace

// Each handler runs inside Guarded and captures window and chart by reference. Window is the
// connection's context, so chart has to live at least as long as window does.
ChartCommands AddChartCommands(QWidget& window, TChart& chart, ChartPointNames names)
{
    ChartCommands commands{
        .CopyPicture = AddCommand(window, QStringLiteral("Копировать рисунок"), QKeySequence::Copy, "CopyPicture"),
        .SavePicture = AddCommand(window, QStringLiteral("Сохранить рисунок..."), QKeySequence::Save, "SavePicture"),
        .ExportPoints = AddCommand(window, QStringLiteral("Экспорт точек (CSV)..."), QKeySequence(), "ExportPoints"),
        .Print = AddCommand(window, QStringLiteral("Печать..."), QKeySequence::Print, "PrintChart"),
    };
    QObject::connect(commands.CopyPicture, &QAction::triggered, &window, [&chart] {
        Guarded([&chart] {
            QGuiApplication::clipboard()->setImage(
                magcirc::ChartImage(PaintedChartOf(chart), chart.size(), chart.devicePixelRatioF()));
        });
    });
    // The title is copied into the lambda because names is a by-value parameter that ends with
    // this call.
    QObject::connect(commands.SavePicture, &QAction::triggered, &window, [&window, &chart, title = names.PictureTitle] {
        Guarded([&window, &chart, &title] {
            const QString filters = magcirc::PictureDialogFilter();
            // The first filter, the text before the first ";;", is the starting choice. The chosen
            // filter then goes with the name to ChoosePictureTarget.
            QString chosenFilter = filters.section(QStringLiteral(";;"), 0, 0);
            const std::optional<QString> name = Dialogs().SaveFileNameAndFilter(&window, filters, chosenFilter);
            // A cancelled dialog writes nothing.
            if (!name)
                return;
            // The path and picture format are both derived from the name and the chosen filter.
            const magcirc::PictureTarget target = magcirc::ChoosePictureTarget(*name, chosenFilter);
            magcirc::SaveWholeFile(target.Path,
                                   magcirc::ChartPicture(PaintedChartOf(chart), chart.size(), target.Format, title),
                                   magcirc::messages::ExportRefused);
        });
    });
    // names is captured whole by copy, because the CSV needs its headers and its series titles.
    QObject::connect(commands.ExportPoints, &QAction::triggered, &window, [&window, &chart, names] {
        Guarded([&window, &chart, &names] {
            const std::optional<QString> name = Dialogs().SaveFileName(&window, magcirc::CsvDialogFilter());
            if (!name)
                return;
            magcirc::SaveWholeFile(magcirc::CsvSaveFileName(*name),
                                   magcirc::PointsCsv(names.XHeader, names.YHeader, PointSeries(chart, names)),
                                   magcirc::messages::ExportRefused);
        });
    });
    QObject::connect(commands.Print, &QAction::triggered, &window, [&window, &chart] {
        Guarded([&window, &chart] {
            QPrinter printer(QPrinter::HighResolution);
            // Landscape is set before the setup dialog, so it is what the dialog starts from.
            printer.setPageOrientation(QPageLayout::Landscape);
            // If the print setup is cancelled, nothing is printed.
            if (!Dialogs().PrintSetup(&window, printer))
                return;
            PrintChart(printer, chart);
        });
    });
    return commands;
}

ChartPointNames CharacteristicsPointNames()
{
    using enum magcirc::CharacteristicsSeries;
    // Titles are stored at ChartIndex positions, so each one lines up with its series in the
    // chart's order whatever order the enum lists them in.
    std::vector<QString> titles(magcirc::kCharacteristicsSeriesCount);
    titles[magcirc::ChartIndex(Branch1)] = QStringLiteral("Φ1(Um)");
    titles[magcirc::ChartIndex(Branch2)] = QStringLiteral("Φ2(Um)");
    titles[magcirc::ChartIndex(Branch3)] = QStringLiteral("Φ3(Um)");
    titles[magcirc::ChartIndex(Sum)] = QStringLiteral("ΣΦ(Um)");
    titles[magcirc::ChartIndex(AbscissaLine)] = QStringLiteral("Ось Um (Φ = 0)");
    titles[magcirc::ChartIndex(OrdinateLine)] = QStringLiteral("Ось Φ (Um = 0)");
    // The fields go in declaration order: picture title, X header, Y header, series titles.
    return {magcirc::CharacteristicsChartTitle(), QStringLiteral("Um, А"), QStringLiteral("Φ, Тл·см²"), titles};
}

ChartPointNames CurvePointNames()
{
    // The curve chart has a single series, so one title covers it.
    return {magcirc::CurveChartTitle(),
            QStringLiteral("H, А/м"),
            QStringLiteral("B, Тл"),
            {QStringLiteral("Кривая намагничивания B(H)")}};
}

void PrintChart(QPrinter& printer, const TChart& chart)
{
    // As the PDF picture is painted: a painter scaled to the printer's
    // resolution would still measure the labels in the printer's own dots.
    printer.setResolution(magcirc::kVectorDpi);
    // After the resolution change, the printer's width and height are the page measured in
    // kVectorDpi dots, and the chart is laid out over that size.
    magcirc::PaintChartOn(printer, PaintedChartOf(chart), QSize(printer.width(), printer.height()));
}
