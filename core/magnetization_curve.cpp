// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/magnetization_curve.h"

#include <cmath>

#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace magcirc {

// Index 10 - k holds the exact negation of index 10 + k.
const std::array<double, 21> DefaultCurveH{-1200, -800, -600, -400, -200, -120, -80, -60, -40, -20, 0,
                                           20,    40,   60,   80,   120,  200,  400, 600, 800, 1200};
const std::array<double, 21> DefaultCurveB{-1.6, -1.57, -1.53, -1.47, -1.28, -1.14, -1.02, -0.93, -0.75, -0.22, 0,
                                           0.22, 0.75,  0.93,  1.02,  1.14,  1.28,  1.47,  1.53,  1.57,  1.6};

namespace {
constexpr int kDefaultPointCount = 10;
}  // namespace

std::string PointCountOutOfRangeMessage(std::int32_t count)
{
    return FillMessage(messages::PointCountOutOfRange, {{"count", std::to_string(count)}});
}

void LoadDefaultCurve(MagnetizationCurve& curve)
{
    curve.CurvePointCount = kDefaultPointCount;
    curve.CurveLastIndex = 2 * kDefaultPointCount;
    for (int i = 0; i <= curve.CurveLastIndex; ++i) {
        curve.CurveH[i] = DefaultCurveH[i];
        curve.CurveB[i] = DefaultCurveB[i];
    }
}

void StartupFill(MagnetizationCurve& curve, CurveTable& table, char decimalSeparator)
{
    table.SetCellText(0, 0, kCurveHeaderH);
    table.SetCellText(0, 1, kCurveHeaderB);

    // Every column the grid can ever show starts as zero, hidden ones too, so
    // raising the count later reveals "0" rather than an empty cell.
    const std::string zero = FormatGeneral(0.0, decimalSeparator);
    for (int column = 1; column < kGridTextColumns; ++column) {
        table.SetCellText(column, 0, zero);
        table.SetCellText(column, 1, zero);
    }
    const int n = kDefaultPointCount;
    for (int i = 0; i <= n; ++i) {
        table.SetCellText(i + 1, 0, FormatGeneral(DefaultCurveH[n + i], decimalSeparator));
        table.SetCellText(i + 1, 1, FormatGeneral(DefaultCurveB[n + i], decimalSeparator));
    }

    // The store takes the constants themselves, not their printed text.
    LoadDefaultCurve(curve);
}

void RebuildFromTable(MagnetizationCurve& curve, std::string_view pointCountText, CurveTable& table, CurvePlot& plot,
                      char decimalSeparator)
{
    plot.ClearPoints();

    const std::int32_t n = ParseInteger(pointCountText);
    if (n < 0 || n > kMaxPointCount)
        throw Error(PointCountOutOfRangeMessage(n));
    curve.CurvePointCount = n;
    table.SetColumnCount(n + 2);
    curve.CurveLastIndex = 2 * n;

    for (int column = 2; column <= n + 1; ++column) {
        const int k = column - 1;
        const double h = ParseFloat(table.CellText(column, 0), decimalSeparator);
        curve.CurveH[n - k] = -h;
        curve.CurveH[n + k] = h;
        const double b = ParseFloat(table.CellText(column, 1), decimalSeparator);
        curve.CurveB[n - k] = -b;
        curve.CurveB[n + k] = b;
    }

    // Column 1 is shown but never read: the origin is always (0, 0).
    curve.CurveH[n] = 0.0;
    curve.CurveB[n] = 0.0;

    PlotCurve(curve, plot);
}

namespace {

// Entry i of a curve of n points as the table shows it: n + k in column
// k + 1 (the origin in column 1), n - k as that column's mirror image.
std::string PointAsShown(int i, int n)
{
    const int k = i - n;
    if (k >= 0)
        return FillMessage(messages::PointInColumn, {{"column", WholeNumberText(k + 1)}});
    return FillMessage(messages::MirrorOfColumn, {{"column", WholeNumberText(1 - k)}});
}

// A finite value within 15 digits of the largest double prints rounded up
// past it, and the text the table and the memo would show reads back as no
// number at all.
bool PrintsBeyondTheRange(const std::string& printed)
{
    try {
        ParseFloat(printed, '.');
        return false;
    } catch (const Error&) {
        return true;
    }
}

}  // namespace

std::string CurveValuesDefect(const CurveValues& values)
{
    const std::int32_t n = values.Count;
    if (n < 0 || n > kMaxPointCount) {
        return FillMessage(
            messages::CountOutOfRange,
            {{"count", WholeNumberText(n)}, {"min", WholeNumberText(0)}, {"max", WholeNumberText(kMaxPointCount)}});
    }
    for (int i = 0; i <= 2 * n; ++i) {
        for (const auto& [name, value] : {std::pair{"H", values.H[i]}, std::pair{"B", values.B[i]}}) {
            const std::string text = FormatGeneral(value, '.');
            if (!std::isfinite(value)) {
                return FillMessage(messages::ValueNotFinite,
                                   {{"name", name}, {"point", PointAsShown(i, n)}, {"value", text}});
            }
            if (PrintsBeyondTheRange(text)) {
                return FillMessage(messages::ValueBeyondRange,
                                   {{"name", name}, {"point", PointAsShown(i, n)}, {"text", text}});
            }
        }
    }
    return {};
}

void ApplyCurveValues(const CurveValues& values, MagnetizationCurve& curve, CurveApplySink& sink, char decimalSeparator)
{
    if (const std::string defect = CurveValuesDefect(values); !defect.empty()) {
        throw Error(FillMessage(messages::CurveRefused, {{"reason", defect}}));
    }
    const std::int32_t n = values.Count;
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;

    sink.AppendMemoLine(FormatGeneral(n, decimalSeparator));
    for (int i = 0; i <= 2 * n; ++i) {
        curve.CurveH[i] = values.H[i];
        curve.CurveB[i] = values.B[i];
        sink.AppendMemoLine(FormatGeneral(values.H[i], decimalSeparator) + " " +
                            FormatGeneral(values.B[i], decimalSeparator));
    }

    for (int i = 0; i <= n; ++i) {
        sink.SetCellText(i + 1, 0, FormatGeneral(curve.CurveH[n + i], decimalSeparator));
        sink.SetCellText(i + 1, 1, FormatGeneral(curve.CurveB[n + i], decimalSeparator));
    }

    sink.ClearPoints();
    PlotCurve(curve, sink);

    sink.SetPointCountText(FormatGeneral(n, decimalSeparator));
}

void PlotCurve(const MagnetizationCurve& curve, CurvePlot& plot)
{
    const int n = curve.CurvePointCount;
    // A count the rebuild would have refused has no curve to show.
    if (n < 0 || n > kMaxPointCount)
        return;
    for (int i = n; i <= 2 * n; ++i)
        plot.AddPoint(curve.CurveH[i], curve.CurveB[i]);
}

}  // namespace magcirc
