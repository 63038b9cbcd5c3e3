// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG decoding with libjpeg's own decompressor, independent of the toolkit's
// image plugins. Damaged input of any kind (empty, not a JPEG, cut short,
// corrupt entropy data) is refused with JpegDecodeError: the pictures are our
// own files, so even a warning from libjpeg means the file is not what we
// shipped, and a half-grey picture is worse than a clear error.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace magcirc {

class JpegDecodeError : public std::runtime_error {
public:
    explicit JpegDecodeError(const std::string& message) : std::runtime_error(message) {}
};

// Pictures wider or taller than this are refused before any pixel memory is
// taken, so a damaged header cannot ask for gigabytes.
inline constexpr int kMaxJpegSide = 4096;

// Returns a Format_RGB888 image of the picture's size; grey-scale files come
// back as RGB too. Throws JpegDecodeError with libjpeg's reason in the message.
QImage DecodeJpeg(const unsigned char* data, std::size_t size);
QImage DecodeJpeg(const QByteArray& data);

}  // namespace magcirc
