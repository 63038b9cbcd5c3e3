// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv.h"

#include "core/number_text.h"

namespace magcirc {

namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

QByteArray CsvNumber(double value)
{
    return QByteArray::fromStdString(FormatDataNumber(value));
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
