// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's model on its own: point placement, colours, scaling, value
// mapping, label steps and texts, layout.
#include "chart/AxisLabels.h"
#include "chart/AxisMap.h"
#include "chart/AxisRange.h"
#include "chart/ChartColors.h"
#include "chart/ChartLayout.h"
#include "chart/LabelFormat.h"
#include "chart/TLineSeries.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<double> Xs(const TChartSeries& s)
{
    // Value(i) applies the list's Multiplier, as ValueListsAsDrawn shows, so these are the values
    // as drawn, not as stored.
    std::vector<double> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.XValues.Value(i));
    return out;
}

std::vector<double> Ys(const TChartSeries& s)
{
    std::vector<double> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.YValues.Value(i));
    return out;
}

// ---------------------------------------------------------------- placement

struct PlacementCase {
    const char* name;
    // Points in the order they are added, the index each AddPoint call should return, and the X
    // and Y lists expected at the end.
    std::vector<std::pair<double, double>> added;
    std::vector<int> indices;
    std::vector<double> xs;
    std::vector<double> ys;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsXOrderAndReturnsTheIndex)
{
    const PlacementCase& c = GetParam();
    TLineSeries s;
    std::vector<int> indices;
    // AddPoint returns the position the point took within the X-ordered list.
    for (auto [x, y] : c.added)
        indices.push_back(s.AddPoint(x, y));
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(Xs(s), c.xs);
    EXPECT_EQ(Ys(s), c.ys);
}

INSTANTIATE_TEST_SUITE_P(
    Series, Placement,
    testing::Values(PlacementCase{"OutOfOrder", {{3, 30}, {1, 10}, {2, 20}}, {0, 0, 1}, {1, 2, 3}, {10, 20, 30}},
                    PlacementCase{"EqualXKeepOrderAdded", {{1, 1}, {1, 2}, {1, 3}}, {0, 1, 2}, {1, 1, 1}, {1, 2, 3}},
                    // A point equal to earlier ones goes after all of them, even when a
                    // larger X follows: the scan runs from the last point backwards.
                    PlacementCase{"AfterLastOfEqualRun",
                                  {{1, 1}, {2, 2}, {2, 3}, {3, 4}, {2, 5}},
                                  {0, 1, 2, 3, 3},
                                  {1, 2, 2, 2, 3},
                                  {1, 2, 3, 5, 4}},
                    PlacementCase{
                        "SmallerThanAllBecomesFirst", {{5, 1}, {6, 2}, {-1, 3}}, {0, 1, 0}, {-1, 5, 6}, {3, 1, 2}},
                    PlacementCase{"MirroredCurveOrder",
                                  {{0, 0}, {-20, -1}, {20, 1}, {-40, -2}},
                                  {0, 0, 2, 0},
                                  {-40, -20, 0, 20},
                                  {-2, -1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Series, UnorderedXListAppends)
{
    TLineSeries s;
    s.XValues.Order = loNone;
    s.AddPoint(3, 0);
    // With X order set to loNone, points are appended in the order added, so 1 follows 3 at index
    // 1.
    EXPECT_EQ(s.AddPoint(1, 0), 1);
    EXPECT_EQ(Xs(s), (std::vector<double>{3, 1}));
}

TEST(Series, ValueListsAsDrawn)
{
    TLineSeries s;
    EXPECT_EQ(s.XValues.Name, QStringLiteral("X"));
    EXPECT_EQ(s.YValues.Name, QStringLiteral("Y"));
    EXPECT_EQ(s.XValues.Order, loAscending);
    EXPECT_EQ(s.YValues.Order, loNone);
    s.YValues.Multiplier = 2;
    s.AddPoint(1, 3);
    // The Multiplier is applied when a value is read: Value gives 3 x 2 = 6 while Stored keeps the
    // raw 3.
    EXPECT_EQ(s.YValues.Value(0), 6);
    EXPECT_EQ(s.YValues.Stored()[0], 3);
}

// ------------------------------------------------------------------ colours

TEST(Series, DefaultColouredPointsFollowTheSeriesColour)
{
    TLineSeries s;
    s.SetSeriesColor(clGreen);
    s.AddPoint(0, 0);
    // The uncoloured point keeps the default colour marker and follows every series colour change;
    // the coloured point keeps clLime.
    s.AddPoint(1, 1, clLime);  // a point with a colour of its own keeps it
    s.SetSeriesColor(clNavy);
    EXPECT_EQ(s.ValueColor(0), clNavy);
    EXPECT_EQ(s.ValueColor(1), clLime);
    EXPECT_TRUE(IsDefaultColor(s.PointColor(0)));
}

TEST(Series, EveryChangeAsksForARepaintButAnUnchangedColourDoesNot)
{
    TLineSeries s;
    int repaints = 0;
    // Counts calls of the Changed callback. Adding and clearing points each raise it once; setting
    // the colour the series already has does not.
    s.Changed = [&] { ++repaints; };
    s.AddPoint(0, 0);
    EXPECT_EQ(repaints, 1);
    s.SetSeriesColor(clGreen);
    EXPECT_EQ(repaints, 2);
    s.SetSeriesColor(clGreen);
    EXPECT_EQ(repaints, 2);
    s.ClearPoints();
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(s.Count(), 0);
}

TEST(Colors, PackedNumbersAreBlueGreenRed)
{
    EXPECT_EQ(ColorFromPacked(14342874), QColor(218, 218, 218));
    EXPECT_EQ(ColorFromPacked(4227072), QColor(0, 128, 64));
    EXPECT_EQ(ColorFromPacked(4194368), QColor(64, 0, 64));
    // The low byte is red: 0x0000FF unpacks to pure red.
    EXPECT_EQ(ColorFromPacked(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(clNavy, QColor(0, 0, 128));
    EXPECT_EQ(clSilver, QColor(192, 192, 192));
}

// ------------------------------------------------------------------ scaling

TDataExtent Extent(std::initializer_list<double> values)
{
    TDataExtent e;
    for (double v : values)
        e.Add(v);
    return e;
}

TEST(AxisRange, AutomaticSpansTheDataExactlyWithoutMarkers)
{
    // The arguments are the scale, the data extent, the pixel margins at the low and high ends,
    // and the axis length in pixels. With zero margins the range is exactly the data's minimum and
    // maximum.
    const TAxisRange r = ComputeAxisRange(TAxisScale{}, Extent({4, -2, 7}), 0, 0, 500);
    EXPECT_EQ(r.Minimum, -2);
    EXPECT_EQ(r.Maximum, 7);
}

TEST(AxisRange, MarkerMarginsLeaveThePixelsFree)
{
    // 100 data units over 100 of 110 pixels: 5 pixels free at each end.
    const TAxisRange r = ComputeAxisRange(TAxisScale{}, Extent({0, 100}), 5, 5, 110);
    EXPECT_DOUBLE_EQ(r.Minimum, -5);
    EXPECT_DOUBLE_EQ(r.Maximum, 105);
    const TAxisMap map(r.Minimum, r.Maximum, 0, 110);
    EXPECT_NEAR(map.ToPixel(0), 5, 1e-9);
    EXPECT_NEAR(map.ToPixel(100), 105, 1e-9);
}

TEST(AxisRange, FixedEndsIgnoreDataAndMargins)
{
    TAxisScale fixed{false, false, false, -3, 8};
    const TAxisRange r = ComputeAxisRange(fixed, Extent({0, 100}), 5, 5, 110);
    EXPECT_EQ(r.Minimum, -3);
    EXPECT_EQ(r.Maximum, 8);

    // The flags in lowFixed leave the maximum automatic: the minimum -3 comes from the scale, the
    // maximum 100 from the data.
    TAxisScale lowFixed{false, false, true, -3, 0};
    const TAxisRange half = ComputeAxisRange(lowFixed, Extent({0, 100}), 0, 0, 110);
    EXPECT_EQ(half.Minimum, -3);
    EXPECT_EQ(half.Maximum, 100);
}

struct DegenerateCase {
    const char* name;
    // Values for the extent, a margin applied at both ends, and the axis length in pixels.
    std::vector<double> values;
    double marginPixels;
    double pixelLength;
};

class DegenerateRange : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateRange, IsFiniteNonEmptyAndHoldsTheData)
{
    const DegenerateCase& c = GetParam();
    TDataExtent e;
    for (double v : c.values)
        e.Add(v);
    // Whatever the data, the range must be finite, strictly increasing and hold every finite
    // value. NaN and infinity are skipped in the checks.
    const TAxisRange r = ComputeAxisRange(TAxisScale{}, e, c.marginPixels, c.marginPixels, c.pixelLength);
    ASSERT_TRUE(std::isfinite(r.Minimum));
    ASSERT_TRUE(std::isfinite(r.Maximum));
    ASSERT_LT(r.Minimum, r.Maximum);
    for (double v : c.values) {
        if (std::isfinite(v)) {
            EXPECT_LE(r.Minimum, v);
            EXPECT_GE(r.Maximum, v);
        }
    }
    // The map built on it gives finite pixels and labels in the range.
    const TAxisMap map(r.Minimum, r.Maximum, 400, 0);
    for (double v : c.values) {
        if (std::isfinite(v)) {
            EXPECT_TRUE(std::isfinite(map.ToPixel(v)));
        }
    }
    TLabelMeasure measure{[](const QString& t) { return 7.0 * t.size(); }, 13};
    TLabelSettings settings;
    settings.Horizontal = false;
    settings.LimitHigh = 400;
    const TAxisLabels labels = ComputeAxisLabels(map, settings, measure);
    for (const TAxisLabel& l : labels.Labels) {
        // Labels may lie past the range ends only by a millionth of a step, to allow for rounding.
        EXPECT_GE(l.Value, r.Minimum - labels.Step * 1e-6);
        EXPECT_LE(l.Value, r.Maximum + labels.Step * 1e-6);
        EXPECT_FALSE(l.Text.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scaling, DegenerateRange,
    testing::Values(
        DegenerateCase{"NoData", {}, 0, 400}, DegenerateCase{"OnePointAtZero", {0}, 5, 400},
        DegenerateCase{"OnePointFarFromZero", {1e9}, 5, 400}, DegenerateCase{"OnePointNegative", {-250}, 0, 400},
        DegenerateCase{"AllEqualTiny", {1e-300, 1e-300}, 5, 400}, DegenerateCase{"TinyRange", {1e-12, 2e-12}, 5, 400},
        DegenerateCase{"HugeRange", {-1e308, 1e308}, 5, 400}, DegenerateCase{"AtTheLimit", {DBL_MAX, DBL_MAX}, 5, 400},
        DegenerateCase{"FarFromZeroNarrow", {1e9, 1e9 + 1}, 5, 400},
        DegenerateCase{"NonFiniteIgnored", {std::numeric_limits<double>::quiet_NaN(), 3, HUGE_VAL, 5}, 5, 400},
        DegenerateCase{"NoRoomForMargins", {0, 1}, 50, 60}, DegenerateCase{"ZeroPixels", {0, 1}, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AxisMap, RoundTripsAndPointsUpForVerticalAxes)
{
    // 40 units over 400 pixels is 0.1 unit per pixel. Pixel 300 is 100 pixels above the bottom, so
    // it maps to -10 + 10 = 0. ValueDistance gives a positive 1 for 10 pixels even though pixels
    // grow downward.
    const TAxisMap v(-10, 30, 400, 0);
    EXPECT_DOUBLE_EQ(v.ToPixel(-10), 400);
    EXPECT_DOUBLE_EQ(v.ToPixel(30), 0);
    EXPECT_DOUBLE_EQ(v.ToValue(300), 0);
    EXPECT_DOUBLE_EQ(v.ValueDistance(10), 1);
    for (double p : {0.0, 17.5, 399.0})
        EXPECT_NEAR(v.ToPixel(v.ToValue(p)), p, 1e-9);
}

TEST(AxisMap, ZeroPixelLengthDoesNotDivideByZero)
{
    // With equal start and end pixels, ToValue returns the minimum and ValueDistance returns 0
    // instead of dividing by zero.
    const TAxisMap m(0, 1, 50, 50);
    EXPECT_EQ(m.ToValue(60), 0);
    EXPECT_EQ(m.ValueDistance(10), 0);
}

// ------------------------------------------------------------------- labels

struct FormatCase {
    double value;
    const char* point;  // "," grouping, "." decimals
    const char* comma;  // no-break space grouping, "," decimals
};

class LabelText : public testing::TestWithParam<FormatCase> {};

TEST_P(LabelText, FollowsThePatternWithTheLocaleSeparators)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatChartValue(c.value, QStringLiteral(","), QStringLiteral(".")), QString::fromUtf8(c.point));
    // The same value is checked with both separator pairs; the second pair groups with a no-break
    // space.
    EXPECT_EQ(FormatChartValue(c.value, QStringLiteral("\u00a0"), QStringLiteral(",")), QString::fromUtf8(c.comma));
}

INSTANTIATE_TEST_SUITE_P(Format, LabelText,
                         testing::Values(FormatCase{0, "0", "0"}, FormatCase{-0.0, "0", "0"}, FormatCase{7, "7", "7"},
                                         FormatCase{0.5, "0.5", "0,5"}, FormatCase{0.3000000000000000444, "0.3", "0,3"},
                                         FormatCase{999, "999", "999"}, FormatCase{1000, "1,000", "1\u00a0000"},
                                         FormatCase{-1234.5, "-1,234.5", "-1\u00a0234,5"},
                                         FormatCase{1234567.891, "1,234,567.891", "1\u00a0234\u00a0567,891"},
                                         FormatCase{1.23456, "1.235", "1,235"}, FormatCase{0.0004, "0", "0"},
                                         FormatCase{-0.0004, "0", "0"}, FormatCase{-0.0006, "-0.001", "-0,001"},
                                         FormatCase{999.9996, "1,000", "1\u00a0000"},
                                         FormatCase{-27.54, "-27.54", "-27,54"},
                                         FormatCase{2.5e15, "2.5E15", "2,5E15"}));

TEST(NiceStep, RoundsUpInTheOneTwoFiveProgression)
{
    // The result is the smallest 1, 2 or 5 times a power of ten that is not below the input: 0.11
    // gives 0.2, 7 gives 10 and 1234 gives 2000.
    const std::pair<double, double> cases[] = {{0.1, 0.1}, {0.11, 0.2}, {0.3, 0.5},     {1, 1},
                                               {3, 5},     {7, 10},     {0.001, 0.001}, {1234, 2000}};
    for (auto [in, out] : cases)
        EXPECT_EQ(NiceStepAtLeast(in), out) << in;
}

// Texts 7 px per character, 13 px high: close enough to a small UI font.
const TLabelMeasure FakeMeasure{[](const QString& t) { return 7.0 * static_cast<double>(t.size()); }, 13};

void ExpectNoOverlap(const TAxisLabels& labels, int separationPercent)
{
    // The gap is the distance between label centres less half of each size. Example: centres 60
    // apart with sizes 28 and 14 leave a gap of 39, which must reach 20% of 28, that is 5.6.
    for (std::size_t i = 1; i < labels.Labels.size(); ++i) {
        const TAxisLabel& a = labels.Labels[i - 1];
        const TAxisLabel& b = labels.Labels[i];
        const double gap = std::fabs(b.Pixel - a.Pixel) - (a.Size + b.Size) / 2;
        EXPECT_GE(gap, separationPercent / 100.0 * std::max(a.Size, b.Size) - 1e-9)
            << a.Text.toStdString() << " / " << b.Text.toStdString();
        EXPECT_NE(a.Text, b.Text);
    }
}

struct StepCase {
    // Axis value range, axis length in pixels, the smallest step allowed (0 sets no minimum) and
    // whether the axis is horizontal.
    double minimum, maximum, pixels, increment;
    bool horizontal;
};

class LabelStep : public testing::TestWithParam<StepCase> {};

TEST_P(LabelStep, NeverBelowIncrementAndNeverOverlapping)
{
    const StepCase& c = GetParam();
    // The axis starts 40 pixels in. Horizontal axes run left to right, and vertical ones run from
    // 40 + pixels up to 40.
    const TAxisMap map(c.minimum, c.maximum, c.horizontal ? 40 : 40 + c.pixels, c.horizontal ? 40 + c.pixels : 40);
    TLabelSettings settings;
    settings.Increment = c.increment;
    settings.SeparationPercent = 20;
    settings.Horizontal = c.horizontal;
    // LimitHigh leaves 40 pixels past each end of the axis, so labels at the ends can still be
    // shown.
    settings.LimitHigh = c.pixels + 80;
    const TAxisLabels labels = ComputeAxisLabels(map, settings, FakeMeasure);
    ASSERT_FALSE(labels.Labels.empty());
    EXPECT_GE(labels.Step, c.increment);
    ExpectNoOverlap(labels, settings.SeparationPercent);
    // Labels sit on multiples of the step, one step apart.
    for (std::size_t i = 1; i < labels.Labels.size(); ++i)
        EXPECT_NEAR(labels.Labels[i].Value - labels.Labels[i - 1].Value, labels.Step, labels.Step * 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelStep,
                         testing::Values(StepCase{-405, 405, 600, 0.1, true}, StepCase{-27.5, 27.5, 400, 0, false},
                                         StepCase{-9, 1250, 640, 1, true}, StepCase{-0.05, 1.65, 400, 0.01, false},
                                         StepCase{0, 1, 600, 0.3, true}, StepCase{0, 10, 600, 4, true},
                                         StepCase{1e9, 1e9 + 50, 600, 0, true}, StepCase{-1e12, 1e12, 600, 0, true},
                                         StepCase{0, 0.01, 300, 0, false}, StepCase{-1e300, 1e300, 400, 0, false}));

TEST(LabelStep, IncrementIsUsedAsItIsWhenLabelsFit)
{
    const TAxisMap map(0, 1, 0, 600);
    TLabelSettings settings;
    settings.Increment = 0.25;
    settings.LimitHigh = 600;
    // Labels four steps apart over 600 pixels fit easily, so the given increment is kept exactly.
    EXPECT_EQ(ComputeAxisLabels(map, settings, FakeMeasure).Step, 0.25);
}

TEST(LabelStep, LabelsThatWouldLeaveTheLimitsAreNotShown)
{
    const TAxisMap map(0, 100, 0, 600);
    TLabelSettings settings;
    settings.LimitLow = 0;
    settings.LimitHigh = 600;
    const TAxisLabels labels = ComputeAxisLabels(map, settings, FakeMeasure);
    ASSERT_GE(labels.Labels.size(), 2u);
    EXPECT_EQ(labels.Labels.front().Value, 0);
    // The 0 label's centre is on pixel 0, the low limit, so half its width would lie outside; it
    // is kept in the list but not shown.
    EXPECT_FALSE(labels.Labels.front().Shown);  // half of "0" would stick out left
    EXPECT_TRUE(labels.Labels[1].Shown);
}

// ------------------------------------------------------------------- layout

struct InflateCase {
    const char* name;
    bool markersVisible;
    bool inflate;
    // Only compared with zero, to choose between no free pixels and the expected marker room.
    double freePixels;  // between the extreme points and the plot's edges
};

class LayoutMargins : public testing::TestWithParam<InflateCase> {};

// Pixels between the extreme points (-20, 1) and (50, 9) of a 688 x 453
// chart's one series and the plot's edges: left, right, bottom, top.
std::array<double, 4> FreePixels(const TSeriesPointer& pointer, const ChartAxes& axes)
{
    TLineSeries s;
    s.Pointer = pointer;
    s.AddPoint(-20, 1);
    // These two points are the extremes on both axes, so they set the plot edges the result is
    // measured from.
    s.AddPoint(50, 9);
    TChartLayoutInput input;
    input.Width = 688;
    input.Height = 453;
    input.Axes = axes;
    input.Series = {&s};
    input.Measure = FakeMeasure;
    const TChartLayout layout = ComputeChartLayout(input);
    // Order: left, right, bottom, top. The vertical map puts larger values higher, so the bottom
    // gap is the plot bottom minus the pixel of y = 1.
    return {layout.Bottom().Map.ToPixel(-20) - layout.Plot.left(),
            layout.Plot.right() - layout.Bottom().Map.ToPixel(50), layout.Plot.bottom() - layout.Left().Map.ToPixel(1),
            layout.Left().Map.ToPixel(9) - layout.Plot.top()};
}

void ExpectFree(const std::array<double, 4>& free, const std::array<double, 4>& expected)
{
    for (std::size_t i = 0; i < free.size(); ++i)
        EXPECT_NEAR(free[i], expected[i], 1e-6) << "edge " << i << " (left, right, bottom, top)";
}

// The room a marker keeps at each end clears the axis line drawn there, as
// wide as that line reaches into the plot, and no more where there is none.
TEST(LayoutMarginsForLines, MarkersClearTheAxisLineAtEachEnd)
{
    TChartAxis bottom{true}, top{true}, left{false}, right{false};
    bottom.Axis.Width = 5;  // reaches 3 pixels in
    left.Axis.Width = 1;    // 1 pixel
    top.Visible = false;
    right.Axis.Visible = false;
    TSeriesPointer pointer;
    pointer.Visible = true;
    pointer.HorizSize = 3;
    pointer.VertSize = 3;
    // Each marker needs half its size 3 plus 1, that is 4 pixels, and each visible axis line adds
    // its depth into the plot: 1 at the left, 3 at the bottom, and none at the hidden top axis or
    // the right axis with its line hidden.
    ExpectFree(FreePixels(pointer, {&bottom, &top, &left, &right}), {4 + 1, 4, 4 + 3, 4});
}

TEST_P(LayoutMargins, OnlyVisibleInflatingMarkersKeepTheEndsFree)
{
    const InflateCase& c = GetParam();
    TChartAxis bottom{true}, top{true}, left{false}, right{false};
    TSeriesPointer pointer;
    pointer.Visible = c.markersVisible;
    pointer.InflateMargins = c.inflate;
    pointer.HorizSize = 3;
    pointer.VertSize = 6;
    // Half size and one pixel, clear of the 2-pixel axis line at each end.
    const double h = c.freePixels == 0 ? 0 : 3 + 1 + 1;
    const double v = c.freePixels == 0 ? 0 : 6 + 1 + 1;
    ExpectFree(FreePixels(pointer, {&bottom, &top, &left, &right}), {h, h, v, v});
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutMargins,
                         testing::Values(InflateCase{"VisibleInflating", true, true, 1},
                                         InflateCase{"VisibleNotInflating", true, false, 0},
                                         InflateCase{"HiddenMarkers", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, DegenerateSizesAndDataStayFinite)
{
    TChartAxis bottom{true}, top{true}, left{false}, right{false};
    TLineSeries s;
    s.Pointer.Visible = true;
    s.AddPoint(5, 5);
    // The sizes include 0 x 0 and 1 x 1. Even then the plot must not have negative size and every
    // axis map must stay increasing and finite at the data point.
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {30, 20}, {688, 453}}) {
        TChartLayoutInput input;
        input.Width = w;
        input.Height = h;
        input.Axes = {&bottom, &top, &left, &right};
        input.Series = {&s};
        input.Measure = FakeMeasure;
        const TChartLayout layout = ComputeChartLayout(input);
        EXPECT_GE(layout.Plot.width(), 0);
        EXPECT_GE(layout.Plot.height(), 0);
        for (const TAxisLayout& a : layout.Axes) {
            EXPECT_LT(a.Map.Minimum(), a.Map.Maximum());
            EXPECT_TRUE(std::isfinite(a.Map.ToPixel(5)));
        }
    }
}

}  // namespace
