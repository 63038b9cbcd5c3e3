// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one CSV writer (RFC 4180: UTF-8, CRLF line ends), shared by
// the chart windows' point export, magcirc-solve's series file and the
// teacher's files, so that a spreadsheet or a script reads them all alike;
// and the reader of the CSV files teachers bring.
#include <QByteArray>
#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace magcirc {

// A number as the CSV files write it: the program's general format with a
// point, or, where its 15 digits would not read back as the same double,
// the shortest text that does.
QByteArray CsvNumber(double value);

// One RFC 4180 field: quoted when it holds a comma, a quote or a line
// break, with its quotes doubled.
QByteArray CsvField(const QString& text);

// The points of one series, each row "title,x,y".
struct CsvPointRows {
    QString Title;
    std::vector<std::pair<double, double>> Points;
};

// A header row of three names, then one row per point of every series.
QByteArray PointsCsv(const std::array<QString, 3>& header, const std::vector<CsvPointRows>& series);

struct CsvRecord {
    int Line = 0;                     // where the record starts, from 1
    std::vector<std::string> Fields;  // unquoted, blanks around them trimmed
};

// Every record that is not blank, CRLF or LF line ends alike; fields in
// double quotes where they hold the delimiter, a quote or a line break.
// Throws Error naming the line where a quoted field is left open.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text, char delimiter);

}  // namespace magcirc
