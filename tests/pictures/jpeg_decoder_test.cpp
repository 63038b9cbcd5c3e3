// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG decoder: known pixels come back, and every kind of damaged input
// is refused with JpegDecodeError. Run this binary under AddressSanitizer to
// see that the refusals leak nothing and touch no memory they should not:
//     cmake -S . -B build-asan -G Ninja -DMAGCIRC_SANITIZE=ON
//     cmake --build build-asan --target magcirc_jpeg_tests
//     build-asan/tests/pictures/magcirc_jpeg_tests
#include "pictures/jpeg_decoder.h"

#include "tools/jpeg_writer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <ostream>
#include <string>

namespace magcirc {
namespace {

// Test inputs are made on the spot with libjpeg's compressor, so the decoder
// is checked against known pixels rather than against itself.
enum class JpegKind { Baseline, Progressive, Greyscale };

void PrintTo(JpegKind kind, std::ostream* out)
{
    *out << (kind == JpegKind::Baseline ? "baseline" : kind == JpegKind::Progressive ? "progressive" : "greyscale");
}

// Quality 100 and no chroma subsampling, so colours survive nearly exactly.
QByteArray EncodeJpeg(const QImage& image, JpegKind kind = JpegKind::Baseline)
{
    JpegOptions options;
    options.quality = 100;
    options.subsampleChroma = false;
    options.progressive = kind == JpegKind::Progressive;
    return magcirc::EncodeJpeg(image, options, kind == JpegKind::Greyscale ? JpegColours::Grey : JpegColours::Rgb);
}

const QColor kRed(220, 20, 30), kGreen(20, 200, 40), kBlue(30, 40, 230), kWhite(255, 255, 255), kBlack(0, 0, 0);

// 37 pixels wide, so an RGB888 row is padded (111 bytes of 112): a decoder
// that ignores the padding shears the lower band. The bands sit on 8-pixel
// block boundaries, where JPEG keeps flat colours flat.
QImage ColourBands()
{
    QImage image(37, 21, QImage::Format_RGB32);
    const QColor top[] = {kRed, kGreen, kBlue, kWhite, kBlack};
    const QColor bottom[] = {kBlack, kWhite, kBlue, kGreen, kRed};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, (y < 8 ? top : bottom)[x / 8]);
    return image;
}

void ExpectNear(const QImage& image, int x, int y, const QColor& expected, int tolerance)
{
    const QColor actual = image.pixelColor(x, y);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << "at " << x << "," << y;
}

class DecodeKnownPixels : public ::testing::TestWithParam<JpegKind> {};

TEST_P(DecodeKnownPixels, GivesTheEncodedColoursInRgbOrder)
{
    const QImage original = ColourBands();
    const QImage decoded = DecodeJpeg(EncodeJpeg(original, GetParam()));
    ASSERT_EQ(decoded.size(), original.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB888);
    // A grey-scale file holds what the encoder's grey conversion made of the colours.
    const QImage expected =
        GetParam() == JpegKind::Greyscale ? original.convertToFormat(QImage::Format_Grayscale8) : original;
    for (int band = 0; band < 5; ++band)
        for (int y : {3, 15, 20}) {
            const int x = band * 8 + 3 < 37 ? band * 8 + 3 : 35;
            ExpectNear(decoded, x, y, expected.pixelColor(x, y), 10);
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecodeKnownPixels,
                         ::testing::Values(JpegKind::Baseline, JpegKind::Progressive, JpegKind::Greyscale),
                         [](const auto& info) {
                             switch (info.param) {
                             case JpegKind::Baseline:
                                 return std::string("Baseline");
                             case JpegKind::Progressive:
                                 return std::string("Progressive");
                             case JpegKind::Greyscale:
                                 return std::string("Greyscale");
                             }
                             return std::string("Unknown");
                         });

// A valid file with real entropy-coded data to damage.
QByteArray ValidFile()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    return EncodeJpeg(image);
}

qsizetype ScanStart(const QByteArray& file)
{
    const qsizetype sos = file.indexOf(QByteArray("\xFF\xDA", 2));
    return sos + 2 + ((static_cast<unsigned char>(file[sos + 2]) << 8) | static_cast<unsigned char>(file[sos + 3]));
}

QByteArray WithMarkerInsideScan()
{
    QByteArray file = ValidFile();
    const qsizetype middle = (ScanStart(file) + file.size()) / 2;
    file[middle] = '\xFF';
    file[middle + 1] = '\xC4';  // a table definition cannot appear in entropy-coded data
    return file;
}

QByteArray WithClaimedSize(int width, int height)
{
    QByteArray file = ValidFile();
    const qsizetype sof = file.indexOf(QByteArray("\xFF\xC0", 2));
    file[sof + 5] = static_cast<char>(height >> 8);
    file[sof + 6] = static_cast<char>(height & 0xFF);
    file[sof + 7] = static_cast<char>(width >> 8);
    file[sof + 8] = static_cast<char>(width & 0xFF);
    return file;
}

struct Damaged {
    const char* name;
    QByteArray (*make)();
    const char* reason;  // expected within the message; empty when libjpeg's wording is its own business
};

const Damaged kDamaged[] = {
    {"ZeroLength", [] { return QByteArray(); }, ""},
    {"Garbage", [] { return QByteArray(5000, 'x'); }, ""},
    {"PngFile", [] { return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16); }, ""},
    {"StartMarkerOnly", [] { return QByteArray("\xFF\xD8", 2); }, ""},
    {"CutInsideHeader", [] { return ValidFile().left(40); }, ""},
    {"CutInsideScan", [] { return ValidFile().left(ValidFile().size() / 2); }, "Premature end"},
    {"EndMarkerMissing", [] { return ValidFile().chopped(2); }, "Premature end"},
    {"MarkerInsideScan", WithMarkerInsideScan, ""},
    {"HugeClaimedSize", [] { return WithClaimedSize(60000, 60000); }, "60000 x 60000"},
    {"ZeroClaimedWidth", [] { return WithClaimedSize(0, 48); }, ""},
};

void PrintTo(const Damaged& damaged, std::ostream* out)
{
    *out << damaged.name;
}

class DecodeDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(DecodeDamaged, IsRefusedWithAClearError)
{
    const QByteArray data = GetParam().make();
    try {
        const QImage image = DecodeJpeg(data);
        FAIL() << "decoded a " << image.width() << " x " << image.height() << " picture";
    } catch (const JpegDecodeError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("JPEG picture cannot be decoded: ", 0), 0u) << message;
        EXPECT_GT(message.size(), std::string("JPEG picture cannot be decoded: ").size()) << "no reason given";
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeDamaged, NullPointerWithZeroLengthIsRefused)
{
    EXPECT_THROW(DecodeJpeg(nullptr, 0), JpegDecodeError);
}

// Every prefix of a valid file: whatever libjpeg is in the middle of when the
// data runs out, the result is an error, never a picture or a crash.
TEST(DecodeDamaged, EveryTruncationIsRefused)
{
    const QByteArray file = ValidFile();
    for (qsizetype length = 0; length < file.size(); ++length)
        EXPECT_THROW(DecodeJpeg(file.left(length)), JpegDecodeError) << "cut at " << length << " of " << file.size();
}

TEST(DecodeDamaged, TheDecoderStaysUsableAfterAnError)
{
    EXPECT_THROW(DecodeJpeg(QByteArray(100, '\0')), JpegDecodeError);
    EXPECT_EQ(DecodeJpeg(ValidFile()).size(), QSize(64, 48));
}

}  // namespace
}  // namespace magcirc
