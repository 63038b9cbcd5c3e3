// SPDX-License-Identifier: GPL-3.0-or-later
// Where the rings' labels go, on plain pixels: beside their own ring, clear
// of every ring, of each other and of the results box, inside the plot, off
// the curves where there is room, and still apart when the rings crowd.
#include "chart/RingLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QSizeF Label(17, 13);  // "Φ1" in the chart's font, about
const QSizeF Sum(23, 13);    // "ΣΦ"
const QSizeF None;           // a ring without a label
const QRectF Plot(40, 10, 600, 400);
constexpr double Reach = 6;

// Which side of its ring a label came out on.
enum class Where { Nowhere, UpRight, DownRight, UpLeft, DownLeft, Right, Left, Up, Down, Anywhere };

std::ostream& operator<<(std::ostream& out, Where where)
{
    const char* names[] = {"nowhere", "up right", "down right", "up left", "down left",
                           "right",   "left",     "up",         "down",    "anywhere"};
    return out << names[static_cast<int>(where)];
}

Where SideOf(const std::optional<QRectF>& box, QPointF ring)
{
    if (!box)
        return Where::Nowhere;
    const bool right = box->left() > ring.x();
    const bool left = box->right() < ring.x();
    const bool up = box->bottom() < ring.y();
    const bool down = box->top() > ring.y();
    if (right)
        return up ? Where::UpRight : down ? Where::DownRight : Where::Right;
    if (left)
        return up ? Where::UpLeft : down ? Where::DownLeft : Where::Left;
    return up ? Where::Up : down ? Where::Down : Where::Anywhere;
}

double DistanceTo(const QRectF& box, QPointF point)
{
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

struct Ring {
    QPointF Centre;
    QSizeF Size;
    Where Expected;  // Anywhere: only the rules every label keeps
};

struct LayoutCase {
    std::string Name;
    std::vector<Ring> Rings;
    std::vector<QRectF> Keepouts = {};
    std::vector<QLineF> Lines = {};
    QRectF PlotArea = Plot;
};

std::vector<LayoutCase> Cases()
{
    const QPointF c(300, 200);
    return {
        {"FreeSpaceTakesTheUpperRight", {{c, Label, Where::UpRight}}},
        // A branch with next to no flux: its ring lies on the sum's.
        {"RingOnTheSumsRingGoesToAnotherSide", {{c, Sum, Where::UpRight}, {c, Label, Where::DownRight}}},
        {"FourRingsOnOnePointAllFindRoom",
         {{c, Sum, Where::Anywhere},
          {c, Label, Where::Anywhere},
          {c, Label, Where::Anywhere},
          {c, Label, Where::Anywhere}}},
        // Two branches with nearly equal flux: rings a few pixels apart.
        {"NearlyEqualFluxes",
         {{c, Sum, Where::Anywhere},
          {c + QPointF(0, -80), Label, Where::Anywhere},
          {c + QPointF(0, -84), Label, Where::Anywhere},
          {c + QPointF(0, -88), Label, Where::Anywhere}}},
        {"RingsStackedAPlaceApart",
         {{c, Label, Where::Right},
          {c + QPointF(0, -16), Label, Where::UpRight},
          {c + QPointF(0, 16), Label, Where::DownRight}}},
        {"TopRightCornerTurnsDownLeft", {{QPointF(Plot.right() - 4, Plot.top() + 4), Label, Where::DownLeft}}},
        {"RightEdgeTurnsLeft", {{QPointF(Plot.right() - 4, 200), Label, Where::UpLeft}}},
        {"TopEdgeTurnsDown", {{QPointF(300, Plot.top() + 3), Label, Where::DownRight}}},
        {"BottomLeftCornerTurnsUpRight", {{QPointF(Plot.left() + 2, Plot.bottom() - 2), Label, Where::UpRight}}},
        {"RingOutsideThePlotHasNoLabel",
         {{QPointF(Plot.left() - 20, 200), Label, Where::Nowhere},
          {QPointF(300, Plot.bottom() + 1), Label, Where::Nowhere}}},
        // An unlabelled ring is still a ring no label may cover.
        {"UnlabelledRingIsKeptClear", {{c + QPointF(14, -12), None, Where::Nowhere}, {c, Label, Where::Anywhere}}},
        {"ResultsBoxIsKeptClear",
         {{QPointF(Plot.left() + 100, Plot.top() + 80), Label, Where::DownRight}},
         {QRectF(Plot.left() + 4, Plot.top() + 4, 200, 70)}},
        // A curve rising through the ring crosses its upper right and lower
        // left; the label goes where no line runs.
        {"RisingCurveIsAvoided",
         {{c, Label, Where::DownRight}},
         {},
         {QLineF(c - QPointF(60, -60), c + QPointF(60, -60))}},
        {"AxisAndMarkLineLeaveADiagonal",
         {{c, Sum, Where::DownRight}},
         {},
         {QLineF(Plot.left(), c.y(), Plot.right(), c.y()), QLineF(c.x(), Plot.top(), c.x(), Plot.bottom()),
          QLineF(c - QPointF(60, -60), c + QPointF(60, -60))}},
        // Lines far away, or with a coordinate beyond any pixel, change nothing.
        {"FarAndUnboundedLinesAreIgnored",
         {{c, Label, Where::UpRight}},
         {},
         {QLineF(Plot.left(), Plot.top(), Plot.left() + 10, Plot.top() + 10), QLineF(c, QPointF(INFINITY, 0))}},
    };
}

class RingLabelLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RingLabelLayout, BesideItsRingAndClearOfTheRest)
{
    const LayoutCase& c = GetParam();
    std::vector<RingLabelRequest> requests;
    for (const Ring& ring : c.Rings)
        requests.push_back({ring.Centre, ring.Size});
    const RingLabelScene scene{c.PlotArea, Reach, c.Keepouts, c.Lines};
    const std::vector<std::optional<QRectF>> boxes = PlaceRingLabels(requests, scene);
    ASSERT_EQ(boxes.size(), c.Rings.size());

    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "label " << i);
        const Ring& ring = c.Rings[i];
        if (ring.Expected == Where::Nowhere) {
            EXPECT_FALSE(boxes[i]);
            continue;
        }
        ASSERT_TRUE(boxes[i]);
        const QRectF& box = *boxes[i];
        if (ring.Expected != Where::Anywhere) {
            EXPECT_EQ(SideOf(box, ring.Centre), ring.Expected);
        }
        EXPECT_EQ(box.size(), ring.Size);
        EXPECT_EQ(box.topLeft(), QPointF(std::round(box.left()), std::round(box.top())));
        EXPECT_TRUE(c.PlotArea.contains(box));
        // Near its ring: at most two labels' heights further out than right beside it.
        EXPECT_LE(DistanceTo(box, ring.Centre), Reach + kRingLabelGap + 2 * ring.Size.height() + 1);
        for (const Ring& other : c.Rings) {
            EXPECT_GE(DistanceTo(box, other.Centre), Reach);
            // Never read as another ring's label.
            EXPECT_GE(DistanceTo(box, other.Centre), DistanceTo(box, ring.Centre) - 0.5);
        }
        for (const QRectF& keepout : c.Keepouts)
            EXPECT_FALSE(box.intersects(keepout));
        for (std::size_t j = 0; j < i; ++j) {
            if (boxes[j]) {
                EXPECT_FALSE(
                    box.intersects(boxes[j]->adjusted(-kRingLabelGap, -kRingLabelGap, kRingLabelGap, kRingLabelGap)))
                    << "overprints label " << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RingLabels, RingLabelLayout, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

// Zoomed far out, many rings on a few pixels: there is not room for every
// label, yet each is placed, inside the plot, beside its ring, and the
// labels overprint as little as the plot allows.
TEST(RingLabels, NoFreePlaceTakesTheLeastCovered)
{
    const QRectF small(0, 0, 60, 40);
    const std::vector<RingLabelRequest> requests(6, {QPointF(30, 20), Label});
    const std::vector<std::optional<QRectF>> boxes = PlaceRingLabels(requests, {small, Reach, {}, {}});
    ASSERT_EQ(boxes.size(), requests.size());
    for (const std::optional<QRectF>& box : boxes) {
        ASSERT_TRUE(box);
        EXPECT_TRUE(small.contains(*box));
    }
    // The first four fit in the four corners of the plot around the ring.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[i]->intersects(*boxes[j])) << i << " and " << j;
}

// A plot too small for the label leaves the ring without one.
TEST(RingLabels, PlotSmallerThanTheLabelLeavesItOut)
{
    const std::vector<std::optional<QRectF>> boxes =
        PlaceRingLabels({{QPointF(10, 10), Label}}, {QRectF(0, 0, 20, 20), Reach, {}, {}});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0]);
}

}  // namespace
