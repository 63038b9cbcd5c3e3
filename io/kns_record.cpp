// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/kns_record.h"

#include <algorithm>
#include <cstring>

#include "core/messages.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

// The lowest byte is written first: value 0x0102 with byteCount 4 gives 02 01 00 00.
void PutLittleEndian(std::uint8_t* out, std::uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// std::bit_cast, which not every C++ library this file is built with has yet.
template <class To, class From>
To BitsAs(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// This is the inverse of PutLittleEndian; the bytes 02 01 00 00 give 0x0102.
std::uint64_t GetLittleEndian(const std::uint8_t* in, int byteCount)
{
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

}  // namespace

KnsBytes EncodeKnsRecord(const KnsRecord& record)
{
    KnsBytes bytes{};
    // The count's bits are taken as unsigned, so a negative count round-trips: -1 is written as FF
    // FF FF FF.
    PutLittleEndian(&bytes[kKnsCountOffset], BitsAs<std::uint32_t>(record.Count), 4);
    std::copy(record.Padding.begin(), record.Padding.end(), &bytes[kKnsPaddingOffset]);
    // All kCurveCapacity entries are written, whatever Count says. H entry i is stored at 8 + 8i
    // and B entry i at 336 + 8i, so entry 40 ends at byte 664.
    for (int i = 0; i < kCurveCapacity; ++i) {
        PutLittleEndian(&bytes[kKnsHOffset + 8 * i], BitsAs<std::uint64_t>(record.H[i]), 8);
        PutLittleEndian(&bytes[kKnsBOffset + 8 * i], BitsAs<std::uint64_t>(record.B[i]), 8);
    }
    return bytes;
}

KnsRecord DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize> bytes)
{
    KnsRecord record;
    // Reading through uint32 then int32 turns a set high bit into a negative count, which the
    // range checks then reject.
    record.Count = BitsAs<std::int32_t>(static_cast<std::uint32_t>(GetLittleEndian(&bytes[kKnsCountOffset], 4)));
    std::copy_n(&bytes[kKnsPaddingOffset], record.Padding.size(), record.Padding.begin());
    for (int i = 0; i < kCurveCapacity; ++i) {
        record.H[i] = BitsAs<double>(GetLittleEndian(&bytes[kKnsHOffset + 8 * i], 8));
        record.B[i] = BitsAs<double>(GetLittleEndian(&bytes[kKnsBOffset + 8 * i], 8));
    }
    return record;
}

// This runs the same checks as ReadKnsFile, in the same order, on bytes already in memory. Any
// bytes past the first 664 are ignored.
std::string KnsFileDefect(std::span<const std::uint8_t> fileStart)
{
    if (fileStart.empty())
        return std::string(messages::FileEmpty.Text);
    if (fileStart.size() < kKnsRecordSize) {
        return FillMessage(messages::FileTooShort,
                           {{"size", WholeNumberText(static_cast<std::int64_t>(fileStart.size()))},
                            {"record", WholeNumberText(static_cast<std::int64_t>(kKnsRecordSize))}});
    }
    const KnsRecord record = DecodeKnsRecord(fileStart.first<kKnsRecordSize>());
    // No curve file holds such a count: the file is something else.
    if (record.Count < 0 || record.Count > kMaxPointCount) {
        return FillMessage(messages::NotACurveFile, {{"count", WholeNumberText(record.Count)},
                                                     {"min", WholeNumberText(0)},
                                                     {"max", WholeNumberText(kMaxPointCount)}});
    }
    return CurveValuesDefect(KnsCurveValues(record));
}

CurveValues KnsCurveValues(const KnsRecord& record)
{
    // The count is passed as stored and not clamped to the arrays; CurveValuesDefect judges it.
    return {record.Count, record.H, record.B};
}

void FillKnsRecord(KnsRecord& record, const MagnetizationCurve& curve)
{
    // Count comes from CurvePointCount, independently of how many entries are copied below.
    record.Count = curve.CurvePointCount;
    // The store keeps CurveLastIndex within the arrays; the clamp only guards
    // the buffer should that ever break.
    const int last = std::clamp(curve.CurveLastIndex, -1, kCurveCapacity - 1);
    for (int i = 0; i <= last; ++i) {
        record.H[i] = curve.CurveH[i];
        record.B[i] = curve.CurveB[i];
    }
}

}  // namespace magcirc
