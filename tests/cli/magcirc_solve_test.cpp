// SPDX-License-Identifier: GPL-3.0-or-later
// magcirc-solve as a script sees it: the built program is run with its
// arguments, and what it prints or writes is compared with the calculation
// done here in process through the window's own field texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/operating_point.h"
#include "core/steel_curves.h"
#include "io/kns_file.h"
#include "tests/core/circuit_fixture.h"
#include "tests/io/save_failure.h"

namespace magcirc {
namespace {

using testing::DefaultCurve;
using testing::DefaultFields;
using testing::RecordingSink;

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built program with the given arguments and environment and collects its exit code,
// standard output and standard error. A run that does not finish within 60 seconds, or ends
// abnormally, is recorded as a test failure. The streams are still read and returned, so the
// caller's own checks also report what came out.
Outcome Solve(const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Returns the path under the curves folder of the file that holds the named steel curve. The
// result of FindSteelCurve is dereferenced without a check, so the key must be one of the known
// curves.
QString CurveFile(const char* key)
{
    return QDir(QStringLiteral(MAGCIRC_CURVES_DIR))
        .filePath(QString::fromStdString(SteelCurveFileName(*FindSteelCurve(key))));
}

// The circuit as the main window would hold it: its own comma texts.
struct Reference {
    // The circuit entries as text, in the form the window's fields hold them, with commas as
    // decimal separators.
    BuildRequest request;
    MagnetizationCurve curve = DefaultCurve();

    // Starts from the window's default field texts, with every branch set to direction index 0.
    // That is the state a run with no options is compared against.
    Reference()
    {
        request.fields = DefaultFields();
        request.directionIndex = {0, 0, 0};
    }

    // Builds the circuit from the comma texts with ',' as the separator and solves it. Whatever
    // BuildCircuit reports goes to the caller's sink, so the series test can read the chart points
    // back from it.
    OperatingPointSolution Solution(RecordingSink& sink) const
    {
        BranchCharacteristics branches;
        return SolveOperatingPoint(BuildCircuit(curve, branches, request, ',', sink));
    }
    // Same result for callers that do not need the reported points; the sink is thrown away.
    OperatingPointSolution Solution() const
    {
        RecordingSink sink;
        return Solution(sink);
    }
};

// Requires an array of exactly the expected length, each entry a double equal to the expected
// value. The comparison is exact, so the program must write every number so that it reads back bit
// for bit.
void ExpectValues(const QJsonValue& json, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_TRUE(json.isArray()) << what;
    const QJsonArray array = json.toArray();
    ASSERT_EQ(array.size(), static_cast<qsizetype>(expected.size())) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(array[i].isDouble()) << what;
        EXPECT_EQ(array[i].toDouble(), expected[i]) << what << "[" << i << "]";
    }
}

// Every number of the document equals the solution's exactly.
void ExpectJsonIs(const QByteArray& text, const OperatingPointSolution& solution)
{
    // A parse error fails the check at once, so a broken document never reaches the comparisons
    // below.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = document.object();
    // QJsonObject::keys comes back sorted, so the list is written in sorted order. Any key missing
    // or extra fails the check.
    EXPECT_EQ(root.keys(), (QStringList{"operating_points", "range", "zero_intervals"}));
    ExpectValues(root["range"], {solution.RangeFrom, solution.RangeTo}, "range");

    const QJsonArray points = root["operating_points"].toArray();
    // The number of operating points must match before they are compared one by one, with the same
    // index.
    ASSERT_EQ(points.size(), static_cast<qsizetype>(solution.Points.size()));
    for (qsizetype r = 0; r < points.size(); ++r) {
        const QJsonObject json = points[r].toObject();
        const OperatingPoint& point = solution.Points[r];
        // Each point carries exactly these five keys. The sorted order puts the capital letters
        // before "flux" and "residual".
        EXPECT_EQ(json.keys(), (QStringList{"B", "H", "Um", "flux", "residual"}));
        EXPECT_EQ(json["Um"].toDouble(), point.Um);
        EXPECT_EQ(json["residual"].toDouble(), point.Residual);
        // Gathers one member of every branch state, in branch order, through a pointer to member.
        // One lambda thus builds the expected "flux", "B" and "H" arrays.
        const auto column = [&point](double BranchState::*member) {
            std::vector<double> values;
            for (const BranchState& state : point.Branch)
                values.push_back(state.*member);
            return values;
        };
        ExpectValues(json["flux"], column(&BranchState::Flux), "flux");
        ExpectValues(json["B"], column(&BranchState::B), "B");
        ExpectValues(json["H"], column(&BranchState::H), "H");
    }

    // Each interval where the weighted sum is zero is written as a two-number array [From, To].
    const QJsonArray zeros = root["zero_intervals"].toArray();
    ASSERT_EQ(zeros.size(), static_cast<qsizetype>(solution.ZeroIntervals.size()));
    for (qsizetype z = 0; z < zeros.size(); ++z) {
        ExpectValues(zeros[z], {solution.ZeroIntervals[z].From, solution.ZeroIntervals[z].To}, "zero interval");
    }
}

// A run with no options must use the window's defaults. It must print exactly this report and
// nothing on standard error, and its --json form must equal the in-process solution.
TEST(MagcircSolveTest, DefaultsAreTheWindowsCircuitAndCurve)
{
    const Outcome run = Solve({});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(QString::fromUtf8(run.out).toStdString(),
              "Кривая намагничивания: Кривая по умолчанию\n"
              "Характеристики ветвей охватывают Um от -403.323954473516 до 403.323954473516 А\n"
              "\n"
              "Рабочая точка: Um = 78.6040289882968 А (невязка суммы потоков -4.44089209850063E-16 Тл·см²)\n"
              "Ветвь          Ф, Тл·см²                 Ф, Вб              B, Тл             H, А/м\n"
              "1      -11.3222446574795  -0.00113222446574795  -1.45156982788199  -380.599818823145\n"
              "2       7.78389964823998  0.000778389964823998    1.5885509486204    1047.3459816054\n"
              "3       3.53834500923952  0.000353834500923952   0.84246309743798   50.2736774931089\n");

    const Outcome json = Solve({"--json"});
    ASSERT_EQ(json.status, 0);
    ExpectJsonIs(json.out, Reference().Solution());
}

// Runs each set of arguments once with the inherited environment and once under a Russian UTF-8
// locale. The output bytes must be the same, so the decimal point and number formatting never take
// the locale's comma. The set includes plain text, JSON and a run with a --gap value.
TEST(MagcircSolveTest, OutputDoesNotFollowTheUsersLocale)
{
    QProcessEnvironment russian = QProcessEnvironment::systemEnvironment();
    russian.insert("LANG", "ru_RU.UTF-8");
    russian.insert("LC_ALL", "ru_RU.UTF-8");
    for (const QStringList& arguments : {QStringList{}, QStringList{"--json"}, QStringList{"--gap", "0,0,0.2"}}) {
        const Outcome here = Solve(arguments);
        const Outcome there = Solve(arguments, russian);
        EXPECT_EQ(there.status, 0);
        EXPECT_EQ(there.out, here.out) << arguments.join(' ').toStdString();
    }
}

// One option test: a name for the test's title, the command-line arguments, and the change to a
// default Reference that expresses the same entries as the window would hold them.
struct OptionCase {
    const char* name;
    QStringList arguments;
    std::function<void(Reference&)> change;
};

// Lets GoogleTest print a case by its name instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const OptionCase& c)
{
    return out << c.name;
}

class MagcircSolveOptionTest : public ::testing::TestWithParam<OptionCase> {};

// The Reference is changed first, and the program then gets the case's arguments with --json
// appended. The two solutions must agree in every number.
TEST_P(MagcircSolveOptionTest, GivesTheWindowsResultForTheSameEntries)
{
    Reference reference;
    GetParam().change(reference);
    const Outcome run = Solve(GetParam().arguments + QStringList{"--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    ExpectJsonIs(run.out, reference.Solution());
}

// Writes three texts, one per branch with index 0 to 2, into the per-branch field that the pointer
// to member selects.
void SetFields(Reference& r, PerBranch<std::string> CircuitFieldTexts::*quantity,
               const std::array<const char*, 3>& texts)
{
    for (std::size_t k = 0; k < 3; ++k)
        (r.request.fields.*quantity)[k] = texts[k];
}

// The built-in curve for a known steel key; the lookup result is dereferenced without a check.
MagnetizationCurve Steel(const char* key)
{
    return SteelMagnetizationCurve(*FindSteelCurve(key));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MagcircSolveOptionTest,
    ::testing::Values(OptionCase{"Gap",
                                 {"--gap", "0.2,0,0.1"},
                                 [](Reference& r) {
                                     // The command line takes a point where the window takes a
                                     // comma: "0.2" on the command line is "0,2" in the field.
                                     SetFields(r, &CircuitFieldTexts::GapLength, {"0,2", "0", "0,1"});
                                 }},
                      OptionCase{"Length",
                                 {"--length", "0.1,0.2,0.3"},
                                 [](Reference& r) {
                                     SetFields(r, &CircuitFieldTexts::SteelLength, {"0,1", "0,2", "0,3"});
                                 }},
                      OptionCase{"Mmf",
                                 {"--mmf", "100,-20,30"},
                                 [](Reference& r) {
                                     SetFields(r, &CircuitFieldTexts::Mmf, {"100", "-20", "30"});
                                 }},
                      OptionCase{"Area",
                                 {"--area", "1,2.5,3e0"},
                                 [](Reference& r) {
                                     // An exponent form such as "3e0" must give the same value as
                                     // the field text "3".
                                     SetFields(r, &CircuitFieldTexts::CrossSection, {"1", "2,5", "3"});
                                 }},
                      OptionCase{"Weights",
                                 {"--weights", " 1, -1,0.5 "},
                                 [](Reference& r) {
                                     // Spaces around the values are accepted; " 1, -1,0.5 " stands
                                     // for the fields 1, -1 and 0,5.
                                     SetFields(r, &CircuitFieldTexts::Weight, {"1", "-1", "0,5"});
                                 }},
                      OptionCase{"Directions",
                                 {"--dir", "up,down, up"},
                                 [](Reference& r) {
                                     // As these cases and the defaults show, "up" selects
                                     // direction index 1 and "down" selects index 0. A space after
                                     // a comma is accepted here too.
                                     r.request.directionIndex = {1, 0, 1};
                                 }},
                      OptionCase{"SteelDefault", {"--steel", "default"}, [](Reference&) {}},
                      OptionCase{"Steel1411", {"--steel", "1411"}, [](Reference& r) { r.curve = Steel("1411"); }},
                      OptionCase{"SteelCast", {"--steel", "cast"}, [](Reference& r) { r.curve = Steel("cast"); }},
                      OptionCase{
                          "CurveFile", {"--curve", CurveFile("2013")}, [](Reference& r) { r.curve = Steel("2013"); }},
                      OptionCase{"Everything",
                                 {"--gap", "0.5,0,0", "--length", "0.2,0.1,0.3", "--mmf", "0,50,-40", "--area", "3,3,6",
                                  "--dir", "down,up,down", "--weights", "2,1,1", "--steel", "1511"},
                                 [](Reference& r) {
                                     // The fifteen texts run as gap, length, mmf, area and
                                     // weights, three per quantity, matching the option values
                                     // above with commas for points.
                                     r.request.fields = {"0,5", "0", "0", "0,2", "0,1", "0,3", "0", "50",
                                                         "-40", "3", "3", "6",   "2",   "1",   "1"};
                                     r.request.directionIndex = {0, 1, 0};
                                     r.curve = Steel("1511");
                                 }},
                      OptionCase{"AllWeightsZero",
                                 {"--weights", "0,0,0"},
                                 [](Reference& r) {
                                     // Zero weights still solve without an error; the JSON then
                                     // carries the result for a sum that is zero everywhere.
                                     SetFields(r, &CircuitFieldTexts::Weight, {"0", "0", "0"});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// With every weight zero the weighted sum vanishes for every Um. The program reports that as an
// interval over the whole range, with exit status 0.
TEST(MagcircSolveTest, IntervalAndNoOperatingPointAreResultsNotErrors)
{
    const Outcome zero = Solve({"--weights", "0,0,0"});
    EXPECT_EQ(zero.status, 0);
    EXPECT_TRUE(QString::fromUtf8(zero.out).endsWith(
        "\nСумма K1·Ф1 + K2·Ф2 + K3·Ф3 равна нулю при всех Um от -403.323954473516 до 403.323954473516 А\n"))
        << zero.out.toStdString();

    // A curve file holds its values bit for bit, even a curve that does not
    // pass through the origin: with every B positive the sum keeps its sign.
    QTemporaryDir folder;
    // A one-record curve of three points whose B values are all positive. The branch fluxes then
    // keep one sign, so the weighted sum never crosses zero.
    KnsRecord record;
    record.Count = 1;
    record.H = {-100, 0, 100};
    record.B = {0.5, 0.75, 1.0};
    const QString path = folder.filePath("positive.kns");
    WriteKnsFile(path, record);
    // Loading this file must succeed quietly and end with the report that there is no operating
    // point in the range.
    const Outcome none = Solve({"--curve", path});
    EXPECT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_TRUE(none.err.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(none.out).endsWith(
        "\nНет рабочей точки в пределах Um от 15.5 до 155.5 А: сумма K1·Ф1 + K2·Ф2 + K3·Ф3 не меняет знак\n"))
        << none.out.toStdString();

    // The same curve built by hand: one record whose last index is 2, over the three H and B
    // values copied from the record. The program's JSON for the file must match it.
    Reference reference;
    reference.curve.CurvePointCount = 1;
    reference.curve.CurveLastIndex = 2;
    std::copy_n(record.H.begin(), 3, reference.curve.CurveH.begin());
    std::copy_n(record.B.begin(), 3, reference.curve.CurveB.begin());
    const Outcome json = Solve({"--curve", path, "--json"});
    ExpectJsonIs(json.out, reference.Solution());
}

// Checks the --series file against the points the reference calculation sends to its sink, for the
// same steel and directions.
TEST(MagcircSolveTest, SeriesFileHoldsTheChartsSeriesExactly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("series.csv");
    // Creates an empty file at the path first, so the run must replace an existing file. The
    // temporary QFile closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);  // an older file is replaced
    const Outcome run = Solve({"--steel", "1211", "--dir", "down,up,down", "--series", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    Reference reference;
    reference.curve = Steel("1211");
    reference.request.directionIndex = {0, 1, 0};
    // Records each chart point the reference calculation emits, by series, for the comparison
    // below.
    RecordingSink sink;
    ExpectJsonIs(run.out, reference.Solution(sink));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // RFC 4180, as the chart window's point export writes: CRLF line ends.
    const QByteArray content = file.readAll();
    // Every '\n' must come as "\r\n"; a bare '\n' anywhere makes the counts differ.
    EXPECT_EQ(content.count('\n'), content.count("\r\n")) << "every line ends in CRLF";
    QList<QByteArray> lines = content.split('\n');
    // Splitting on '\n' leaves an empty last piece only when the file ends with a line break.
    ASSERT_EQ(lines.takeLast(), QByteArray()) << "the last row ends with a line break";
    // Each remaining line must end in '\r', which is removed before the cells are compared.
    for (QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    ASSERT_EQ(lines.takeFirst(), "series,Um,flux");
    // Series names indexed by ChartIndex. The loop below expects the rows grouped by series, in
    // the order of kAllCharacteristicsSeries.
    const std::vector<const char*> names{"phi1", "phi2", "phi3", "sum", "abscissa", "ordinate"};
    std::size_t row = 0;
    for (const CharacteristicsSeries series : kAllCharacteristicsSeries) {
        // The chart holds a series in ascending Um, equal Um as added.
        std::vector<testing::SinkEvent> expected = sink.PointsOf(series);
        // Sorts the recorded points by Um; the stable sort keeps points with equal Um in the order
        // they were added, as the chart holds them.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        ASSERT_FALSE(expected.empty()) << ChartIndex(series);
        for (const testing::SinkEvent& point : expected) {
            ASSERT_LT(row, static_cast<std::size_t>(lines.size()));
            const QList<QByteArray> cells = lines[row++].split(',');
            ASSERT_EQ(cells.size(), 3);
            EXPECT_EQ(cells[0], names[ChartIndex(series)]);
            // The cell text is parsed back and compared with SameDouble, so the file must keep
            // each recorded value.
            EXPECT_TRUE(testing::SameDouble(point.x, cells[1].toDouble())) << cells[1].toStdString();
            EXPECT_TRUE(testing::SameDouble(point.y, cells[2].toDouble())) << cells[2].toStdString();
        }
    }
    // Every row of the file has been matched, so the file holds no rows beyond the expected
    // series.
    EXPECT_EQ(row, static_cast<std::size_t>(lines.size()));
}

// One failing command line, named for the test title, with the exact message expected after the
// program name on standard error.
struct ErrorCase {
    const char* name;
    QStringList arguments;  // %1 stands for a scratch folder
    std::string message;    // %1 likewise
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c)
{
    return out << c.name;
}

class MagcircSolveErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Prepares a 100-byte file of zeros for a curve that is too short, and a folder named sub.pdf for
// a report saved onto a folder.
TEST_P(MagcircSolveErrorTest, SaysWhatIsWrongAndWritesNothing)
{
    QTemporaryDir folder;
    QFile shortFile(folder.filePath("short.kns"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, '\0'));
    shortFile.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub.pdf"));

    const QString series = folder.filePath("series.csv");
    // Every case also asks for a series file. The check at the end then proves that a rejected run
    // leaves no series file, not even a partial one.
    QStringList arguments{"--series", series};
    // Only texts containing %1 are filled in with the scratch folder's path; other arguments pass
    // unchanged.
    const auto inFolder = [&folder](const QString& text) {
        return text.contains("%1") ? text.arg(folder.path()) : text;
    };
    for (const QString& argument : GetParam().arguments)
        arguments << inFolder(argument);
    const Outcome run = Solve(arguments);
    // Exit status 2, nothing on standard output, and standard error holding exactly one line: the
    // program name, then the message.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    const QString message = inFolder(QString::fromStdString(GetParam().message));
    EXPECT_EQ(QString::fromUtf8(run.err).toStdString(), "magcirc-solve: " + message.toStdString() + "\n");
    // Only files are listed, so the sub.pdf folder does not count; short.kns must be the sole file
    // left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"short.kns"})
        << "nothing written, not even a partial series file";
}

// Template for a wrong number of comma-separated values: %1 takes the option name and %2 the count
// found.
const char* const kCountMessage =
    "параметр --%1: нужно 3 значения через запятую, по одному на ветвь, а задано %2 "
    "(дробная часть отделяется точкой, например 0.1)";

// Fills the option name and then the count. For example, "--gap 0,0,0,1" splits into four values,
// giving CountMessage("gap", 4).
std::string CountMessage(const char* option, int count)
{
    return QString::fromUtf8(kCountMessage).arg(QLatin1String(option)).arg(count).toStdString();
}

// Some rules these cases fix. A value that starts with "-" and looks like an option counts as
// missing, while "-20,21,0" counts as a value. An option error wins over --help and --version. A
// repeated option is refused, even under its short name. A very long text is cut to its first 100
// characters, an ellipsis and its last 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, MagcircSolveErrorTest,
    ::testing::Values(
        ErrorCase{"CommaAsDecimalSeparator", {"--gap", "0,0,0,1"}, CountMessage("gap", 4)},
        ErrorCase{"TooFewValues", {"--dir", "down,up"}, CountMessage("dir", 2)},
        ErrorCase{"NotANumber",
                  {"--length", "0.16,abc,0.23"},
                  "параметр --length: «abc» — не число (числа пишутся с точкой, например 0.1)"},
        ErrorCase{"EmptyValue",
                  {"--weights", "1,1,"},
                  "параметр --weights: «» — не число (числа пишутся с точкой, например 0.1)"},
        ErrorCase{"NumberOutOfRange",
                  {"--mmf", "1e999,0,0"},
                  "параметр --mmf: число «1e999» вне диапазона чисел двойной точности"},
        ErrorCase{"UnknownDirection",
                  {"--dir", "down,left,up"},
                  "параметр --dir: «left» — неизвестное направление; допустимы down (вниз) и up (вверх)"},
        ErrorCase{"UnknownSteel",
                  {"--steel", "1212"},
                  "параметр --steel: «1212» — неизвестная кривая; допустимы default, 1211, 1411, 1511, 2013, cast"},
        ErrorCase{"MissingCurveFile",
                  {"--curve", "%1/missing.kns"},
                  "параметр --curve: не удалось загрузить кривую намагничивания из файла «%1/missing.kns»: "
                  "файл не найден."},
        ErrorCase{"RefusedCurveFile",
                  {"--curve", "%1/short.kns"},
                  "параметр --curve: не удалось загрузить кривую намагничивания из файла «%1/short.kns»: "
                  "файл слишком короткий: его длина — 100, а запись кривой занимает 664 байта."},
        ErrorCase{"CurveAndSteel",
                  {"--curve", "%1/short.kns", "--steel", "1211"},
                  "параметры --curve и --steel исключают друг друга: укажите один из них"},
        ErrorCase{"BranchOverflow",
                  {"--length", "1e306,0.055,0.23"},
                  "параметры --gap, --length, --mmf, --area: магнитное напряжение или поток ветви вышли "
                  "за пределы чисел двойной точности"},
        ErrorCase{"SumOverflow",
                  {"--weights", "1e308,1e308,1"},
                  "параметр --weights: взвешенная сумма потоков вышла за пределы чисел двойной точности"},
        ErrorCase{"UnknownOption",
                  {"--gaps", "0,0,0"},
                  "неизвестный параметр --gaps; список параметров: magcirc-solve --help"},
        ErrorCase{"MissingValue", {"--gap"}, "параметр --gap: не указано значение"},
        ErrorCase{"OptionInPlaceOfAValue", {"--gap", "--json"}, "параметр --gap: не указано значение"},
        ErrorCase{
            "OptionWithValueInPlaceOfAValue", {"--series", "--mmf=1,2"}, "параметр --series: не указано значение"},
        ErrorCase{"ShortOptionInPlaceOfAValue", {"--steel", "-h"}, "параметр --steel: не указано значение"},
        ErrorCase{"EmptyCurveName", {"--curve", ""}, "параметр --curve: не указано имя файла"},
        ErrorCase{"EmptyCurveNameAfterEquals", {"--curve="}, "параметр --curve: не указано имя файла"},
        ErrorCase{"RepeatedSteel",
                  {"--steel", "1211", "--steel", "2013"},
                  "параметр --steel: задан несколько раз; укажите его один раз"},
        ErrorCase{"RepeatedWeights",
                  {"--weights", "1,1,1", "--weights=0,0,0"},
                  "параметр --weights: задан несколько раз; укажите его один раз"},
        ErrorCase{"RepeatedFlagUnderTwoNames",
                  {"-v", "--version"},
                  "параметр --version: задан несколько раз; укажите его один раз"},
        ErrorCase{"VersionWithABadOption", {"--version", "--gap", "x"}, CountMessage("gap", 1)},
        ErrorCase{"HelpWithABadOption",
                  {"--help", "--steel", "1212"},
                  "параметр --steel: «1212» — неизвестная кривая; допустимы default, 1211, 1411, 1511, 2013, cast"},
        ErrorCase{"VeryLongValueIsCut",
                  {"--steel", QString(100000, QLatin1Char('x'))},
                  "параметр --steel: «" + std::string(100, 'x') + "…" + std::string(60, 'x') +
                      "» — неизвестная кривая; допустимы default, 1211, 1411, 1511, 2013, cast"},
        ErrorCase{"VeryLongUnknownOptionIsCut",
                  {"--" + QString(100000, QLatin1Char('y'))},
                  "неизвестный параметр --" + std::string(100, 'y') + "…" + std::string(60, 'y') +
                      "; список параметров: magcirc-solve --help"},
        ErrorCase{"ValueForAFlag", {"--json=yes"}, "параметр --json: этот параметр не принимает значения"},
        ErrorCase{"StrayArgument",
                  {"0,0,0.1"},
                  "лишний аргумент «0,0,0.1»; значение пишется после имени параметра, например --gap 0,0,0.1"},
        ErrorCase{"SeriesIntoMissingFolder",
                  {"--chart", "%1/no/series.svg"},
                  "параметр --chart: не удалось сохранить файл «%1/no/series.svg»: папка «%1/no» не существует."},
        ErrorCase{"ChartOfUnknownType",
                  {"--chart", "%1/chart.gif"},
                  "параметр --chart: «%1/chart.gif» — тип рисунка задаётся расширением .png, .svg или .pdf"},
        ErrorCase{"ChartSizeMistyped",
                  {"--chart", "%1/chart.png", "--size", "688*453"},
                  "параметр --size: «688*453» — размер пишется как ШИРИНАxВЫСОТА в точках, от 1 до 10000, "
                  "например 688x453"},
        ErrorCase{"ChartSizeZero",
                  {"--chart", "%1/chart.png", "--size", "0x453"},
                  "параметр --size: «0x453» — размер пишется как ШИРИНАxВЫСОТА в точках, от 1 до 10000, "
                  "например 688x453"},
        ErrorCase{
            "SizeWithoutChart", {"--size", "100x100"}, "параметр --size: размер задаётся только вместе с --chart"},
        ErrorCase{"ReportNotPdf",
                  {"--report", "%1/report.txt"},
                  "параметр --report: «%1/report.txt» — отчёт пишется в файл .pdf"},
        ErrorCase{"ChartIntoMissingFolder",
                  {"--chart", "%1/no/chart.svg"},
                  "параметр --chart: не удалось сохранить файл «%1/no/chart.svg»: папка «%1/no» не существует."},
        ErrorCase{"ReportOntoAFolder",
                  {"--chart", "%1/chart.pdf", "--report", "%1/sub.pdf"},
                  "параметр --report: не удалось сохранить файл «%1/sub.pdf»: это папка, а не файл."}),
    [](const auto& info) { return std::string(info.param.name); });

// --help or -h prints the usage text and exits 0 even when other options follow. The text names
// every option and the default gap values. --version and -v print the program name and the build's
// version.
TEST(MagcircSolveTest, HelpAndVersion)
{
    for (const char* option : {"--help", "-h"}) {
        const Outcome run = Solve({option, "--gap", "0,0,0.2"});
        EXPECT_EQ(run.status, 0);
        const QString help = QString::fromUtf8(run.out);
        EXPECT_TRUE(help.startsWith("Использование: magcirc-solve [параметры]\n")) << option;
        for (const char* name : {"--gap", "--length", "--area", "--mmf", "--dir", "--weights", "--curve", "--steel",
                                 "--json", "--series", "--help", "--version"}) {
            EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
        }
        EXPECT_TRUE(help.contains("(по умолчанию 139.5,21,0)"));
    }
    for (const char* option : {"--version", "-v"}) {
        const Outcome run = Solve({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "magcirc-solve " MAGCIRC_VERSION "\n");
    }
}

// A negative first value is a value, not an option.
TEST(MagcircSolveTest, NegativeValueIsNoOption)
{
    // The window's field text "-20" and the command-line value "-20,21,0" must give the same
    // solution. The leading minus must not be read as an option.
    Reference reference;
    SetFields(reference, &CircuitFieldTexts::Mmf, {"-20", "21", "0"});
    const Outcome run = Solve({"--mmf", "-20,21,0", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ExpectJsonIs(run.out, reference.Solution());
}

// Everything in a folder, as names with the content of each file.
std::map<QString, QByteArray> FolderContent(const QString& path)
{
    // Maps each entry's name, hidden ones included, to its bytes. Entries that cannot be opened
    // get a fixed marker instead of content, so they still take part in the comparison.
    std::map<QString, QByteArray> content;
    for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile file(info.filePath());
        content[info.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return content;
}

// A run that fails while writing writes nothing: every output is written in
// full before the first takes its place, and an older file stays as it was.
TEST(MagcircSolveTest, FailedRunLeavesEveryOutputAsItWas)
{
    // An older series file with known content, and a snapshot of the folder, to compare against
    // after each failing run.
    QTemporaryDir folder;
    const QString series = folder.filePath("series.csv");
    QFile older(series);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older\n");
    older.close();
    const auto before = FolderContent(folder.path());

    // The calculation overflows; /proc cannot hold a file of ours, even for
    // root.
    const std::vector<std::pair<QStringList, const char*>> failing{
        {{"--weights", "1e308,1e308,1"}, "magcirc-solve: параметр --weights: "},
        {{"--chart", "/proc/magcirc-chart.png"},
         "magcirc-solve: параметр --chart: не удалось сохранить файл «/proc/magcirc-chart.png»: "}};
    // Each failing run also asks for the series at the older file's path. The folder must still
    // equal the snapshot, so the series file is neither replaced nor left half written.
    for (const auto& [arguments, message] : failing) {
        const Outcome run = Solve(QStringList{"--series", series} + arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(run.err).startsWith(QString::fromUtf8(message))) << run.err.toStdString();
        EXPECT_EQ(FolderContent(folder.path()), before);
    }

    // A full disk: the series fits, the report does not.
    {
        // The rest of the test is skipped when test::FileSizeLimit reports that it could not be
        // set. GTEST_SKIP returns from the test, so the final check is skipped too.
        test::FileSizeLimit limit(20000);
        if (!limit.ok())
            GTEST_SKIP() << "cannot set a file size limit here";
        // A series with a report: the run must fail on the report, and its message must name that
        // option.
        const Outcome full = Solve({"--series", series, "--report", folder.filePath("report.pdf")});
        EXPECT_EQ(full.status, 2);
        EXPECT_TRUE(QString::fromUtf8(full.err).contains("параметр --report: не удалось сохранить файл"))
            << full.err.toStdString();
    }
    // After the limit goes out of scope, the folder must still match the snapshot. Neither a new
    // series nor a part of the report may be left.
    EXPECT_EQ(FolderContent(folder.path()), before);
}

// A save onto a symbolic-link loop names the system's reason and leaves the
// links as they were.
TEST(MagcircSolveTest, SeriesOntoASymbolicLinkLoopIsRefused)
{
    // QFile::link(target, link) creates the link, so a points to b and b points back to a, and
    // opening either cannot reach a file.
    QTemporaryDir folder;
    const QString a = folder.filePath("a");
    const QString b = folder.filePath("b");
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    // With LC_ALL set to C, the system's reason comes out in English, so the message can be
    // compared exactly.
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.insert("LC_ALL", "C");
    const Outcome run = Solve({"--series", a}, plain);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(QString::fromUtf8(run.err).toStdString(),
              "magcirc-solve: параметр --series: не удалось сохранить файл «" + a.toStdString() +
                  "»: символьная ссылка не ведёт к файлу: Too many levels of symbolic links.\n");
    // The refused save must not replace or remove either link.
    EXPECT_EQ(QFileInfo(a).symLinkTarget(), b);
    EXPECT_EQ(QFileInfo(b).symLinkTarget(), a);
}

}  // namespace
}  // namespace magcirc
