// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG compression with libjpeg, for the programs that make JPEG files: the
// schematic drawing tool, the decoder's tests and the fuzz seed maker. The
// program itself only decodes (pictures/jpeg_decoder.h).
#include <QByteArray>
#include <QImage>

#include <cstddef>

namespace magcirc {

enum class JpegColours { Grey = 1, Rgb = 3, Cmyk = 4 };  // the value: components per pixel

// Pixels as rows of packed components, top row first.
struct JpegPixels {
    int width = 0;
    int height = 0;
    JpegColours colours = JpegColours::Rgb;
    const unsigned char* data = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
};

struct JpegOptions {
    int quality = 75;
    // Colour at half resolution each way (4:2:0, libjpeg's default); off,
    // every component at full resolution (4:4:4), which keeps thin coloured
    // lines free of fringes.
    bool subsampleChroma = true;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;           // a restart marker every so many MCU rows; 0: none
    bool optimizeHuffman = false;  // tables made for the picture: smaller files
    int dotsPerInch = 0;           // written into the JFIF header unless 0
};

// A baseline (or, if asked, progressive) JPEG file of the pixels.
QByteArray EncodeJpeg(const JpegPixels& pixels, const JpegOptions& options);

// The same for an image, encoded as RGB, or as grey when `colours` says so.
QByteArray EncodeJpeg(const QImage& image, const JpegOptions& options, JpegColours colours = JpegColours::Rgb);

}  // namespace magcirc
