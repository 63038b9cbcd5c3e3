// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve embedded schematic images, at both densities, and the catalogue
// of the 28 pictures that show them.
#include "pictures/schematic_catalogue.h"

#include "pictures/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <set>
#include <string>

namespace magcirc {
namespace {

bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}
bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 180 && qRed(pixel) < 110 && qGreen(pixel) < 110;
}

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

// The double-density pictures are the same drawings in finer pixels: twice
// the size each way, marked for a device pixel ratio of 2, and the same
// picture when brought down to the natural size.
TEST(EmbeddedPictures, DoubleDensityImagesAreTheSameDrawingsAtTwiceThePixels)
{
    for (int i = 0; i < kSchematicImageCount; ++i) {
        const auto which = static_cast<SchematicImage>(i);
        SCOPED_TRACE(SchematicImageFileName(which, 2));
        const QImage single = SchematicImagePicture(which);
        const QImage twice = SchematicImagePicture(which, 2);
        EXPECT_EQ(single.devicePixelRatio(), 1.0);
        EXPECT_EQ(twice.devicePixelRatio(), 2.0);
        ASSERT_EQ(twice.size(), single.size() * 2);
        const QImage reduced = twice.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB888);
        long long difference = 0;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x)
                difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(single.pixel(x, y)));
        // Antialiased edges fall a little differently; a shifted or
        // different drawing differs by far more.
        EXPECT_LT(difference / double(single.width() * single.height()), 12.0);
    }
    EXPECT_THROW(SchematicImagePicture(SchematicImage::Core, 3), JpegDecodeError);
}

// The committed files follow one set of rules at both densities: baseline
// (the decoder's common case), every component at full resolution (thin
// coloured lines get no fringes), and a JFIF density that says which is which.
TEST(EmbeddedPictures, FilesAreBaselineWithoutSubsamplingAtTheirDensity)
{
    for (const int scale : kSchematicScales)
        for (int i = 0; i < kSchematicImageCount; ++i) {
            const auto which = static_cast<SchematicImage>(i);
            SCOPED_TRACE(SchematicImageFileName(which, scale));
            QFile file(SchematicImageResource(which, scale));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray jpeg = file.readAll();
            const auto byte = [&jpeg](qsizetype at) { return static_cast<unsigned char>(jpeg.at(at)); };
            const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
            ASSERT_GT(frame, 0) << "no baseline frame header";
            EXPECT_EQ(jpeg.indexOf(QByteArray("\xFF\xC2", 2)), -1) << "progressive";
            const int components = byte(frame + 9);
            ASSERT_EQ(components, 3);
            for (int c = 0; c < components; ++c)
                EXPECT_EQ(byte(frame + 11 + 3 * c), 0x11) << "component " << c << " is subsampled";
            ASSERT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
            EXPECT_EQ(byte(13), 1) << "density not in dots per inch";
            EXPECT_EQ((byte(14) << 8) | byte(15), 96 * scale);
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
