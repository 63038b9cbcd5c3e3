// SPDX-License-Identifier: GPL-3.0-or-later
// The schematic rule and the composite it paints: which pictures show for a
// branch's entries, written out here picture by picture, and the line art of
// the composite closing every leg except at an air gap.
#include "pictures/schematic_rule.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/default_circuit.h"

namespace magcirc {
namespace {

struct RuleCase {
    const char* name;
    SchematicBranch entries;
    // The branch-2 pictures that show, by name; every other one of branch 2 is hidden.
    std::set<std::string> shown;
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class SchematicRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SchematicRuleTest, ShowsTheBranchesPicturesForItsEntries)
{
    const RuleCase& c = GetParam();
    SchematicEntries entries{};
    entries[1] = c.entries;
    for (const SchematicPicture& picture : kSchematicPictures) {
        if (picture.branch != 2)
            continue;
        const std::string name(picture.objectName);
        SCOPED_TRACE(name);
        EXPECT_EQ(PictureShown(picture, entries), c.shown.count(name) == 1);
        EXPECT_EQ(PictureShown(picture.image, c.entries), c.shown.count(name) == 1);
    }
}

// Branch 2: Image6 plain leg, Image7 gapped leg, Image11 coil, Image22 current
// right, Image23 current left, Image24 MMF up, Image25 MMF down, Image14 flux
// down, Image15 flux up.
INSTANTIATE_TEST_SUITE_P(
    Entries, SchematicRuleTest,
    ::testing::Values(
        RuleCase{"NoGapNoCoilDown", {0, 0, kDirectionDown}, {"Image6", "Image14"}},
        RuleCase{"GapPositiveMmfUp", {0.1, 21, kDirectionUp}, {"Image7", "Image11", "Image22", "Image24", "Image15"}},
        RuleCase{"NegativeGapNegativeMmf",
                 {-1, -2.5, kDirectionDown},
                 {"Image7", "Image11", "Image23", "Image25", "Image14"}},
        RuleCase{"TinyMmfIsACoil", {0, 1e-300, kDirectionDown}, {"Image6", "Image11", "Image22", "Image24", "Image14"}},
        RuleCase{"NegativeZeroIsNoGapAndNoCoil", {-0.0, -0.0, kDirectionDown}, {"Image6", "Image14"}},
        // A typed direction text has no item: the arrow points up.
        RuleCase{"TypedDirectionShowsUp", {0, 0, -1}, {"Image6", "Image15"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchematicRuleTest, CoreAlwaysShowsAndEachBranchFollowsOnlyItsOwnEntries)
{
    SchematicEntries entries{};
    entries[0] = {1, 5, kDirectionUp};
    for (const SchematicPicture& picture : kSchematicPictures) {
        SCOPED_TRACE(std::string(picture.objectName));
        if (picture.branch == 0) {
            EXPECT_TRUE(PictureShown(picture, entries));
            EXPECT_EQ(RuleOf(picture.image), SchematicRule::Always);
        } else if (picture.branch != 1) {
            EXPECT_EQ(PictureShown(picture, entries), PictureShown(picture.image, SchematicBranch{}));
        }
    }
}

TEST(SchematicRuleTest, ABuiltCircuitShowsTheDirectionItWasBuiltWith)
{
    CircuitValue circuit{.Parameters = kDefaultCircuitParameters};
    circuit.Direction = {FluxDirection::Up, FluxDirection::Down, FluxDirection::Up};
    const SchematicEntries entries = SchematicEntriesOf(circuit);
    EXPECT_EQ(entries[0].DirectionIndex, kDirectionUp);
    EXPECT_EQ(entries[1].DirectionIndex, kDirectionDown);
    EXPECT_EQ(entries[2].Gap, 0.1);
    EXPECT_EQ(entries[0].Mmf, 139.5);
}

TEST(SchematicRuleTest, DescriptionNamesGapsCoilsAndFluxes)
{
    const SchematicEntries entries{{{0, 139.5, kDirectionDown}, {0.5, -2, kDirectionUp}, {0, 0, -1}}};
    EXPECT_EQ(SchematicDescription(entries).toStdString(),
              "Схема магнитной цепи; ветвь 1: без зазора, катушка, МДС направлена вверх, поток направлен вниз; "
              "ветвь 2: с воздушным зазором, катушка, МДС направлена вниз, поток направлен вверх; "
              "ветвь 3: без зазора, без катушки, поток направлен вверх.");
}

// The default entries, and the opposite of them everywhere.
struct Composite {
    const char* name;
    SchematicEntries entries;
};

void PrintTo(const Composite& composite, std::ostream* out)
{
    *out << composite.name;
}

QImage Compose(const SchematicEntries& entries)
{
    QImage group(kSchematicGroupBox.size(), QImage::Format_RGB32);
    QPainter painter(&group);
    PaintSchematicPictures(painter, entries, 1);
    return group;
}

class SchematicComposite : public ::testing::TestWithParam<Composite> {};

// The leg pieces and the coils must close the legs the core leaves open:
// along both edges of every leg there is line art in every row from above the
// pieces to the flux arrows, except across an air gap where one is shown.
TEST_P(SchematicComposite, EveryLegIsClosedExceptAtItsAirGap)
{
    const SchematicEntries& entries = GetParam().entries;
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
            if (entries[k].Gap == 0)
                EXPECT_EQ(longestOpen, 0);
            else
                EXPECT_TRUE(longestOpen >= 4 && longestOpen <= 14) << "air gap of " << longestOpen << " rows";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, SchematicComposite,
                         ::testing::Values(Composite{"Default", {{{0, 139.5, 0}, {0, 21, 0}, {0.1, 0, 0}}}},
                                           Composite{"Opposite", {{{0.5, -1, 1}, {1, -2, 1}, {2, -3, 1}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace magcirc
