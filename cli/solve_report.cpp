// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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

// Always uses a point as separator, whatever the system locale, unlike the picture note.
QString Number(double value)
{
    return QString::fromStdString(FormatGeneral(value, '.'));
}

// Columns padded to their widest cell; the first column is left-aligned,
// the numbers right-aligned.
QString Aligned(const std::vector<QStringList>& rows)
{
    // Widths grow to the longest row, so rows with fewer cells are allowed and just end early.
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
            // The first cell is padded on the right; every other cell gets two spaces and is
            // padded on the left. For example, with a header "Ветвь" of width 5, a branch number
            // "1" becomes "1    ".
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
    // One row per branch, numbered from 1, under the header row.
    for (int k = 0; k < kBranchCount; ++k) {
        const BranchState& state = point.Branch[k];
        rows.push_back(
            {QString::number(k + 1), Number(state.Flux), Number(state.FluxWb), Number(state.B), Number(state.H)});
    }
    return Aligned(rows);
}

// `member` selects the field read from each branch, so one helper serves flux, Wb flux, B and H.
QJsonArray BranchArray(const OperatingPoint& point, double BranchState::*member)
{
    QJsonArray values;
    for (const BranchState& state : point.Branch)
        values.append(state.*member);
    return values;
}

// How far a build got: the abscissa line is drawn once all branch points
// are computed. Everything else the build hands on comes with its result.
class AbscissaWatch final : public BuildSink {
public:
    bool Reached = false;

    void ClearSeries(CharacteristicsSeries) override {}
    void AddPoint(CharacteristicsSeries series, double, double) override
    {
        // Once the abscissa line gets a point the flag stays set; later series cannot clear it.
        Reached = Reached || series == CharacteristicsSeries::AbscissaLine;
    }
    void AppendMemoLine(std::string_view) override {}
    void ShowChart() override {}
};

// JsonNumber's text into `buffer`, its length returned: a whole double that
// a JSON value holds as an integer is written as one, any other as the
// shortest text that reads back, in the shorter of the plain and the
// exponent forms, as QJsonDocument writes it.
std::size_t JsonNumberText(double value, std::array<char, 32>& buffer)
{
    // Up to 2^53 every integer is exact in a double, so the cast to int64 below cannot overflow or
    // lose digits.
    constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
    // NaN fails the trunc test. Infinity passes it but fails the magnitude test, so both reach the
    // Qt path below. A negative zero passes and is written as "0".
    if (std::trunc(value) == value && std::abs(value) <= kExactIntegers) {
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<std::int64_t>(value));
        return static_cast<std::size_t>(end.ptr - buffer.data());
    }
    // Beyond 2^53 the plain form differs (Qt pads the shortest digits with
    // zeros where the library writes every digit); so rare a case takes Qt's
    // own path.
    if (std::abs(value) > kExactIntegers || !std::isfinite(value)) {
        const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
        std::copy(text.begin(), text.end(), buffer.begin());
        return static_cast<std::size_t>(text.size());
    }
    // With no format, to_chars writes the shortest round-trip digits in whichever of the fixed and
    // scientific forms is shorter. For example, 0.1 gives "0.1" and 1e-7 gives "1e-07".
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return static_cast<std::size_t>(end.ptr - buffer.data());
}

}  // namespace

// Overflow is the only error expected here. The watch tells where it struck: after the abscissa
// line was drawn, all branch points existed, so the overflow came from the weighted sum of fluxes;
// before it, from a branch's own numbers.
CompletedBuild BuildCommand(const SolveCommand& command)
{
    BranchCharacteristics branches;
    AbscissaWatch watch;
    try {
        return BuildCircuit(command.curve, branches, command.request, '.', watch);
    } catch (const Error& error) {
        // Any other error keeps its text behind a generic "calculation failed" prefix.
        if (std::string_view(error.what()) != messages::FloatingPointOverflow.Text) {
            throw Error(std::string("расчёт не выполнен: ") + error.what());
        }
        if (watch.Reached) {
            throw Error("параметр --weights: взвешенная сумма потоков вышла за пределы чисел двойной точности");
        }
        throw Error(
            "параметры --gap, --length, --mmf, --area: магнитное напряжение или поток ветви вышли "
            "за пределы чисел двойной точности");
    }
}

// Sorts a copy by Um only, and stably. For example, (2,a),(1,b),(2,c) becomes (1,b),(2,a),(2,c).
SeriesPoints ChartOrder(const SeriesPoints& added)
{
    SeriesPoints points = added;
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return points;
}

// The curve line and the range come first. Then each operating point gets its table, with "r of n"
// added only when there is more than one point. Zero intervals follow, and a closing line appears
// when no operating point exists in the range.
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
    // QJsonObject keeps its keys sorted, so the written key order differs from the order listed
    // here.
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
    // The compact form plus a newline makes one JSON line per report.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

// Shares JsonNumberText with AppendJsonRecord, so single numbers and batch records format numbers
// identically.
QByteArray JsonNumber(double value)
{
    std::array<char, 32> buffer;
    return QByteArray(buffer.data(), static_cast<qsizetype>(JsonNumberText(value, buffer)));
}

void AppendJsonRecord(QByteArray& out, const OperatingPointSolution& solution, int line)
{
    std::array<char, 32> buffer;
    // One buffer serves every number; each number is appended to `out` before the buffer is
    // reused.
    const auto number = [&](double value) { out.append(buffer.data(), JsonNumberText(value, buffer)); };
    const auto pair = [&](double a, double b) {
        out += '[';
        number(a);
        out += ',';
        number(b);
        out += ']';
    };
    // Writes exactly three entries, branches 0 to 2.
    const auto branches = [&](const OperatingPoint& point, double BranchState::*member) {
        out += '[';
        number(point.Branch[0].*member);
        out += ',';
        number(point.Branch[1].*member);
        out += ',';
        number(point.Branch[2].*member);
        out += ']';
    };
    // The keys in the order QJsonDocument writes them: sorted.
    out += "{\"line\":";
    // The line number passes through the double path, which writes whole numbers in integer form.
    number(line);
    out += ",\"operating_points\":[";
    for (std::size_t r = 0; r < solution.Points.size(); ++r) {
        const OperatingPoint& point = solution.Points[r];
        // Each point after the first is preceded by a comma. Inside a point the keys run B, H, Um,
        // flux, flux_wb, residual, the sorted byte order in which uppercase letters come before
        // lowercase.
        out += r == 0 ? "{\"B\":" : ",{\"B\":";
        branches(point, &BranchState::B);
        out += ",\"H\":";
        branches(point, &BranchState::H);
        out += ",\"Um\":";
        number(point.Um);
        out += ",\"flux\":";
        branches(point, &BranchState::Flux);
        out += ",\"flux_wb\":";
        branches(point, &BranchState::FluxWb);
        out += ",\"residual\":";
        number(point.Residual);
        out += '}';
    }
    // The outer keys line, operating_points, range, zero_intervals are likewise in sorted order.
    out += "],\"range\":";
    pair(solution.RangeFrom, solution.RangeTo);
    out += ",\"zero_intervals\":[";
    for (std::size_t z = 0; z < solution.ZeroIntervals.size(); ++z) {
        if (z > 0)
            out += ',';
        pair(solution.ZeroIntervals[z].From, solution.ZeroIntervals[z].To);
    }
    out += "]}\n";
}

// One block per series in the kAllCharacteristicsSeries order, named by its chart index and given
// in chart order, so the file matches the chart.
QByteArray SeriesCsv(const CompletedBuild& build)
{
    std::vector<CsvPointRows> rows;
    for (const CharacteristicsSeries s : kAllCharacteristicsSeries)
        rows.push_back({QString::fromLatin1(kSeriesNames[ChartIndex(s)]), ChartOrder(build.Series(s))});
    return PointsCsv({QStringLiteral("series"), QStringLiteral("Um"), QStringLiteral("flux")}, rows);
}

namespace {

// The message's first letter is lowercased because it is appended after "parameter --option: ".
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
    // The options are checked in the order series, chart, report; empty paths are skipped, and the
    // first file that cannot be saved throws.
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
        // `files` was built one-to-one from `outputs` in the same order, so the failed file's
        // index also picks its option.
        FailOutput(outputs[error.Index].Option, error.what());
    }
}

}  // namespace magcirc::solve
