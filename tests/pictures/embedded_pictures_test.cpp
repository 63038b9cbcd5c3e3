// The twelve embedded schematic images and the catalogue of the 28 pictures
// that show them.
#include "ui/pictures/schematic_catalogue.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <set>
#include <string>

namespace magcirc {
namespace {

bool IsInk(QRgb pixel) { return qGray(pixel) < 160; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 110 && qGreen(pixel) < 110; }

TEST(EmbeddedPictures, EveryPictureDecodesToItsNaturalSize)
{
    for (const SchematicPicture& picture : kSchematicPictures) {
        const QImage image = SchematicImagePicture(picture.image);
        EXPECT_EQ(image.size(), picture.naturalSize()) << picture.objectName;
    }
}

struct Ink {
    int ink = 0;
    int blue = 0;
    int paper = 0;
};

Ink Count(const QImage& image)
{
    Ink count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count.ink += IsInk(pixel) ? 1 : 0;
            count.blue += IsBlue(pixel) ? 1 : 0;
            count.paper += qGray(pixel) > 245 ? 1 : 0;
        }
    return count;
}

// Drawn on white, with black line art, and blue only in the flux arrows.
TEST(EmbeddedPictures, EveryImageIsLineArtOnWhite)
{
    for (int i = 0; i < kSchematicImageCount; ++i) {
        const auto which = static_cast<SchematicImage>(i);
        const QImage image = SchematicImagePicture(which);
        const Ink count = Count(image);
        const int area = image.width() * image.height();
        const bool flux = which == SchematicImage::FluxDown || which == SchematicImage::FluxUp;
        SCOPED_TRACE(std::string(SchematicImageFileName(which)));
        EXPECT_GE(count.ink, 20) << "blank";
        EXPECT_GE(count.paper, area / 3) << "not on a white background";
        if (flux) {
            EXPECT_GE(count.blue, count.ink * 8 / 10) << "a flux arrow must be blue";
        } else if (which != SchematicImage::Core) {  // the core carries the blue flux labels
            EXPECT_EQ(count.blue, 0);
        }
    }
}

TEST(EmbeddedPictures, EachImageIsDecodedOnceAndShared)
{
    const QImage first = SchematicImagePicture(SchematicImage::Core);
    const QImage second = SchematicImagePicture(SchematicImage::Core);
    EXPECT_EQ(first.constBits(), second.constBits());
}

TEST(SchematicCatalogue, NamesThePicturesOfTheGroupOnceEach)
{
    std::set<std::string> expected{"Image1"};
    for (int n = 3; n <= 29; ++n)
        expected.insert("Image" + std::to_string(n));
    std::set<std::string> named;
    for (const SchematicPicture& picture : kSchematicPictures) {
        EXPECT_TRUE(named.insert(std::string(picture.objectName)).second) << picture.objectName << " twice";
        EXPECT_EQ(FindSchematicPicture(picture.objectName), &picture);
    }
    EXPECT_EQ(named, expected);
    EXPECT_EQ(FindSchematicPicture("Image2"), nullptr) << "the formula is not in the group";
}

TEST(SchematicCatalogue, EveryBoxLiesInsideTheGroup)
{
    const QRect group(QPoint(0, 0), kSchematicGroupBox.size());
    for (const SchematicPicture& picture : kSchematicPictures)
        EXPECT_TRUE(group.contains(picture.box)) << picture.objectName;
}

}  // namespace
}  // namespace magcirc
