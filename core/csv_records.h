// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the CSV files teachers bring: RFC 4180 records, fields in double
// quotes where they hold the delimiter, a quote or a line break.
#include <string>
#include <string_view>
#include <vector>

namespace magcirc {

struct CsvRecord {
    int Line = 0;                     // where the record starts, from 1
    std::vector<std::string> Fields;  // unquoted, blanks around them trimmed
};

// Every record that is not blank, CRLF or LF line ends alike. Throws Error
// naming the line where a quoted field is left open.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text, char delimiter);

}  // namespace magcirc
