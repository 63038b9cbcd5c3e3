// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv.h"

#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Stripping a trailing '\r' makes CRLF lines parse like LF lines. Blanks at the edges of a quoted
// field are also removed, because trimming happens after unquoting.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

QByteArray CsvNumber(double value)
{
    return QByteArray::fromStdString(FormatDataNumber(value));
}

QByteArray CsvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // The test runs on the UTF-8 bytes. For example, say "hi" becomes "say ""hi""".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QByteArray PointsCsv(const std::array<QString, 3>& header, const std::vector<CsvPointRows>& series)
{
    QByteArray csv = CsvField(header[0]) + ',' + CsvField(header[1]) + ',' + CsvField(header[2]) + kLineEnd;
    for (const CsvPointRows& entry : series) {
        // The title is encoded once and then repeated on every row of its series.
        const QByteArray title = CsvField(entry.Title);
        for (const auto& [x, y] : entry.Points)
            csv += title + ',' + CsvNumber(x) + ',' + CsvNumber(y) + kLineEnd;
    }
    return csv;
}

std::vector<CsvRecord> ReadCsvRecords(std::string_view text, char delimiter)
{
    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    std::string field;
    bool quoted = false;
    // any marks a record that has seen a delimiter or a quote, so a line holding only "," still
    // gives two empty fields.
    bool any = false;
    int line = 1;
    const auto endRecord = [&] {
        if (any || !field.empty() || !record.Fields.empty()) {
            record.Fields.push_back(std::string(Trimmed(field)));
            // A record whose only field is empty is dropped. This covers a blank line, a line of
            // blanks only, or a lone "".
            if (!(record.Fields.size() == 1 && record.Fields.front().empty()))
                records.push_back(std::move(record));
        }
        // line has already moved past the newline, so the new record starts on the next line.
        record = CsvRecord{line, {}};
        field.clear();
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line breaks inside quotes are counted too, so the Line of every later record
                // stays correct.
                if (c == '\n')
                    ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == delimiter) {
            record.Fields.push_back(std::string(Trimmed(field)));
            field.clear();
            any = true;
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    // The error names the line where the unclosed record began.
    if (quoted)
        throw Error("строка " + WholeNumberText(record.Line) + ": кавычка не закрыта");
    // This final call keeps the last record when the text does not end with a line break.
    endRecord();
    return records;
}

}  // namespace magcirc
