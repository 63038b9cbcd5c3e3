// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the labels of a chart's rings go. Several rings often sit close
// together (two branches with nearly equal flux, a branch with next to no
// flux whose ring lies on the sum's), so each label tries the places around
// its ring in turn and takes the first where it covers no ring, no other
// label and nothing the plot must keep clear, and crosses the fewest lines.
// All in pixels of one paint: the labels follow zoom and pan.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

struct RingLabelRequest {
    QPointF Ring;  // the ring's centre
    QSizeF Size;   // the label's text; empty for a ring without a label
};

struct RingLabelScene {
    QRectF Plot;                   // labels stay inside it
    double RingReach = 6;          // from a ring's centre to the outside of its stroke
    std::vector<QRectF> Keepouts;  // what no label may cover (the results box)
    std::vector<QLineF> Lines;     // what a label had better not cross (the curves)
};

// Pixels between a ring's stroke and its label, and between two labels.
inline constexpr double kRingLabelGap = 2;

// One box per request, in the requests' order: where the label's text goes,
// on whole pixels; none for a request without a label or whose ring is not
// inside the plot. Where no place is free, the label takes the one it
// overlaps least, inside the plot.
std::vector<std::optional<QRectF>> PlaceRingLabels(const std::vector<RingLabelRequest>& requests,
                                                   const RingLabelScene& scene);
