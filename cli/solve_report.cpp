// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "io/csv.h"
#include "io/whole_file.h"

namespace magcirc::solve {

namespace {

// Names for scripts, in the chart's series order.
const std::array<const char*, kCharacteristicsSeriesCount> kSeriesNames{"phi1", "phi2",     "phi3",
                                                                        "sum",  "abscissa", "ordinate"};

QString Number(double value)
{
    return QString::fromStdString(FormatGeneral(value, '.'));
}

// Columns padded to their widest cell; the first column is left-aligned,
// the numbers right-aligned.
QString Aligned(const std::vector<QStringList>& rows)
{
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        widths.resize(std::max<std::size_t>(widths.size(), row.size()));
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            line += c == 0 ? row[c].leftJustified(widths[c]) : QStringLiteral("  ") + row[c].rightJustified(widths[c]);
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString PointTable(const OperatingPoint& point)
{
    std::vector<QStringList> rows{{QStringLiteral("Ветвь"), QStringLiteral("Φ, Тл·см²"), QStringLiteral("Φ, Вб"),
                                   QStringLiteral("B, Тл"), QStringLiteral("H, А/м")}};
    for (int k = 0; k < kBranchCount; ++k) {
        const BranchState& state = point.Branch[k];
        rows.push_back(
            {QString::number(k + 1), Number(state.Flux), Number(state.FluxWb), Number(state.B), Number(state.H)});
    }
    return Aligned(rows);
}

QJsonArray BranchArray(const OperatingPoint& point, double BranchState::*member)
{
    QJsonArray values;
    for (const BranchState& state : point.Branch)
        values.append(state.*member);
    return values;
}

}  // namespace

SeriesPoints ChartOrder(const SeriesPoints& added)
{
    SeriesPoints points = added;
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return points;
}

QString TableReport(const SolveCommand& command, const OperatingPointSolution& solution)
{
    QString text = QStringLiteral("Кривая намагничивания: ") + command.curveName + QLatin1Char('\n');
    const QString range = QStringLiteral("Um от ") + Number(solution.RangeFrom) + QStringLiteral(" до ") +
                          Number(solution.RangeTo) + QStringLiteral(" А");
    text += QStringLiteral("Характеристики ветвей охватывают ") + range + QStringLiteral("\n");

    const std::size_t count = solution.Points.size();
    for (std::size_t r = 0; r < count; ++r) {
        const OperatingPoint& point = solution.Points[r];
        text += QStringLiteral("\nРабочая точка");
        if (count > 1)
            text += QStringLiteral(" %1 из %2").arg(r + 1).arg(count);
        text += QStringLiteral(": Um = ") + Number(point.Um) + QStringLiteral(" А (невязка суммы потоков ") +
                Number(point.Residual) + QStringLiteral(" Тл·см²)\n");
        text += PointTable(point);
    }
    for (const ZeroInterval& zero : solution.ZeroIntervals) {
        text += QStringLiteral("\nСумма K1·Φ1 + K2·Φ2 + K3·Φ3 равна нулю при всех Um от ") + Number(zero.From) +
                QStringLiteral(" до ") + Number(zero.To) + QStringLiteral(" А\n");
    }
    if (!solution.HasOperatingPoint()) {
        text += QStringLiteral("\nНет рабочей точки в пределах ") + range +
                QStringLiteral(": сумма K1·Φ1 + K2·Φ2 + K3·Φ3 не меняет знак\n");
    }
    return text;
}

QByteArray JsonReport(const OperatingPointSolution& solution)
{
    QJsonArray points;
    for (const OperatingPoint& point : solution.Points) {
        points.append(QJsonObject{
            {QStringLiteral("Um"), point.Um},
            {QStringLiteral("flux"), BranchArray(point, &BranchState::Flux)},
            {QStringLiteral("flux_wb"), BranchArray(point, &BranchState::FluxWb)},
            {QStringLiteral("B"), BranchArray(point, &BranchState::B)},
            {QStringLiteral("H"), BranchArray(point, &BranchState::H)},
            {QStringLiteral("residual"), point.Residual},
        });
    }
    QJsonArray zeros;
    for (const ZeroInterval& zero : solution.ZeroIntervals)
        zeros.append(QJsonArray{zero.From, zero.To});
    const QJsonObject root{
        {QStringLiteral("operating_points"), points},
        {QStringLiteral("zero_intervals"), zeros},
        {QStringLiteral("range"), QJsonArray{solution.RangeFrom, solution.RangeTo}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray SeriesCsv(const CompletedBuild& build)
{
    std::vector<CsvPointRows> rows;
    for (const CharacteristicsSeries s : kAllCharacteristicsSeries)
        rows.push_back({QString::fromLatin1(kSeriesNames[ChartIndex(s)]), ChartOrder(build.Series(s))});
    return PointsCsv({QStringLiteral("series"), QStringLiteral("Um"), QStringLiteral("flux")}, rows);
}

namespace {

[[noreturn]] void FailOutput(const QString& option, const std::string& message)
{
    QString text = QString::fromStdString(message);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    throw Error((QStringLiteral("параметр --") + option + QStringLiteral(": ") + text).toStdString());
}

}  // namespace

void CheckOutputFiles(const SolveCommand& command)
{
    for (const auto& [option, path] : {std::pair{QStringLiteral("series"), command.seriesPath},
                                       std::pair{QStringLiteral("chart"), command.chartPath},
                                       std::pair{QStringLiteral("report"), command.reportPath}}) {
        if (path.isEmpty())
            continue;
        if (const std::string why = WhyCannotSaveTo(path); !why.empty())
            FailOutput(option, FillMessage(messages::ExportRefused, {{"file", ShownPath(path)}, {"reason", why}}));
    }
}

void WriteOutputFiles(const std::vector<OutputFile>& outputs)
{
    std::vector<FileToSave> files;
    for (const OutputFile& output : outputs)
        files.push_back({output.Path, output.Bytes});
    try {
        SaveWholeFiles(files, messages::ExportRefused);
    } catch (const FileNotSaved& error) {
        FailOutput(outputs[error.Index].Option, error.what());
    }
}

}  // namespace magcirc::solve
