// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into the calculation: plain values in, plain values out.
// Every number the page shows or reads goes through the program's own
// number text here, so the page computes and prints exactly as the desktop.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/build.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/operating_point_text.h"
#include "core/steel_curves.h"
#include "core/worked_solution.h"
#include "io/kns_record.h"

namespace {

using emscripten::val;
using namespace magcirc;

// The page accepts a comma or a point whatever the browser's language, and
// hands every text on to the calculation with a point.
constexpr char kCanonicalSeparator = '.';

char Separator(const val& text)
{
    const std::string s = text.as<std::string>();
    return s.empty() ? kCanonicalSeparator : s.front();
}

// A text with a comma as its separator becomes the same number with a
// point; a text that reads with neither stays as typed, so that a message
// quotes what the user typed.
std::string WithPoint(std::string text)
{
    try {
        ParseFloat(text, ',');
        std::replace(text.begin(), text.end(), ',', kCanonicalSeparator);
    } catch (const Error&) {
    }
    return text;
}

val Failure(const std::string& message)
{
    val result = val::object();
    result.set("message", message);
    return result;
}

// A copy as a Float64Array: one copy instead of a call per number.
val Numbers(std::span<const double> values)
{
    return val::global("Float64Array")
        .new_(emscripten::typed_memory_view(values.size(), values.data()))
        .call<val>("slice");
}

val Strings(const std::vector<std::string>& lines)
{
    val array = val::array();
    for (const std::string& line : lines)
        array.call<void>("push", line);
    return array;
}

std::vector<std::string> StringVector(const val& array)
{
    return emscripten::vecFromJSArray<std::string>(array);
}

// {count, h: [41], b: [41]}, the store's mirrored layout.
val CurveObject(std::int32_t count, std::span<const double, kCurveCapacity> h,
                std::span<const double, kCurveCapacity> b)
{
    val curve = val::object();
    curve.set("count", count);
    curve.set("h", Numbers(h));
    curve.set("b", Numbers(b));
    return curve;
}

MagnetizationCurve CurveFrom(const val& object)
{
    MagnetizationCurve curve;
    curve.CurvePointCount = object["count"].as<std::int32_t>();
    curve.CurveLastIndex = 2 * curve.CurvePointCount;
    const std::vector<double> h = emscripten::convertJSArrayToNumberVector<double>(object["h"]);
    const std::vector<double> b = emscripten::convertJSArrayToNumberVector<double>(object["b"]);
    std::copy_n(h.begin(), std::min<std::size_t>(h.size(), kCurveCapacity), curve.CurveH.begin());
    std::copy_n(b.begin(), std::min<std::size_t>(b.size(), kCurveCapacity), curve.CurveB.begin());
    return curve;
}

KnsBytes BytesFrom(const val& array)
{
    const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
    KnsBytes record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return record;
}

val ByteArray(std::span<const std::uint8_t> bytes)
{
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

// ---- Numbers ------------------------------------------------------------------

// {value} or {message}: the message the desktop shows for the text.
val ReadNumber(const std::string& text)
{
    try {
        val result = val::object();
        result.set("value", ParseFloat(WithPoint(text), kCanonicalSeparator));
        return result;
    } catch (const Error& error) {
        return Failure(error.what());
    }
}

// The point count, read and bounded as the desktop's rebuild reads it.
val ReadCount(const std::string& text)
{
    try {
        const std::int32_t count = ParseInteger(text);
        if (count < 0 || count > kMaxPointCount)
            return Failure(PointCountOutOfRangeMessage(count));
        val result = val::object();
        result.set("value", count);
        return result;
    } catch (const Error& error) {
        return Failure(error.what());
    }
}

std::string FormatNumber(double value, const val& separator)
{
    return FormatGeneral(value, Separator(separator));
}

std::string FormatShort(double value, int digits, const val& separator)
{
    return FormatSignificant(value, std::clamp(digits, 1, 15), Separator(separator));
}

std::string CsvNumber(double value)
{
    return FormatDataNumber(value);
}

// ---- The build ------------------------------------------------------------------

val SolutionObject(const OperatingPointSolution& solution)
{
    val points = val::array();
    for (const OperatingPoint& point : solution.Points) {
        val entry = val::object();
        entry.set("um", point.Um);
        std::array<double, kBranchCount> flux{};
        for (int k = 0; k < kBranchCount; ++k)
            flux[k] = point.Branch[k].Flux;
        entry.set("flux", Numbers(flux));
        points.call<void>("push", entry);
    }
    val zeros = val::array();
    for (const ZeroInterval& zero : solution.ZeroIntervals)
        zeros.call<void>("push", Numbers(std::array{zero.From, zero.To}));
    val result = val::object();
    result.set("points", points);
    result.set("zeroIntervals", zeros);
    return result;
}

// The last build that succeeded, kept for the worked solution: the page asks
// for its lines only while the solution is open, so that a keystroke costs no
// more with it closed, and a failed build leaves the page's last good chart
// and this build alike.
std::optional<CompletedBuild> lastGoodBuild;

// request: {values: the fifteen numbers as readNumber read them, in reading
// order (δL1..3, L1..3, F1..3, S1..3, K1..3), directions: 3 item indices,
// ticked: 4 flags, curve, separator}. Result: {series: 6 flat [x, y, ...]
// arrays, box, table, solution} or {message}.
val Build(const val& request)
{
    const std::vector<double> values = emscripten::convertJSArrayToNumberVector<double>(request["values"]);
    if (values.size() != kCircuitReadingOrder.size() * kBranchCount)
        return Failure(std::string(messages::UnknownError.Text));
    CircuitValue circuit;
    std::size_t next = 0;
    for (const CircuitQuantity& quantity : kCircuitReadingOrder) {
        for (double& value : circuit.Parameters.*quantity.Values)
            value = values[next++];
    }
    const std::vector<int> directions = emscripten::vecFromJSArray<int>(request["directions"]);
    for (std::size_t k = 0; k < std::min<std::size_t>(directions.size(), kBranchCount); ++k)
        circuit.Direction[k] = FluxDirectionFor(directions[k]);
    DrawnSeries drawn{true, true, true, true};
    const std::vector<bool> ticked = emscripten::vecFromJSArray<bool>(request["ticked"]);
    std::copy_n(ticked.begin(), std::min(ticked.size(), drawn.size()), drawn.begin());
    const char separator = Separator(request["separator"]);

    try {
        BranchCharacteristics branches;
        // The page takes the completed build, not the build's effects on a window.
        IgnoringBuildSink window;
        CompletedBuild build = BuildCircuit(CurveFrom(request["curve"]), branches, circuit, drawn, separator, window);
        val series = val::array();
        std::vector<double> flat;
        for (const CharacteristicsSeries s : kAllCharacteristicsSeries) {
            flat.clear();
            for (const auto& [x, y] : build.Series(s)) {
                flat.push_back(x);
                flat.push_back(y);
            }
            series.call<void>("push", Numbers(flat));
        }
        const OperatingPointSolution& solution = build.OperatingPoints();
        val result = val::object();
        result.set("series", series);
        result.set("box", Strings(OperatingPointBoxLines(solution, separator)));
        result.set("table", OperatingPointTable(solution, separator));
        result.set("solution", SolutionObject(solution));
        lastGoodBuild = std::move(build);
        return result;
    } catch (const Error& error) {
        return Failure(error.what());
    }
}

// The two-node method written out for the last good build, every number in
// the page's own text; empty before the first one.
val WorkedSolution(const val& separator)
{
    return Strings(lastGoodBuild ? WorkedSolutionLines(*lastGoodBuild, Separator(separator))
                                 : std::vector<std::string>{});
}

// ---- The curve ------------------------------------------------------------------

// The table as the page holds it: column 1 is the origin, columns 2..21 the
// twenty points; texts beyond the count are kept, as in the desktop's grid.
class PageTable final : public CurveTable {
public:
    PageTable(std::vector<std::string> h, std::vector<std::string> b) : h_(std::move(h)), b_(std::move(b)) {}
    std::string CellText(int column, int row) const override
    {
        const std::vector<std::string>& cells = row == 0 ? h_ : b_;
        const std::size_t index = static_cast<std::size_t>(column - 2);
        return index < cells.size() ? WithPoint(cells[index]) : std::string();
    }
    void SetCellText(int, int, const std::string&) override {}
    void SetColumnCount(int) override {}

private:
    std::vector<std::string> h_;
    std::vector<std::string> b_;
};

class NoPlot final : public CurvePlot {
public:
    void ClearPoints() override {}
    void AddPoint(double, double) override {}
};

// The desktop's rebuild from the point count and the table: {curve} or {message}.
val CurveFromTable(const std::string& countText, const val& hTexts, const val& bTexts)
{
    try {
        MagnetizationCurve curve;
        PageTable table(StringVector(hTexts), StringVector(bTexts));
        NoPlot plot;
        RebuildFromTable(curve, countText, table, plot, kCanonicalSeparator);
        val result = val::object();
        result.set("curve", CurveObject(curve.CurvePointCount, curve.CurveH, curve.CurveB));
        return result;
    } catch (const Error& error) {
        return Failure(error.what());
    }
}

// The built-in default curve first, then the five steels: {key, name, curve}.
val SteelCurveList()
{
    val list = val::array();
    for (const SteelCurve& steel : SteelCurves()) {
        const CurveValues values = SteelCurveValues(steel);
        val entry = val::object();
        entry.set("key", std::string(steel.Key));
        entry.set("name", std::string(steel.DisplayName));
        entry.set("curve", CurveObject(values.Count, values.H, values.B));
        list.call<void>("push", entry);
    }
    return list;
}

std::string SteelSource()
{
    return std::string(kSteelCurvesSource);
}

// ---- Curve files ------------------------------------------------------------------

// A file's bytes as a load takes them: {record: the 664 bytes, curve} or
// {message} naming the file and the reason, as the desktop's load does.
val LoadKns(const val& fileBytes, const std::string& fileName)
{
    const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(fileBytes);
    const std::span<const std::uint8_t> start(bytes.data(), std::min(bytes.size(), kKnsRecordSize));
    if (const std::string defect = KnsFileDefect(start); !defect.empty())
        return Failure(FillMessage(messages::LoadRefused, {{"file", fileName}, {"reason", defect}}));
    const KnsRecord record = DecodeKnsRecord(start.first<kKnsRecordSize>());
    const CurveValues values = KnsCurveValues(record);
    val result = val::object();
    result.set("record", ByteArray(EncodeKnsRecord(record)));
    result.set("curve", CurveObject(values.Count, values.H, values.B));
    return result;
}

// The save's record: the buffer of the last load or save, filled from the curve.
val SaveKns(const val& bufferBytes, const val& curve)
{
    KnsRecord record = DecodeKnsRecord(BytesFrom(bufferBytes));
    FillKnsRecord(record, CurveFrom(curve));
    return ByteArray(EncodeKnsRecord(record));
}

}  // namespace

EMSCRIPTEN_BINDINGS(magcirc)
{
    emscripten::function("readNumber", &ReadNumber);
    emscripten::function("readCount", &ReadCount);
    emscripten::function("formatNumber", &FormatNumber);
    emscripten::function("formatShort", &FormatShort);
    emscripten::function("csvNumber", &CsvNumber);
    emscripten::function("build", &Build);
    emscripten::function("workedSolution", &WorkedSolution);
    emscripten::function("curveFromTable", &CurveFromTable);
    emscripten::function("steelCurves", &SteelCurveList);
    emscripten::function("steelSource", &SteelSource);
    emscripten::function("loadKns", &LoadKns);
    emscripten::function("saveKns", &SaveKns);
}
