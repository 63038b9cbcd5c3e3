// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv.h"

#include <charconv>
#include <cmath>

#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

QByteArray CsvNumber(double value)
{
    const std::string general = FormatGeneral(value, '.');
    if (!std::isfinite(value))
        return QByteArray::fromStdString(general);
    try {
        // Bit for bit: a negative zero must not come back as a positive one.
        const double back = ParseFloat(general, '.');
        if (back == value && std::signbit(back) == std::signbit(value))
            return QByteArray::fromStdString(general);
    } catch (const Error&) {
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QByteArray(buffer.data(), result.ptr - buffer.data());
}

QByteArray CsvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QByteArray PointsCsv(const std::array<QString, 3>& header, const std::vector<CsvPointRows>& series)
{
    QByteArray csv = CsvField(header[0]) + ',' + CsvField(header[1]) + ',' + CsvField(header[2]) + kLineEnd;
    for (const CsvPointRows& entry : series) {
        const QByteArray title = CsvField(entry.Title);
        for (const auto& [x, y] : entry.Points)
            csv += title + ',' + CsvNumber(x) + ',' + CsvNumber(y) + kLineEnd;
    }
    return csv;
}

}  // namespace magcirc
