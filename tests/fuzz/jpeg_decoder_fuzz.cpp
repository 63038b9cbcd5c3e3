// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a schematic picture. The decoder either returns an RGB image
// of a size it promised to accept, with every row readable, or throws its
// own error with a reason; anything else (another exception, a crash, a leak
// of libjpeg's memory, a long jump gone astray) fails.
//
// libjpeg itself is the system's uninstrumented library: libFuzzer sees the
// branches of our wrapper only, and ASan sees libjpeg's allocations but not
// its reads and writes. What this target guards is our side of the contract:
// the error trap, the size limit, the row pointers and the clean-up.
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pictures/jpeg_decoder.h"

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "jpeg_decoder fuzz: %s\n", what.c_str());
    std::abort();
}

// Reads every byte of every row, so that ASan checks the whole pixel buffer
// belongs to the image; the sum keeps the reads from being optimised away.
std::uint64_t PixelChecksum(const QImage& image)
{
    std::uint64_t sum = 0;
    const int rowBytes = image.width() * 3;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < rowBytes; ++x)
            sum = sum * 31 + row[x];
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QImage image;
    try {
        image = magcirc::DecodeJpeg(data, size);
    } catch (const magcirc::JpegDecodeError& error) {
        if (std::strlen(error.what()) == 0)
            Fail("a refusal without a reason");
        return 0;
    }

    if (image.isNull())
        Fail("a null image without an error");
    if (image.format() != QImage::Format_RGB888) {
        Fail("format " + std::to_string(static_cast<int>(image.format())) + " instead of RGB888");
    }
    if (image.width() < 1 || image.height() < 1 || image.width() > magcirc::kMaxJpegSide ||
        image.height() > magcirc::kMaxJpegSide) {
        Fail("an image of " + std::to_string(image.width()) + " x " + std::to_string(image.height()));
    }
    const std::uint64_t first = PixelChecksum(image);

    // The same bytes decode to the same pixels through the other entry
    // point as well; a decoder that depended on leftover state (the error
    // trap, a static buffer) would not. Only for modest pictures, to keep
    // the fuzzer fast.
    if (static_cast<long long>(image.width()) * image.height() <= 512 * 512) {
        QImage again;
        try {
            again = magcirc::DecodeJpeg(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        } catch (const magcirc::JpegDecodeError& error) {
            Fail(std::string("the second decode of the same bytes fails: ") + error.what());
        }
        if (again.size() != image.size() || PixelChecksum(again) != first) {
            Fail("two decodes of the same bytes differ");
        }
    }
    return 0;
}
