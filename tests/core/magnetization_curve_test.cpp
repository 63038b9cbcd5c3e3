// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/magnetization_curve.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "circuit_fixture.h"
#include "core/number_text.h"

namespace magcirc {
namespace {

using testing::MessageOf;
using testing::SameDouble;

// A grid that keeps the text of every cell whatever the column count, and a
// plot; both write into one log so the order of the steps shows.
struct Screen {
    // Table reads, column-count changes, plot clears and plot points, in the order they happened.
    std::vector<std::string> log;
};

// Cells live in a map keyed by (column, row), so a column keeps its text whatever the column
// count. A cell never written reads as an empty string. Reads and column-count changes are logged;
// writes are only counted.
class FakeTable : public CurveTable {
public:
    explicit FakeTable(Screen& screen) : screen_(screen) {}
    std::map<std::pair<int, int>, std::string> cells;
    // 12 is the count the startup test expects StartupFill to leave unchanged.
    int columnCount = 12;
    int cellWrites = 0;

    std::string CellText(int column, int row) const override
    {
        screen_.log.push_back("read " + std::to_string(column) + "," + std::to_string(row));
        const auto it = cells.find({column, row});
        return it == cells.end() ? std::string() : it->second;
    }
    void SetCellText(int column, int row, const std::string& text) override
    {
        ++cellWrites;
        cells[{column, row}] = text;
    }
    void SetColumnCount(int count) override
    {
        // A request below 1 is clamped to 1 before being stored and logged.
        columnCount = count < 1 ? 1 : count;
        screen_.log.push_back("columns " + std::to_string(columnCount));
    }
    // A lookup for the test's own checks: it is not logged, and it tells a cell never written
    // ("<empty>") apart from one holding an empty text.
    std::string At(int column, int row) const
    {
        const auto it = cells.find({column, row});
        return it == cells.end() ? std::string("<empty>") : it->second;
    }

private:
    Screen& screen_;
};

// Keeps every plotted point and logs each clear and each point into the shared log.
class FakePlot : public CurvePlot {
public:
    explicit FakePlot(Screen& screen) : screen_(screen) {}
    std::vector<std::pair<double, double>> points;

    void ClearPoints() override
    {
        points.clear();
        screen_.log.push_back("clear");
    }
    void AddPoint(double x, double y) override
    {
        points.emplace_back(x, y);
        screen_.log.push_back("point");
    }

private:
    Screen& screen_;
};

// Index 10 is the origin of the 21-entry table. SameDouble compares bits, so the origin must be
// +0.0 and each mirrored entry the exact negation of its partner.
TEST(DefaultCurve, IsMirroredBySignBitOnly)
{
    EXPECT_TRUE(SameDouble(0.0, DefaultCurveH[10]));
    EXPECT_TRUE(SameDouble(0.0, DefaultCurveB[10]));
    EXPECT_EQ(DefaultCurveH[20], 1200.0);
    EXPECT_EQ(DefaultCurveB[11], 0.22);
    EXPECT_EQ(DefaultCurveB[20], 1.6);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(SameDouble(-DefaultCurveH[10 + k], DefaultCurveH[10 - k])) << k;
        EXPECT_TRUE(SameDouble(-DefaultCurveB[10 + k], DefaultCurveB[10 - k])) << k;
    }
}

// Start-up, then rebuilds, on one grid: the way the main window drives them.
class CurveStoreTest : public ::testing::TestWithParam<char> {
protected:
    // The screen is declared before table and plot, so it is already constructed when they bind
    // their references to it.
    Screen screen;
    FakeTable table{screen};
    FakePlot plot{screen};
    MagnetizationCurve curve;
    char separator() const { return GetParam(); }

    void StartUp()
    {
        // The log is cleared after the fill, so tests see only the rebuild's steps.
        StartupFill(curve, table, separator());
        screen.log.clear();
    }
    // The count is passed as text, just as it is typed.
    void Rebuild(const std::string& count) { RebuildFromTable(curve, count, table, plot, separator()); }
    std::string Text(double value) const { return FormatGeneral(value, separator()); }
};

// Every fixture test runs once with ',' and once with '.', named "comma" and "point".
INSTANTIATE_TEST_SUITE_P(Separators, CurveStoreTest, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "comma" : "point"; });

TEST_P(CurveStoreTest, StartupFillWritesTheGridAndCopiesTheConstants)
{
    StartupFill(curve, table, separator());

    // Column 0 holds the row headers; points start in column 1.
    EXPECT_EQ(table.At(0, 0), "H, A/м");
    EXPECT_EQ(table.At(0, 1), "B, Тл ");
    EXPECT_EQ(curve.CurvePointCount, 10);
    EXPECT_EQ(curve.CurveLastIndex, 20);
    const std::string sep(1, separator());
    // Columns 1 to 11: the origin and the ten points.
    const std::vector<std::string> h{"0", "20", "40", "60", "80", "120", "200", "400", "600", "800", "1200"};
    const std::vector<std::string> b{"0",
                                     "0" + sep + "22",
                                     "0" + sep + "75",
                                     "0" + sep + "93",
                                     "1" + sep + "02",
                                     "1" + sep + "14",
                                     "1" + sep + "28",
                                     "1" + sep + "47",
                                     "1" + sep + "53",
                                     "1" + sep + "57",
                                     "1" + sep + "6"};
    for (int column = 1; column <= 11; ++column) {
        EXPECT_EQ(table.At(column, 0), h[column - 1]) << column;
        EXPECT_EQ(table.At(column, 1), b[column - 1]) << column;
    }
    // Hidden columns hold zero as well, up to the last one the grid can show.
    for (int column = 12; column <= 40; ++column) {
        EXPECT_EQ(table.At(column, 0), "0") << column;
        EXPECT_EQ(table.At(column, 1), "0") << column;
    }
    // Column 41 lies past the fill and was never written.
    EXPECT_EQ(table.At(41, 0), "<empty>");
    EXPECT_EQ(table.columnCount, 12) << "the designed column count stays";
    for (int i = 0; i <= 20; ++i) {
        EXPECT_TRUE(SameDouble(DefaultCurveH[i], curve.CurveH[i])) << i;
        EXPECT_TRUE(SameDouble(DefaultCurveB[i], curve.CurveB[i])) << i;
    }
    // Index 21 lies past the 21 entries that were copied.
    EXPECT_EQ(curve.CurveH[21], 0.0);
}

TEST_P(CurveStoreTest, RebuildWithoutEditsGivesTheDefaultCurveBack)
{
    StartUp();
    Rebuild("10");

    // The plot is cleared first, then the column count is set, and only then are cells read.
    EXPECT_EQ(screen.log.front(), "clear");
    EXPECT_EQ(screen.log[1], "columns 12") << "the column count is set before any cell is read";
    // cellWrites counts from construction, so an unchanged total means every write came from
    // StartupFill.
    EXPECT_EQ(table.cellWrites, 40 * 2 + 11 * 2 + 2) << "the rebuild writes no cell";
    for (int i = 0; i <= 20; ++i) {
        EXPECT_TRUE(SameDouble(DefaultCurveH[i], curve.CurveH[i])) << i;
        EXPECT_TRUE(SameDouble(DefaultCurveB[i], curve.CurveB[i])) << i;
    }
    // Eleven points are plotted: the origin and then the ten points.
    ASSERT_EQ(plot.points.size(), 11u);
    EXPECT_EQ(plot.points.front(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(plot.points.back(), std::make_pair(1200.0, 1.6));
}

// With count 2 the rebuild reads columns 2 and 3, H before B. Column 1 is never read, so "5" and
// "x" there cause no error. Plotting starts only after every cell has been read.
TEST_P(CurveStoreTest, ReadsEachColumnHThenBAndNeverColumnOne)
{
    StartUp();
    table.cells[{1, 0}] = "5";
    table.cells[{1, 1}] = "x";
    Rebuild("2");

    const std::vector<std::string> expected{"clear",    "columns 4", "read 2,0", "read 2,1", "read 3,0",
                                            "read 3,1", "point",     "point",    "point"};
    EXPECT_EQ(screen.log, expected);
    // Index 2 is the origin when n = 2, and it comes out zero whatever column 1 holds.
    EXPECT_TRUE(SameDouble(0.0, curve.CurveH[2]));
    EXPECT_TRUE(SameDouble(0.0, curve.CurveB[2]));
}

// A count text and the number of points it must give.
struct CountCase {
    const char* text;
    int n;
};

// Lets gtest print the parameter as its quoted text.
std::ostream& operator<<(std::ostream& out, const CountCase& c)
{
    return out << "\"" << c.text << "\"";
}

class CurveStoreCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CurveStoreCountTest, SizesTableStoreAndChart)
{
    Screen screen;
    FakeTable table{screen};
    FakePlot plot{screen};
    MagnetizationCurve curve;
    StartupFill(curve, table, ',');
    // Distinct points in every column the count can reach.
    for (int column = 2; column <= 21; ++column) {
        table.cells[{column, 0}] = std::to_string(10 * column);
        table.cells[{column, 1}] = "0," + std::to_string(column);
    }
    const int n = GetParam().n;
    RebuildFromTable(curve, GetParam().text, table, plot, ',');

    EXPECT_EQ(curve.CurvePointCount, n);
    EXPECT_EQ(curve.CurveLastIndex, 2 * n);
    // Column 0 holds the headers, column 1 the origin, and columns 2..n+1 the points, so n + 2
    // columns; 12 points give 14.
    EXPECT_EQ(table.columnCount, n + 2);
    ASSERT_EQ(plot.points.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(plot.points[0], std::make_pair(0.0, 0.0));
    for (int k = 1; k <= n; ++k) {
        const double h = 10.0 * (k + 1);
        const double b = ParseFloat("0," + std::to_string(k + 1), ',');
        EXPECT_TRUE(SameDouble(h, curve.CurveH[n + k])) << k;
        EXPECT_TRUE(SameDouble(-h, curve.CurveH[n - k])) << k;
        EXPECT_TRUE(SameDouble(b, curve.CurveB[n + k])) << k;
        EXPECT_TRUE(SameDouble(-b, curve.CurveB[n - k])) << k;
        EXPECT_EQ(plot.points[k], std::make_pair(h, b));
    }
    EXPECT_TRUE(SameDouble(0.0, curve.CurveH[n]));
    EXPECT_TRUE(SameDouble(0.0, curve.CurveB[n]));
}

// A leading blank and a plus sign are accepted; "$14" and "0x0A" are hexadecimal for 20 and 10. A
// count of "0" plots only the origin.
INSTANTIATE_TEST_SUITE_P(Counts, CurveStoreCountTest,
                         ::testing::Values(CountCase{"0", 0}, CountCase{"1", 1}, CountCase{"12", 12},
                                           CountCase{"20", 20}, CountCase{" +5", 5}, CountCase{"$14", 20},
                                           CountCase{"0x0A", 10}));

// Count 11 reads column 12, which still holds StartupFill's "0", so the outermost point and its
// mirror at index 0 are both the origin values.
TEST_P(CurveStoreTest, OneStepUpRevealsAZeroPoint)
{
    StartUp();
    Rebuild("11");
    EXPECT_EQ(curve.CurveLastIndex, 22);
    EXPECT_EQ(curve.CurveH[22], 0.0);
    EXPECT_EQ(curve.CurveB[22], 0.0);
    EXPECT_EQ(curve.CurveH[0], 0.0);
    EXPECT_EQ(curve.CurveB[0], 0.0);
    EXPECT_EQ(curve.CurveH[21], 1200.0);
    EXPECT_EQ(curve.CurveH[1], -1200.0);
}

// Column 9 is hidden while the count is 5 (7 columns), yet its text stays. With n = 10 it is read
// as point 8, stored at index 18.
TEST_P(CurveStoreTest, HiddenColumnsKeepTheirTextForALaterRebuild)
{
    StartUp();
    table.cells[{9, 0}] = Text(650.5);
    Rebuild("5");
    EXPECT_EQ(table.columnCount, 7);
    Rebuild("10");
    EXPECT_EQ(table.columnCount, 12);
    EXPECT_EQ(curve.CurveH[10 + 8], 650.5);
}

TEST_P(CurveStoreTest, RetypingTheCountRebuildsForEveryIntermediateText)
{
    StartUp();
    // "10" -> "1" -> "" -> "1" -> "12", one rebuild per text.
    Rebuild("1");
    EXPECT_EQ(table.columnCount, 3);
    // An empty count fails before the count or column count change, but after the plot has been
    // cleared.
    EXPECT_EQ(MessageOf([&] { Rebuild(""); }), "'' is not a valid integer value");
    EXPECT_EQ(curve.CurvePointCount, 1);
    EXPECT_EQ(table.columnCount, 3);
    EXPECT_TRUE(plot.points.empty());
    Rebuild("1");
    EXPECT_EQ(plot.points.size(), 2u);
    Rebuild("12");
    EXPECT_EQ(table.columnCount, 14);
    EXPECT_EQ(curve.CurveLastIndex, 24);
    // Column 11 holds the built-in 1200; with n = 12 it becomes point 10, at index 22.
    EXPECT_EQ(curve.CurveH[12 + 10], 1200.0) << "hidden columns come back unchanged";
    EXPECT_EQ(curve.CurveB[12 - 10], -1.6);
    EXPECT_EQ(plot.points.size(), 13u);
}

// Column 3, row 1 is B of point 2, stored at index 10 + 2 = 12. The other separator is refused,
// and the message quotes the cell as typed.
TEST_P(CurveStoreTest, ACellInTheOtherSeparatorIsRefused)
{
    StartUp();
    const std::string foreign = separator() == ',' ? "0.5" : "0,5";
    const std::string own = separator() == ',' ? "0,5" : "0.5";
    table.cells[{3, 1}] = own;
    Rebuild("10");
    EXPECT_EQ(curve.CurveB[12], 0.5);
    table.cells[{3, 1}] = foreign;
    EXPECT_EQ(MessageOf([&] { Rebuild("10"); }), "'" + foreign + "' is not a valid floating point value");
}

// ------------------------------------------------ failures and their partial state

struct BadCountCase {
    // A count text and the exact message it must raise.
    const char* text;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const BadCountCase& c)
{
    return out << "\"" << c.text << "\"";
}

class CurveStoreBadCountTest : public ::testing::TestWithParam<BadCountCase> {};

// After a valid rebuild to 10, a bad count leaves the stored curve and the column count exactly as
// they were; only the plot ends up empty.
TEST_P(CurveStoreBadCountTest, LeavesOnlyTheChartEmpty)
{
    Screen screen;
    FakeTable table{screen};
    FakePlot plot{screen};
    MagnetizationCurve curve;
    StartupFill(curve, table, ',');
    RebuildFromTable(curve, "10", table, plot, ',');
    // A full copy, so every entry up to the capacity can be compared bit for bit.
    const MagnetizationCurve before = curve;

    EXPECT_EQ(MessageOf([&] { RebuildFromTable(curve, GetParam().text, table, plot, ','); }), GetParam().message);
    EXPECT_TRUE(plot.points.empty());
    EXPECT_EQ(curve.CurvePointCount, 10);
    EXPECT_EQ(curve.CurveLastIndex, 20);
    EXPECT_EQ(table.columnCount, 12);
    for (int i = 0; i < kCurveCapacity; ++i) {
        EXPECT_TRUE(SameDouble(before.CurveH[i], curve.CurveH[i])) << i;
        EXPECT_TRUE(SameDouble(before.CurveB[i], curve.CurveB[i])) << i;
    }
}

// "$15" is hexadecimal for 21, so the range message names 21, not the text. A trailing blank, a
// comma or a letter O refuses the text as an integer.
INSTANTIATE_TEST_SUITE_P(Cases, CurveStoreBadCountTest,
                         ::testing::Values(BadCountCase{"", "'' is not a valid integer value"},
                                           BadCountCase{"1O", "'1O' is not a valid integer value"},
                                           BadCountCase{"10 ", "'10 ' is not a valid integer value"},
                                           BadCountCase{"1,5", "'1,5' is not a valid integer value"},
                                           BadCountCase{"21", "Число точек кривой должно быть от 0 до 20, а не 21"},
                                           BadCountCase{"25", "Число точек кривой должно быть от 0 до 20, а не 25"},
                                           BadCountCase{"-1", "Число точек кривой должно быть от 0 до 20, а не -1"},
                                           BadCountCase{"$15", "Число точек кривой должно быть от 0 до 20, а не 21"},
                                           BadCountCase{"2147483647",
                                                        "Число точек кривой должно быть от 0 до 20, а не 2147483647"}));

TEST(PointCountOutOfRange, MessageComesFromTheOneFormat)
{
    EXPECT_EQ(PointCountOutOfRangeMessage(100), "Число точек кривой должно быть от 0 до 20, а не 100");
}

// Columns 2..n+1 rebuilt before the bad one; the bad column's H pair too when
// only its B cell is bad; the origin left as it was; the chart empty.
struct BadCellCase {
    int column;
    int row;
    // Columns 2 to this one have their H pair rebuilt.
    int rebuiltHColumns;  // columns 2..this have their H pair rebuilt
    // Columns 2 to this one have their B pair rebuilt.
    int rebuiltBColumns;
};

std::ostream& operator<<(std::ostream& out, const BadCellCase& c)
{
    return out << "column " << c.column << " row " << c.row;
}

class CurveStoreBadCellTest : public ::testing::TestWithParam<BadCellCase> {};

// The stale values 1000 + i and 2000 + i mark every entry the failed rebuild left alone.
TEST_P(CurveStoreBadCellTest, KeepsThePartlyRebuiltCurve)
{
    const BadCellCase& c = GetParam();
    Screen screen;
    FakeTable table{screen};
    FakePlot plot{screen};
    MagnetizationCurve curve;
    StartupFill(curve, table, ',');
    // A stale store of a different length, with a stale origin, so that every
    // entry the failed rebuild touches shows.
    for (int i = 0; i < kCurveCapacity; ++i) {
        curve.CurveH[i] = 1000 + i;
        curve.CurveB[i] = 2000 + i;
    }
    curve.CurvePointCount = 3;
    curve.CurveLastIndex = 6;
    // Column c holds H = c and B = -c, so a rebuilt point at n + k reads column and -column.
    for (int column = 2; column <= 9; ++column) {
        table.cells[{column, 0}] = std::to_string(column);
        table.cells[{column, 1}] = std::to_string(-column);
    }
    table.cells[{c.column, c.row}] = "abc";

    EXPECT_EQ(MessageOf([&] { RebuildFromTable(curve, "8", table, plot, ','); }),
              "'abc' is not a valid floating point value");
    // The count, the last index and the column count take the new value of 8 before any cell is
    // read, and they keep it after the failure.
    EXPECT_EQ(curve.CurvePointCount, 8);
    EXPECT_EQ(curve.CurveLastIndex, 16);
    EXPECT_EQ(table.columnCount, 10);
    EXPECT_TRUE(plot.points.empty());
    const int n = 8;
    for (int k = 1; k <= n; ++k) {
        const int column = k + 1;
        const bool hRebuilt = column <= c.rebuiltHColumns;
        const bool bRebuilt = column <= c.rebuiltBColumns;
        // For {5, 1, 5, 4}, point k = 4 comes from column 5: H[12] = 5 and H[4] = -5 are rebuilt,
        // while B[12] still reads the stale 2012.
        EXPECT_EQ(curve.CurveH[n + k], hRebuilt ? column : 1000 + n + k) << k;
        EXPECT_EQ(curve.CurveH[n - k], hRebuilt ? -column : 1000 + n - k) << k;
        EXPECT_EQ(curve.CurveB[n + k], bRebuilt ? -column : 2000 + n + k) << k;
        EXPECT_EQ(curve.CurveB[n - k], bRebuilt ? column : 2000 + n - k) << k;
    }
    EXPECT_EQ(curve.CurveH[n], 1000 + n) << "the origin is reset only after every column";
    EXPECT_EQ(curve.CurveB[n], 2000 + n);
}

// The columns are read in order, H before B, so a bad H cell stops the rebuild before its own
// pair, and a bad B cell stops it after its H pair.
INSTANTIATE_TEST_SUITE_P(Cases, CurveStoreBadCellTest,
                         ::testing::Values(BadCellCase{2, 0, 1, 1},    // first H cell
                                           BadCellCase{5, 0, 4, 4},    // a middle H cell
                                           BadCellCase{5, 1, 5, 4},    // only a B cell
                                           BadCellCase{9, 1, 9, 8}));  // the last B cell

TEST(CurveStoreWithoutStartupFill, StopsOnTheFirstEmptyCell)
{
    // What the window holds when its create handler stopped before the fill.
    Screen screen;
    // With no fill every cell is missing and reads as empty, so the first read, H of column 2,
    // fails after the count has already been set to 10.
    FakeTable table{screen};
    FakePlot plot{screen};
    MagnetizationCurve curve;
    EXPECT_EQ(MessageOf([&] { RebuildFromTable(curve, "10", table, plot, '.'); }),
              "'' is not a valid floating point value");
    EXPECT_EQ(curve.CurvePointCount, 10);
}

}  // namespace
}  // namespace magcirc
