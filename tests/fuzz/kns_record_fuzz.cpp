// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the contents of a curve file. The load either refuses the
// file with an Error and changes nothing, or yields a record that applies
// cleanly: the store, the memo, the grid, the curve chart and the point-count
// edit all come out consistent, and the rebuild that follows (the count edit
// changing, or the user leaving the grid) reads the grid back without an
// error and to within the 15 digits the grid shows.
//
// The bytes reach ReadKnsFile through an in-memory file, so short, long and
// empty files take the same path as in the program.
#include <sys/mman.h>
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"

namespace {

using namespace magcirc;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "kns_record fuzz: %s\n", what.c_str());
    std::abort();
}

std::string Show(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a (%.17g)", value, value);
    return buffer;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRecord(const KnsRecord& a, const KnsRecord& b)
{
    return EncodeKnsRecord(a) == EncodeKnsRecord(b);
}

// Every call the load makes on the window, in order: 'g' a grid cell,
// 'k' the column count, 'x' a chart clear, 'p' a chart point, 'm' a memo
// line, 'c' the point-count edit.
std::vector<char>* g_events = nullptr;

void Log(char event)
{
    if (g_events != nullptr)
        g_events->push_back(event);
}

// The grid as the store sees it: 41 text columns that keep their text
// whatever the column count, and every write checked to stay inside them.
class FakeTable : public CurveTable {
public:
    FakeTable()
    {
        for (int column = 0; column < kGridTextColumns; ++column) {
            for (int row = 0; row < 2; ++row)
                cells_[column][row] = Marker(column, row);
        }
    }
    static std::string Marker(int column, int row)
    {
        return "old " + std::to_string(column) + ":" + std::to_string(row);
    }
    std::string CellText(int column, int row) const override
    {
        Check(column, row);
        return cells_[column][row];
    }
    void SetCellText(int column, int row, const std::string& text) override
    {
        Check(column, row);
        cells_[column][row] = text;
        Log('g');
    }
    void SetColumnCount(int count) override
    {
        Log('k');
        columnCount = std::max(count, 1);
        ++columnCountChanges;
    }
    int columnCount = 12;
    int columnCountChanges = 0;

private:
    static void Check(int column, int row)
    {
        if (column < 0 || column >= kGridTextColumns || row < 0 || row > 1) {
            Fail("grid cell (" + std::to_string(column) + ", " + std::to_string(row) + ") is outside the 41 x 2 cells");
        }
    }
    std::string cells_[kGridTextColumns][2];
};

// Records what the chart is told: the points since the last clear.
class FakePlot : public CurvePlot {
public:
    void ClearPoints() override
    {
        Log('x');
        points.clear();
        ++clears;
    }
    void AddPoint(double x, double y) override
    {
        Log('p');
        points.emplace_back(x, y);
    }
    std::vector<std::pair<double, double>> points;
    int clears = 0;
};

// A 664-byte image padded with a pattern no valid record needs.
KnsBytes FirstRecord(const std::uint8_t* data, std::size_t size)
{
    KnsBytes bytes;
    bytes.fill(0xA5);
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    return bytes;
}

// The one in-memory file every input is written into.
const QString& MemoryFilePath(int& fd)
{
    static int descriptor = -1;
    static QString path;
    if (descriptor < 0) {
        descriptor = memfd_create("kns", 0);
        if (descriptor < 0)
            Fail("memfd_create failed");
        path = QStringLiteral("/proc/self/fd/") + QString::number(descriptor);
    }
    fd = descriptor;
    return path;
}

KnsRecord SentinelRecord()
{
    KnsRecord record;
    record.Count = 7;
    record.Padding = {1, 2, 3, 4};
    for (int i = 0; i < kCurveCapacity; ++i) {
        record.H[i] = 1000.0 + i;
        record.B[i] = -1000.0 - i;
    }
    return record;
}

// The file path: a refusal leaves the buffer exactly as it was; an accepted
// file is exactly its first 664 bytes, decoded.
void CheckReadFile(const std::uint8_t* data, std::size_t size)
{
    int fd = -1;
    const QString& path = MemoryFilePath(fd);
    if (ftruncate(fd, 0) != 0)
        Fail("ftruncate failed");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0)
            Fail("pwrite failed");
        written += static_cast<std::size_t>(n);
    }

    const KnsRecord sentinel = SentinelRecord();
    KnsRecord buffer = sentinel;
    const KnsRecord decoded = DecodeKnsRecord(FirstRecord(data, size));
    const bool shouldLoad = size >= kKnsRecordSize && CurveValuesDefect(KnsCurveValues(decoded)).empty();
    try {
        ReadKnsFile(path, buffer);
    } catch (const Error& error) {
        if (shouldLoad)
            Fail(std::string("a good file is refused: ") + error.what());
        if (!SameRecord(buffer, sentinel))
            Fail("a refused file changed the record buffer");
        if (std::string(error.what()).empty())
            Fail("a refusal without a reason");
        return;
    }
    if (!shouldLoad)
        Fail("a file that is short or has a defect was accepted");
    if (!SameRecord(buffer, decoded))
        Fail("the loaded record is not the file's first 664 bytes");
}

void CheckApply(const KnsRecord& record, char separator)
{
    MagnetizationCurve curve;  // fresh: n = 0, all entries +0
    const MagnetizationCurve fresh = curve;
    FakeTable table;
    FakePlot plot;
    std::vector<std::string> memo;
    std::vector<std::string> countTexts;
    std::vector<char> events;
    g_events = &events;
    // The window as the load sees it: the grid and the chart as the store
    // sees them, the memo and the point-count edit.
    struct Window : CurveApplySink {
        FakeTable& table;
        FakePlot& plot;
        std::vector<std::string>& memo;
        std::vector<std::string>& countTexts;
        Window(FakeTable& t, FakePlot& p, std::vector<std::string>& m, std::vector<std::string>& c)
            : table(t), plot(p), memo(m), countTexts(c)
        {
        }
        void AppendMemoLine(const std::string& line) override
        {
            memo.push_back(line);
            Log('m');
        }
        void SetCellText(int column, int row, const std::string& text) override
        {
            table.SetCellText(column, row, text);
        }
        void ClearPoints() override { plot.ClearPoints(); }
        void AddPoint(double x, double y) override { plot.AddPoint(x, y); }
        void SetPointCountText(const std::string& text) override
        {
            countTexts.push_back(text);
            Log('c');
        }
    } window(table, plot, memo, countTexts);

    const CurveValues values = KnsCurveValues(record);
    const std::string defect = CurveValuesDefect(values);
    try {
        ApplyCurveValues(values, curve, window, separator);
    } catch (const Error&) {
        g_events = nullptr;
        if (defect.empty())
            Fail("a record without a defect is refused by the load");
        if (std::memcmp(&curve, &fresh, sizeof curve) != 0 || !events.empty()) {
            Fail("a refused record changed something before the error");
        }
        return;
    }
    g_events = nullptr;
    if (!defect.empty())
        Fail("a record with a defect was applied: " + defect);

    const int n = record.Count;
    if (n < 0 || n > kMaxPointCount)
        Fail("count " + std::to_string(n) + " was applied");
    if (curve.CurvePointCount != n || curve.CurveLastIndex != 2 * n) {
        Fail("CurvePointCount/CurveLastIndex are " + std::to_string(curve.CurvePointCount) + "/" +
             std::to_string(curve.CurveLastIndex) + " for a record of count " + std::to_string(n));
    }
    for (int i = 0; i < kCurveCapacity; ++i) {
        const bool inCurve = i <= 2 * n;
        const double h = inCurve ? record.H[i] : 0.0;
        const double b = inCurve ? record.B[i] : 0.0;
        if (!SameBits(curve.CurveH[i], h) || !SameBits(curve.CurveB[i], b)) {
            Fail("entry " + std::to_string(i) + " is " + Show(curve.CurveH[i]) + ", " + Show(curve.CurveB[i]) +
                 (inCurve ? " instead of the record's" : " beyond 2n"));
        }
        if (inCurve && !(std::isfinite(h) && std::isfinite(b)))
            Fail("a non-finite entry was applied");
    }

    if (memo.size() != static_cast<std::size_t>(2 * n + 2)) {
        Fail(std::to_string(memo.size()) + " memo lines for n = " + std::to_string(n));
    }
    if (plot.clears != 1 || plot.points.size() != static_cast<std::size_t>(n + 1)) {
        Fail("the curve chart was cleared " + std::to_string(plot.clears) + " times and holds " +
             std::to_string(plot.points.size()) + " points for n = " + std::to_string(n));
    }
    for (int i = 0; i <= n; ++i) {
        if (!SameBits(plot.points[i].first, curve.CurveH[n + i]) ||
            !SameBits(plot.points[i].second, curve.CurveB[n + i])) {
            Fail("chart point " + std::to_string(i) + " is not entry n + " + std::to_string(i));
        }
    }
    // The edit's change event may rebuild from the grid and the store, so
    // everything else must be in place before the count text is set.
    if (countTexts.size() != 1 || events.back() != 'c')
        Fail("the count edit is not set once and last");
    if (ParseInteger(countTexts[0]) != n)
        Fail("the count text '" + countTexts[0] + "' is not n");
    if (table.columnCountChanges != 0)
        Fail("the load itself changed the column count");
    for (int column = n + 2; column < kGridTextColumns; ++column) {
        for (int row = 0; row < 2; ++row) {
            if (table.CellText(column, row) != FakeTable::Marker(column, row)) {
                Fail("column " + std::to_string(column) + " beyond n + 1 was overwritten");
            }
        }
    }

    // The rebuild that follows reads back what the load printed. Fifteen
    // digits round the very largest doubles up past the range of a double,
    // and such a cell is an overflow; every other cell must parse.
    bool beyondRange = false;
    for (int column = 2; column <= n + 1; ++column) {
        for (int row = 0; row < 2; ++row) {
            std::string text = table.CellText(column, row);
            std::replace(text.begin(), text.end(), separator, '.');
            beyondRange = beyondRange || std::isinf(std::strtod(text.c_str(), nullptr));
        }
    }
    const MagnetizationCurve loaded = curve;
    try {
        RebuildFromTable(curve, countTexts[0], table, plot, separator);
    } catch (const Error& error) {
        if (beyondRange && error.what() == messages::FloatingPointOverflow.Text)
            return;
        std::string cells;
        for (int column = 1; column <= n + 1; ++column) {
            cells += " [" + table.CellText(column, 0) + " | " + table.CellText(column, 1) + "]";
        }
        Fail(std::string("the rebuild after a load fails: ") + error.what() + "; grid:" + cells);
    }
    if (beyondRange)
        Fail("a grid cell beyond the range of a double was parsed");
    if (curve.CurvePointCount != n || curve.CurveLastIndex != 2 * n || table.columnCount != n + 2) {
        Fail("the rebuild after a load changed the count");
    }
    if (!SameBits(curve.CurveH[n], 0.0) || !SameBits(curve.CurveB[n], 0.0)) {
        Fail("the rebuild did not reset the origin");
    }
    for (int k = 1; k <= n; ++k) {
        for (const auto& [now, was] :
             {std::pair{&curve.CurveH, &loaded.CurveH}, std::pair{&curve.CurveB, &loaded.CurveB}}) {
            const double up = (*now)[n + k];
            const double down = (*now)[n - k];
            const double original = (*was)[n + k];
            if (!SameBits(down, -up))
                Fail("the rebuilt halves are not mirror images");
            // 15 printed digits, then the parse's own rounding (see the
            // number_text target).
            const double bound = (5e-15 + 0x1p-52) * std::fabs(original) + std::numeric_limits<double>::denorm_min();
            if (!(std::fabs(up - original) <= bound)) {
                Fail("point " + std::to_string(k) + " came back from the grid as " + Show(up) + " instead of " +
                     Show(original));
            }
        }
    }
    if (plot.points.size() != static_cast<std::size_t>(n + 1))
        Fail("the rebuilt chart has the wrong size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckReadFile(data, size);

    // The record itself, whatever the file's length: the encoder must give
    // back the very bytes (NaN payloads and signed zeros included), and the
    // load must follow the defect check to the letter.
    const KnsBytes bytes = FirstRecord(data, size);
    const KnsRecord record = DecodeKnsRecord(bytes);
    if (EncodeKnsRecord(record) != bytes)
        Fail("encoding a decoded record changes its bytes");
    CheckApply(record, ',');
    CheckApply(record, '.');
    return 0;
}
