// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic as the main window lays it out: the pictures at their boxes
// in a white 433 x 345 group, later ones over earlier ones, hidden ones left
// out. Writes the two review composites into the build tree:
//     schematic_default.png   the default entries
//     schematic_opposite.png  air gaps everywhere, all coils with negative
//                             MMF, all fluxes up
#include "pictures/schematic_catalogue.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#ifndef MAGCIRC_REVIEW_DIR
#error "MAGCIRC_REVIEW_DIR must name the directory for the review images"
#endif

namespace magcirc {
namespace {

// What the pictures follow, per branch: air gap, magnetomotive force, the
// direction box's item index (0 down).
struct Entries {
    std::array<double, 3> gap;
    std::array<double, 3> mmf;
    std::array<int, 3> direction;
};

const Entries kDefaultEntries{{0, 0, 0.1}, {139.5, 21, 0}, {0, 0, 0}};
const Entries kOppositeEntries{{0.5, 1, 2}, {-1, -2, -3}, {1, 1, 1}};

bool Shown(const SchematicPicture& picture, const Entries& entries)
{
    const int k = picture.branch - 1;
    switch (picture.image) {
    case SchematicImage::Core:
        return true;
    case SchematicImage::Coil1:
    case SchematicImage::Coil2:
    case SchematicImage::Coil3:
        return entries.mmf[k] != 0;
    case SchematicImage::PlainLeg:
        return entries.gap[k] == 0;
    case SchematicImage::GappedLeg:
        return entries.gap[k] != 0;
    case SchematicImage::FluxDown:
        return entries.direction[k] == 0;
    case SchematicImage::FluxUp:
        return entries.direction[k] != 0;
    case SchematicImage::CurrentRight:
    case SchematicImage::MmfUp:
        return entries.mmf[k] > 0;
    case SchematicImage::CurrentLeft:
    case SchematicImage::MmfDown:
        return entries.mmf[k] < 0;
    }
    return false;
}

QImage Compose(const Entries& entries)
{
    QImage group(kSchematicGroupBox.size(), QImage::Format_RGB32);
    group.fill(Qt::white);
    QPainter painter(&group);
    for (const SchematicPicture& picture : kSchematicPictures) {
        if (!Shown(picture, entries))
            continue;
        painter.setClipRect(picture.box);  // a picture box cuts what does not fit
        painter.drawImage(picture.box.topLeft(), SchematicImagePicture(picture.image));
    }
    return group;
}

struct Review {
    const char* file;
    const Entries* entries;
};

void PrintTo(const Review& review, std::ostream* out)
{
    *out << review.file;
}

class SchematicComposite : public ::testing::TestWithParam<Review> {};

TEST_P(SchematicComposite, IsWrittenForReview)
{
    const QImage group = Compose(*GetParam().entries);
    const QString path = QStringLiteral(MAGCIRC_REVIEW_DIR "/") + QLatin1String(GetParam().file);
    ASSERT_TRUE(group.save(path)) << path.toStdString();
}

// The leg pieces and the coils must close the legs the core leaves open:
// along both edges of every leg there is line art in every row from above the
// pieces to the flux arrows, except across an air gap where one is shown.
TEST_P(SchematicComposite, EveryLegIsClosedExceptAtItsAirGap)
{
    const Entries& entries = *GetParam().entries;
    const QImage group = Compose(entries);
    const int top = FindSchematicPicture("Image4")->box.top() - 4;
    const int bottom = FindSchematicPicture("Image12")->box.top() + 60;
    const char* const fluxArrows[] = {"Image12", "Image14", "Image16"};
    for (int k = 0; k < 3; ++k) {
        // The arrows stand on the mean line; a leg reaches 23 pixels either side.
        const int mean = FindSchematicPicture(fluxArrows[k])->box.left() + 7;
        for (int edge : {mean - 23, mean + 23}) {
            int open = 0, longestOpen = 0;
            for (int y = top; y <= bottom; ++y) {
                bool ink = false;
                for (int x = edge - 1; x <= edge + 1; ++x)
                    ink = ink || qGray(group.pixel(x, y)) < 128;
                open = ink ? 0 : open + 1;
                longestOpen = std::max(longestOpen, open);
            }
            SCOPED_TRACE("branch " + std::to_string(k + 1) + ", edge at x = " + std::to_string(edge));
            if (entries.gap[k] == 0)
                EXPECT_EQ(longestOpen, 0);
            else
                EXPECT_TRUE(longestOpen >= 4 && longestOpen <= 14) << "air gap of " << longestOpen << " rows";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, SchematicComposite,
                         ::testing::Values(Review{"schematic_default.png", &kDefaultEntries},
                                           Review{"schematic_opposite.png", &kOppositeEntries}),
                         [](const auto& info) {
                             return std::string(info.param.entries == &kDefaultEntries ? "Default" : "Opposite");
                         });

}  // namespace
}  // namespace magcirc
