#include "io/kns_record.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

void PutLittleEndian(std::uint8_t* out, std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t GetLittleEndian(const std::uint8_t* in, int byteCount) {
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

// Whole numbers never show a decimal separator, so any separator will do.
std::string WholeNumberText(int value) { return FormatGeneral(value, '.'); }

}  // namespace

KnsBytes EncodeKnsRecord(const KnsRecord& record) {
    KnsBytes bytes{};
    PutLittleEndian(&bytes[kKnsCountOffset], std::bit_cast<std::uint32_t>(record.Count), 4);
    std::copy(record.Padding.begin(), record.Padding.end(), &bytes[kKnsPaddingOffset]);
    for (int i = 0; i < kCurveCapacity; ++i) {
        PutLittleEndian(&bytes[kKnsHOffset + 8 * i], std::bit_cast<std::uint64_t>(record.H[i]), 8);
        PutLittleEndian(&bytes[kKnsBOffset + 8 * i], std::bit_cast<std::uint64_t>(record.B[i]), 8);
    }
    return bytes;
}

KnsRecord DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize> bytes) {
    KnsRecord record;
    record.Count = std::bit_cast<std::int32_t>(
        static_cast<std::uint32_t>(GetLittleEndian(&bytes[kKnsCountOffset], 4)));
    std::copy_n(&bytes[kKnsPaddingOffset], record.Padding.size(), record.Padding.begin());
    for (int i = 0; i < kCurveCapacity; ++i) {
        record.H[i] = std::bit_cast<double>(GetLittleEndian(&bytes[kKnsHOffset + 8 * i], 8));
        record.B[i] = std::bit_cast<double>(GetLittleEndian(&bytes[kKnsBOffset + 8 * i], 8));
    }
    return record;
}

std::string KnsRecordDefect(const KnsRecord& record) {
    const std::int32_t n = record.Count;
    if (n < 0 || n > kMaxPointCount) {
        return "число точек кривой равно " + WholeNumberText(n) + ", а допустимо от " +
               WholeNumberText(0) + " до " + WholeNumberText(kMaxPointCount);
    }
    for (int i = 0; i <= 2 * n; ++i) {
        for (const auto& [name, value] : {std::pair{"H", record.H[i]}, std::pair{"B", record.B[i]}}) {
            if (!std::isfinite(value)) {
                return std::string("значение ") + name + " в точке с номером " + WholeNumberText(i) +
                       " равно " + FormatGeneral(value, '.') + ", а допустимы только конечные числа";
            }
        }
    }
    return {};
}

void FillKnsRecord(KnsRecord& record, const MagnetizationCurve& curve) {
    record.Count = curve.CurvePointCount;
    // The store keeps CurveLastIndex within the arrays; the clamp only guards
    // the buffer should that ever break.
    const int last = std::clamp(curve.CurveLastIndex, -1, kCurveCapacity - 1);
    for (int i = 0; i <= last; ++i) {
        record.H[i] = curve.CurveH[i];
        record.B[i] = curve.CurveB[i];
    }
}

void ApplyKnsRecord(const KnsRecord& record, MagnetizationCurve& curve, CurveTable& table,
                    CurvePlot& plot, const TextSink& appendMemoLine,
                    const TextSink& setPointCountText, char decimalSeparator) {
    if (const std::string defect = KnsRecordDefect(record); !defect.empty()) {
        throw Error("Запись кривой намагничивания непригодна: " + defect + ".");
    }
    const std::int32_t n = record.Count;
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;

    appendMemoLine(FormatGeneral(n, decimalSeparator));
    for (int i = 0; i <= 2 * n; ++i) {
        curve.CurveH[i] = record.H[i];
        curve.CurveB[i] = record.B[i];
        appendMemoLine(FormatGeneral(record.H[i], decimalSeparator) + " " +
                       FormatGeneral(record.B[i], decimalSeparator));
    }

    for (int i = 0; i <= n; ++i) {
        table.SetCellText(i + 1, 0, FormatGeneral(curve.CurveH[n + i], decimalSeparator));
        table.SetCellText(i + 1, 1, FormatGeneral(curve.CurveB[n + i], decimalSeparator));
    }

    plot.ClearPoints();
    PlotCurve(curve, plot);

    setPointCountText(FormatGeneral(n, decimalSeparator));
}

}  // namespace magcirc
