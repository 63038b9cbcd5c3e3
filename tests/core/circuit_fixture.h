// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the core tests: the default circuit of the main window,
// curves, and a sink that records every effect of a build in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/error.h"
#include "core/magnetization_curve.h"

namespace magcirc::testing {

// Bit-for-bit equality: the sign of a zero and the last bit both matter.
inline ::testing::AssertionResult SameDouble(double expected, double actual)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &expected, sizeof a);
    std::memcpy(&b, &actual, sizeof b);
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::hexfloat << expected << " (" << std::defaultfloat
                                         << expected << "), got " << std::hexfloat << actual << " ("
                                         << std::defaultfloat << actual << ")";
}

// The message of the Error that `action` throws, or "<no error>".
inline std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "<no error>";
}

// The texts the main window starts with.
inline CircuitFieldTexts DefaultFields()
{
    return {.GapLength = {"0", "0", "0,1"},
            .SteelLength = {"0,16", "0,055", "0,23"},
            .Mmf = {"139,5", "21", "0"},
            .CrossSection = {"7,8", "4,9", "4,2"},
            .Weight = {"1", "1", "1"}};
}

inline CircuitParameters DefaultParameters()
{
    CircuitParameters p;
    p.GapLength = {0, 0, 0.1};
    p.SteelLength = {0.16, 0.055, 0.23};
    p.Mmf = {139.5, 21, 0};
    p.CrossSection = {7.8, 4.9, 4.2};
    p.Weight = {1, 1, 1};
    return p;
}

inline MagnetizationCurve DefaultCurve()
{
    MagnetizationCurve curve;
    LoadDefaultCurve(curve);
    return curve;
}

// A mirrored curve of the given table points.
inline MagnetizationCurve MirroredCurve(const std::vector<std::pair<double, double>>& points)
{
    MagnetizationCurve curve;
    const int n = static_cast<int>(points.size());
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;
    for (int k = 1; k <= n; ++k) {
        curve.CurveH[n + k] = points[k - 1].first;
        curve.CurveH[n - k] = -points[k - 1].first;
        curve.CurveB[n + k] = points[k - 1].second;
        curve.CurveB[n - k] = -points[k - 1].second;
    }
    return curve;
}

// The branch tables a build would leave for this curve and these parameters.
inline BranchCharacteristics ComputeBranches(const MagnetizationCurve& curve, const CircuitParameters& parameters,
                                             std::array<double, kBranchCount> signs = {1, 1, 1})
{
    BranchCharacteristics branches;
    branches.FluxSign = signs;
    for (int i = 0; i <= curve.CurveLastIndex; ++i) {
        ComputeBranchPoint(curve, parameters, branches, i);
    }
    return branches;
}

struct SinkEvent {
    enum Kind { Clear, Point, Memo, Show } kind;
    CharacteristicsSeries series = CharacteristicsSeries::Branch1;
    double x = 0;
    double y = 0;
    std::string line;
};

class RecordingSink : public BuildSink {
public:
    std::vector<SinkEvent> events;

    void ClearSeries(CharacteristicsSeries series) override { events.push_back({SinkEvent::Clear, series, 0, 0, {}}); }
    void AddPoint(CharacteristicsSeries series, double x, double y) override
    {
        events.push_back({SinkEvent::Point, series, x, y, {}});
    }
    void AppendMemoLine(std::string_view line) override
    {
        events.push_back({SinkEvent::Memo, {}, 0, 0, std::string(line)});
    }
    void ShowChart() override { events.push_back({SinkEvent::Show, {}, 0, 0, {}}); }

    std::vector<SinkEvent> PointsOf(CharacteristicsSeries series) const
    {
        std::vector<SinkEvent> points;
        for (const SinkEvent& e : events) {
            if (e.kind == SinkEvent::Point && e.series == series)
                points.push_back(e);
        }
        return points;
    }
    std::vector<std::string> MemoLines() const
    {
        std::vector<std::string> lines;
        for (const SinkEvent& e : events) {
            if (e.kind == SinkEvent::Memo)
                lines.push_back(e.line);
        }
        return lines;
    }
};

}  // namespace magcirc::testing
