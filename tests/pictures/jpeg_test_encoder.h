#pragma once
// Test inputs: JPEG files made on the spot with libjpeg's compressor, so the
// decoder is checked against known pixels rather than against itself.
#include <QByteArray>
#include <QImage>

namespace magcirc::test {

enum class JpegKind { Baseline, Progressive, Greyscale };

// quality 100 and no chroma subsampling, so colours survive nearly exactly.
QByteArray EncodeJpeg(const QImage& image, JpegKind kind = JpegKind::Baseline);

}  // namespace magcirc::test
