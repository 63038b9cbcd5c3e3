// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and pan without a widget: the saved scales, the ranges a zoom or pan
// gives the axes, and the drag decisions.
#include "chart/ChartZoomer.h"

#include "chart/AxisRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ZoomFixture : public testing::Test {
protected:
    TChartAxis bottom{true}, top{true}, left{false}, right{false};
    TZoomState::Axes axes{&bottom, &top, &left, &right};
    TZoomState zoom;
};

TEST_F(ZoomFixture, RestoreOnANeverZoomedChartChangesNothing)
{
    left.SetMinMax(2, 3);  // a layout may fix an axis
    EXPECT_FALSE(zoom.Restore(axes));
    EXPECT_FALSE(zoom.Restore(axes));  // nor twice in a row
    EXPECT_TRUE(zoom.Restored());
    EXPECT_FALSE(left.Automatic);
    EXPECT_EQ(left.Minimum, 2);
    EXPECT_TRUE(bottom.Automatic);
}

TEST_F(ZoomFixture, SavesBeforeTheFirstChangeOnlyAndRestoresThat)
{
    left.SetMinMax(2, 3);
    const TAxisMaps maps{TAxisMap(0, 100, 0, 100), TAxisMap(0, 1, 0, 100), TAxisMap(2, 3, 100, 0),
                         TAxisMap(0, 1, 100, 0)};
    ZoomAxesTo(axes, maps, QPoint(10, 10), QPoint(50, 60), zoom);
    EXPECT_FALSE(zoom.Restored());
    EXPECT_FALSE(bottom.Automatic);
    EXPECT_DOUBLE_EQ(bottom.Minimum, 10);
    EXPECT_DOUBLE_EQ(bottom.Maximum, 50);
    EXPECT_DOUBLE_EQ(left.Minimum, 2.4);
    EXPECT_DOUBLE_EQ(left.Maximum, 2.9);
    // A second change must not overwrite the saved scales.
    PanAxes(axes, maps, QPoint(5, 5), true, true, zoom);
    EXPECT_TRUE(zoom.Restore(axes));
    EXPECT_TRUE(bottom.Automatic && bottom.AutomaticMinimum && bottom.AutomaticMaximum);
    EXPECT_FALSE(left.Automatic);
    EXPECT_EQ(left.Minimum, 2);
    EXPECT_EQ(left.Maximum, 3);
    EXPECT_FALSE(zoom.Restore(axes));  // twice in a row: nothing more
}

// Zooming again and again into the middle of the plot: each zoom narrows the
// range or, once the rectangle covers less than two neighbouring doubles can
// tell apart, keeps the narrowest span the doubles hold. The range the chart
// then draws is that fixed range itself.
TEST_F(ZoomFixture, ZoomingDeeperNeverWidens)
{
    for (const double centre : {0.0, 1.0 / 3.0, 123.456, -7.5e300, 4.9e-324}) {
        const double half = std::max(1.0, std::fabs(centre) * 1e-10);
        bottom.SetMinMax(centre - half, centre + half);
        left.SetMinMax(centre - half, centre + half);
        bool reachedTheEnd = false;
        for (int zoomIn = 0; zoomIn < 600; ++zoomIn) {
            const double width = bottom.Maximum - bottom.Minimum;
            const double height = left.Maximum - left.Minimum;
            const TAxisMaps maps{TAxisMap(bottom.Minimum, bottom.Maximum, 0, 400), TAxisMap(0, 1, 0, 400),
                                 TAxisMap(left.Minimum, left.Maximum, 300, 0), TAxisMap(0, 1, 300, 0)};
            ZoomAxesTo(axes, maps, QPoint(150, 100), QPoint(250, 200), zoom);
            SCOPED_TRACE(testing::Message() << "centre " << centre << ", zoom " << zoomIn);
            ASSERT_LT(bottom.Minimum, bottom.Maximum);
            ASSERT_LT(left.Minimum, left.Maximum);
            ASSERT_LE(bottom.Maximum - bottom.Minimum, width);
            ASSERT_LE(left.Maximum - left.Minimum, height);
            const TAxisRange shown = ComputeAxisRange(bottom.Scale(), TDataExtent(), 0, 0, 400);
            ASSERT_EQ(shown.Minimum, bottom.Minimum);
            ASSERT_EQ(shown.Maximum, bottom.Maximum);
            reachedTheEnd = std::nextafter(bottom.Minimum, bottom.Maximum) == bottom.Maximum;
        }
        EXPECT_TRUE(reachedTheEnd) << "centre " << centre;
    }
}

// The button may be released beyond the plot: the axes then take the values
// under the whole rectangle, beyond the range shown.
TEST_F(ZoomFixture, ARectangleBeyondThePlotTakesTheValuesThere)
{
    const TAxisMaps maps{TAxisMap(0, 100, 0, 100), TAxisMap(0, 1, 0, 100), TAxisMap(2, 3, 100, 0),
                         TAxisMap(0, 1, 100, 0)};
    ZoomAxesTo(axes, maps, QPoint(60, 50), QPoint(130, 120), zoom);
    EXPECT_DOUBLE_EQ(bottom.Minimum, 60);
    EXPECT_DOUBLE_EQ(bottom.Maximum, 130);
    EXPECT_DOUBLE_EQ(left.Minimum, 1.8);
    EXPECT_DOUBLE_EQ(left.Maximum, 2.5);
}

TEST_F(ZoomFixture, PanMovesTheRangeWithThePointer)
{
    const TAxisMaps maps{TAxisMap(0, 100, 0, 200), TAxisMap(0, 1, 0, 200), TAxisMap(-10, 10, 100, 0),
                         TAxisMap(0, 1, 100, 0)};
    // Right by 20 px (10 units) and down by 10 px (2 units).
    PanAxes(axes, maps, QPoint(20, 10), true, true, zoom);
    EXPECT_DOUBLE_EQ(bottom.Minimum, -10);
    EXPECT_DOUBLE_EQ(bottom.Maximum, 90);
    EXPECT_DOUBLE_EQ(left.Minimum, -8);
    EXPECT_DOUBLE_EQ(left.Maximum, 12);
    EXPECT_FALSE(left.Automatic);
}

TEST_F(ZoomFixture, HorizontalOnlyPanLeavesVerticalAxesAlone)
{
    const TAxisMaps maps{TAxisMap(0, 100, 0, 200), TAxisMap(0, 1, 0, 200), TAxisMap(-10, 10, 100, 0),
                         TAxisMap(0, 1, 100, 0)};
    PanAxes(axes, maps, QPoint(20, 10), true, false, zoom);
    EXPECT_FALSE(bottom.Automatic);
    EXPECT_TRUE(left.Automatic);
}

struct DragCase {
    int dx, dy;
    TRubberBand::Outcome outcome;
};

TEST(RubberBand, DecidesByDistanceAndDirection)
{
    const DragCase cases[] = {
        {16, 16, TRubberBand::Nothing},   {17, 16, TRubberBand::Nothing},   {16, 40, TRubberBand::Nothing},
        {-16, -40, TRubberBand::Nothing}, {17, 17, TRubberBand::Zoom},      {-17, 17, TRubberBand::Restore},
        {17, -17, TRubberBand::Restore},  {-17, -17, TRubberBand::Restore}, {0, 0, TRubberBand::Nothing},
    };
    for (const DragCase& c : cases) {
        TRubberBand band;
        band.Start(QPoint(100, 100));
        band.Move(QPoint(100 + c.dx / 2, 100 + c.dy / 2));
        EXPECT_EQ(band.Finish(QPoint(100 + c.dx, 100 + c.dy)), c.outcome) << c.dx << "," << c.dy;
        EXPECT_FALSE(band.Active());
    }
}

TEST(PanDrag, EndsOnLeavingThePlot)
{
    TPanDrag pan;
    pan.Start(QPoint(10, 10));
    EXPECT_EQ(pan.Move(QPoint(15, 12), true), QPoint(5, 2));
    EXPECT_EQ(pan.Move(QPoint(16, 12), false), std::nullopt);
    EXPECT_FALSE(pan.Active());
    EXPECT_EQ(pan.Move(QPoint(20, 20), true), std::nullopt);
}

}  // namespace
