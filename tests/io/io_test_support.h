// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the curve file tests: the default curve as a store and
// the bytes of a record written out by hand, without the encoder.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/magnetization_curve.h"

namespace magcirc::test {

// The ten default points in table order, typed in from the curve's
// definition rather than taken from the store's own tables.
inline constexpr std::array<double, 11> kDefaultTableH{0, 20, 40, 60, 80, 120, 200, 400, 600, 800, 1200};
inline constexpr std::array<double, 11> kDefaultTableB{0, 0.22, 0.75, 0.93, 1.02, 1.14, 1.28, 1.47, 1.53, 1.57, 1.6};

// The store as the start-up fill leaves it: n = 10 and the default curve.
inline MagnetizationCurve DefaultCurveStore()
{
    MagnetizationCurve curve;
    LoadDefaultCurve(curve);
    return curve;
}

inline void PutUint32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    bytes[offset + 0] = value & 0xFF;
    bytes[offset + 1] = (value >> 8) & 0xFF;
    bytes[offset + 2] = (value >> 16) & 0xFF;
    bytes[offset + 3] = (value >> 24) & 0xFF;
}

inline void PutDouble(std::vector<std::uint8_t>& bytes, std::size_t offset, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes[offset + i] = (bits >> (8 * i)) & 0xFF;
}

inline std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double FromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A whole file image written field by field at the offsets of the format:
// count at 0, padding at 4, H entry i at 8 + 8i, B entry i at 336 + 8i.
struct FileImage {
    std::int32_t count = 0;
    std::array<std::uint8_t, 4> padding{};
    std::array<double, 41> h{};
    std::array<double, 41> b{};

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> bytes(664, 0xCC);
        PutUint32(bytes, 0, static_cast<std::uint32_t>(count));
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = padding[i];
        for (int i = 0; i < 41; ++i) {
            PutDouble(bytes, 8 + 8 * i, h[i]);
            PutDouble(bytes, 336 + 8 * i, b[i]);
        }
        return bytes;
    }
};

// A valid image of n points whose every entry differs from every other, so
// that a value landing in the wrong place shows.
inline FileImage DistinctImage(int n)
{
    FileImage image;
    image.count = n;
    image.padding = {0x11, 0x22, 0x33, 0x44};
    for (int i = 0; i < 41; ++i) {
        image.h[i] = (i - n) * 10.5;
        image.b[i] = (i - n) * 0.125;
    }
    return image;
}

}  // namespace magcirc::test
