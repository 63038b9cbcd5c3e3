#pragma once
// The record of a curve file and the two halves of the curve commands that
// do not touch the file system: filling the record from the curve store
// before a save, and applying a loaded record to the store, the memo, the
// grid, the curve chart and the point-count edit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// Why the record cannot be applied, in Russian and without a trailing full
// stop, or an empty string when it can: the count must lie in 0..20 and
// entries 0..2n of both arrays must be finite.
std::string KnsRecordDefect(const KnsRecord& record);

// First step of a save, done before the dialog: count and entries
// 0..CurveLastIndex from the store; padding and higher entries stay as the
// buffer holds them.
void FillKnsRecord(KnsRecord& record, const MagnetizationCurve& curve);

using TextSink = std::function<void(const std::string&)>;

// A load after the file has been read into the record: sets n and 2n,
// appends the count and one "H B" line per entry 0..2n to the memo while
// copying the entries, writes grid columns 1..n+1 (column count untouched),
// clears and refills the curve chart, and last hands the count text to the
// point-count edit, whose own change event decides on a rebuild.
// A record with a defect throws Error before anything changes.
void ApplyKnsRecord(const KnsRecord& record, MagnetizationCurve& curve, CurveTable& table,
                    CurvePlot& plot, const TextSink& appendMemoLine,
                    const TextSink& setPointCountText, char decimalSeparator);

}  // namespace magcirc
