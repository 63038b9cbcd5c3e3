// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/RingLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// The places around a ring, best first. The diagonals come first: the
// dotted line at Um runs through every ring from top to bottom, and the
// axis line through the sum's ring from left to right.
enum class Side { UpRight, DownRight, UpLeft, DownLeft, Right, Left, Up, Down };
constexpr std::array kSides{Side::UpRight, Side::DownRight, Side::UpLeft, Side::DownLeft,
                            Side::Right,   Side::Left,      Side::Up,     Side::Down};
// Places right beside the ring, then one and two labels' heights further
// out for crowded rings.
constexpr std::size_t kDistances = 3;

// The label's box with its nearest corner or edge `distance` from the centre.
QRectF BoxAt(Side side, QPointF centre, QSizeF size, double distance)
{
    const double diagonal = distance / std::sqrt(2.0);
    const double w = size.width();
    const double h = size.height();
    double left = 0;
    double top = 0;
    switch (side) {
    case Side::UpRight:
        left = centre.x() + diagonal;
        top = centre.y() - diagonal - h;
        break;
    case Side::DownRight:
        left = centre.x() + diagonal;
        top = centre.y() + diagonal;
        break;
    case Side::UpLeft:
        left = centre.x() - diagonal - w;
        top = centre.y() - diagonal - h;
        break;
    case Side::DownLeft:
        left = centre.x() - diagonal - w;
        top = centre.y() + diagonal;
        break;
    case Side::Right:
        left = centre.x() + distance;
        top = centre.y() - h / 2;
        break;
    case Side::Left:
        left = centre.x() - distance - w;
        top = centre.y() - h / 2;
        break;
    case Side::Up:
        left = centre.x() - w / 2;
        top = centre.y() - distance - h;
        break;
    case Side::Down:
        left = centre.x() - w / 2;
        top = centre.y() + distance;
        break;
    }
    // Text on whole pixels stays sharp.
    return QRectF(QPointF(std::round(left), std::round(top)), size);
}

double DistanceTo(const QRectF& box, QPointF point)
{
    const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    return std::hypot(dx, dy);
}

double OverlapArea(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.isValid() ? common.width() * common.height() : 0.0;
}

// Whether the segment passes through the box: their bounding boxes meet and
// the box's corners do not all lie on one side of the segment's line.
bool Crosses(const QLineF& line, const QRectF& box)
{
    const QPointF a = line.p1();
    const QPointF b = line.p2();
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
        std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return false;
    const QPointF d = b - a;
    bool above = false;
    bool below = false;
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const double side = d.x() * (corner.y() - a.y()) - d.y() * (corner.x() - a.x());
        above = above || side >= 0;
        below = below || side <= 0;
    }
    return above && below;
}

bool Finite(const QLineF& line)
{
    return std::isfinite(line.x1()) && std::isfinite(line.y1()) && std::isfinite(line.x2()) && std::isfinite(line.y2());
}

// Lower is better, compared in this order: what the label covers, whether
// another ring lies nearer to it than its own (so that it would be read as
// that ring's), how many lines run through it, with each step out counting
// as two more (a label far from its ring reads worse than one over a line),
// and the place's rank (how far out, then which side).
using Cost = std::tuple<double, bool, int, int>;
constexpr int kStepOutCost = 2;

}  // namespace

std::vector<std::optional<QRectF>> PlaceRingLabels(const std::vector<RingLabelRequest>& requests,
                                                   const RingLabelScene& scene)
{
    const double reach = scene.RingReach;
    std::vector<std::optional<QRectF>> placed(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const RingLabelRequest& request = requests[i];
        if (request.Size.isEmpty() || !scene.Plot.contains(request.Ring))
            continue;
        const QPointF centre = request.Ring;
        const double nearest = reach + kRingLabelGap;
        const double farthest = nearest + static_cast<double>(kDistances - 1) * request.Size.height();

        // Only the lines near this ring can cross one of its places.
        const QRectF around(centre - QPointF(farthest + request.Size.width(), farthest + request.Size.height()),
                            centre + QPointF(farthest + request.Size.width(), farthest + request.Size.height()));
        std::vector<QLineF> lines;
        for (const QLineF& line : scene.Lines) {
            if (Finite(line) && QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(around))
                lines.push_back(line);
        }

        std::optional<Cost> best;
        std::optional<QRectF> bestBox;
        for (std::size_t c = 0; c < kDistances * kSides.size(); ++c) {
            const int step = static_cast<int>(c / kSides.size());
            const QRectF box = BoxAt(kSides[c % kSides.size()], centre, request.Size,
                                     nearest + static_cast<double>(step) * request.Size.height());
            if (!scene.Plot.contains(box))
                continue;
            double covered = 0;
            const double own = DistanceTo(box, centre);
            bool nearerToAnother = false;
            for (const RingLabelRequest& other : requests) {
                const double apart = DistanceTo(box, other.Ring);
                if (apart < reach) {
                    const QRectF ring(other.Ring - QPointF(reach, reach), other.Ring + QPointF(reach, reach));
                    covered += OverlapArea(box, ring);
                }
                nearerToAnother = nearerToAnother || apart < own - 0.5;
            }
            for (const std::optional<QRectF>& label : placed) {
                if (label)
                    covered +=
                        OverlapArea(box, label->adjusted(-kRingLabelGap, -kRingLabelGap, kRingLabelGap, kRingLabelGap));
            }
            for (const QRectF& keepout : scene.Keepouts)
                covered += OverlapArea(box, keepout);
            const int crossings = static_cast<int>(
                std::count_if(lines.begin(), lines.end(), [&](const QLineF& line) { return Crosses(line, box); }));
            const Cost cost{covered, nearerToAnother, crossings + kStepOutCost * step, static_cast<int>(c)};
            if (!best || cost < *best) {
                best = cost;
                bestBox = box;
            }
            // The first place that is free and crosses nothing is the best there is.
            if (covered == 0 && !nearerToAnother && crossings == 0)
                break;
        }
        placed[i] = bestBox;
    }
    return placed;
}
