// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one B-H curve of the core steel, in mirrored layout: index n is the
// origin, n + k is table point k and n - k its image (-H, -B).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace magcirc {

inline constexpr int kCurveCapacity = 41;    // entries 0..40
inline constexpr int kMaxPointCount = 20;    // n = 20 fills all 41 entries
inline constexpr int kGridTextColumns = 41;  // grid columns 0..40 hold text

struct MagnetizationCurve {
    std::int32_t CurvePointCount = 0;             // n
    std::int32_t CurveLastIndex = 0;              // always 2n
    std::array<double, kCurveCapacity> CurveH{};  // A/m
    std::array<double, kCurveCapacity> CurveB{};  // T

    friend bool operator==(const MagnetizationCurve&, const MagnetizationCurve&) = default;
};

// The built-in curve of ten points, already mirrored (index 10 is the origin).
extern const std::array<double, 21> DefaultCurveH;
extern const std::array<double, 21> DefaultCurveB;

// Row headers of the curve grid (Latin H, A, B; Cyrillic м, Тл; the B header
// ends in a blank).
inline constexpr const char* kCurveHeaderH = "H, A/м";
inline constexpr const char* kCurveHeaderB = "B, Тл ";

// The grid of the main window as the curve store sees it: row 0 holds H,
// row 1 holds B; column 0 the headers, column 1 the origin, columns 2..n+1
// the points. Cells keep their text beyond the column count.
class CurveTable {
public:
    virtual ~CurveTable() = default;
    virtual std::string CellText(int column, int row) const = 0;
    virtual void SetCellText(int column, int row, const std::string& text) = 0;
    virtual void SetColumnCount(int count) = 0;  // a count below 1 becomes 1
};

// The series of the curve chart.
class CurvePlot {
public:
    virtual ~CurvePlot() = default;
    virtual void ClearPoints() = 0;
    virtual void AddPoint(double x, double y) = 0;
};

// The rebuild refuses a count outside 0..20 before anything changes, like a
// text that is not a number; this is its message for the count as read.
std::string PointCountOutOfRangeMessage(std::int32_t count);

// Puts the built-in curve into the store: n = 10 and entries 0..20 copied
// from the constants; entries above 20 keep what they hold.
void LoadDefaultCurve(MagnetizationCurve& curve);

// Headers, "0" into columns 1..40, the default curve into columns 1..11, and
// the default curve copied into the store with n = 10.
void StartupFill(MagnetizationCurve& curve, CurveTable& table, char decimalSeparator);

// Rebuild from the point-count text and the grid, step by step; on an error it
// throws and leaves exactly the partial state reached so far.
void RebuildFromTable(MagnetizationCurve& curve, std::string_view pointCountText, CurveTable& table, CurvePlot& plot,
                      char decimalSeparator);

// Entries n..2n into the plot (the plot is not cleared here).
void PlotCurve(const MagnetizationCurve& curve, CurvePlot& plot);

// A whole curve handed over at once, as a curve file holds it: the count n
// and entries 0..2n of both arrays in the store's mirrored layout, taken as
// they are (the origin need not be (0, 0), nor the halves mirror images).
struct CurveValues {
    std::int32_t Count = 0;
    std::array<double, kCurveCapacity> H{};
    std::array<double, kCurveCapacity> B{};
};

// Why the values cannot be applied, in Russian and without a trailing full
// stop, or an empty string when they can: the count must lie in 0..20 and
// entries 0..2n of both arrays must be finite and print as numbers that read
// back (none within 15 digits of the largest double). A defective value is
// named by where the table shows it.
std::string CurveValuesDefect(const CurveValues& values);

// What applying a whole curve shows besides the store, each call in the
// order the user sees it. The sink is the curve chart's plot as well.
class CurveApplySink : public CurvePlot {
public:
    virtual void AppendMemoLine(const std::string& line) = 0;
    virtual void SetCellText(int column, int row, const std::string& text) = 0;  // as CurveTable
    virtual void SetPointCountText(const std::string& text) = 0;
};

// Sets n and 2n, appends the count and one "H B" line per entry 0..2n to
// the memo while copying the entries, writes grid columns 1..n+1 (column
// count untouched), clears and refills the curve chart, and last hands the
// count text to the point-count edit, whose own change event decides on a
// rebuild. Values with a defect throw Error before anything changes.
void ApplyCurveValues(const CurveValues& values, MagnetizationCurve& curve, CurveApplySink& sink,
                      char decimalSeparator);

}  // namespace magcirc
