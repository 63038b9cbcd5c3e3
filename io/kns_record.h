// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of a curve file: its bytes, filling it from the curve store
// before a save, and the curve values it carries after a load. Applying
// those values to the window is the window's business (ApplyCurveValues).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/magnetization_curve.h"

namespace magcirc {

// A curve file is exactly one record: count at 0, four bytes of padding at
// 4, 41 H doubles at 8, 41 B doubles at 336, all little-endian.
inline constexpr std::size_t kKnsRecordSize = 664;
inline constexpr std::size_t kKnsCountOffset = 0;
inline constexpr std::size_t kKnsPaddingOffset = 4;
inline constexpr std::size_t kKnsHOffset = 8;
inline constexpr std::size_t kKnsBOffset = 336;

// The one record buffer of the run, shared by save and load. The padding is
// kept as raw bytes because the save writes back whatever the buffer holds.
struct KnsRecord {
    std::int32_t Count = 0;
    std::array<std::uint8_t, 4> Padding{};
    std::array<double, kCurveCapacity> H{};
    std::array<double, kCurveCapacity> B{};
};

using KnsBytes = std::array<std::uint8_t, kKnsRecordSize>;

// Byte for byte, independent of the host's struct layout and byte order;
// NaN payloads and signed zeros pass unchanged both ways.
KnsBytes EncodeKnsRecord(const KnsRecord& record);
KnsRecord DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize> bytes);

// Why the start of a file (its first kKnsRecordSize bytes, or all of a
// shorter file) is no curve record a load may take, in Russian and without
// a trailing full stop: empty, too short, a count no curve file holds, or
// values the curve cannot take. An empty string when the record is good.
std::string KnsFileDefect(std::span<const std::uint8_t> fileStart);

// The curve the record carries: count and all 41 entries of both arrays.
// Whether it can be applied is CurveValuesDefect's to say.
CurveValues KnsCurveValues(const KnsRecord& record);

// First step of a save, done before the dialog: count and entries
// 0..CurveLastIndex from the store; padding and higher entries stay as the
// buffer holds them.
void FillKnsRecord(KnsRecord& record, const MagnetizationCurve& curve);

}  // namespace magcirc
