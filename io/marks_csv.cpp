// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/marks_csv.h"

#include <QString>

#include "core/error.h"
#include "core/number_text.h"
#include "io/csv.h"

namespace magcirc {

namespace {

// Line and column are one-based as shown to the user; Figure passes its zero-based column plus
// one.
[[noreturn]] void FailField(int line, int column, const std::string& reason)
{
    throw Error("строка " + WholeNumberText(line) + ", столбец " + WholeNumberText(column) + ": " + reason);
}

double Figure(const CsvRecord& record, int column)
{
    const std::string& text = record.Fields[static_cast<std::size_t>(column)];
    // A comma anywhere in the field selects a decimal comma, so "1,5" reads as 1.5 and "2.25" as
    // 2.25.
    const char separator = text.find(',') != std::string::npos ? ',' : '.';
    try {
        return ParseFloat(text, separator);
    } catch (const Error&) {
        // Field columns 2..5 map to figure names 0..3.
        FailField(record.Line, column + 1,
                  "«" + text + "» — не число (" + kMarkedFigureNames[static_cast<std::size_t>(column - 2)] + ")");
    }
}

// A first row counts as a header when its second field is not an integer, as with
// "name;variant;...". A row with fewer than two fields never counts, so the field-count check
// rejects it.
bool IsHeader(const CsvRecord& record)
{
    if (record.Fields.size() < 2)
        return false;
    try {
        ParseInteger(record.Fields[1]);
        return false;
    } catch (const Error&) {
        return true;
    }
}

const char* MarkText(Mark mark)
{
    switch (mark) {
    case Mark::Right:
        return "верно";
    case Mark::Wrong:
        return "неверно";
    case Mark::UnknownVariant:
        break;
    }
    // UnknownVariant, and any value outside the enum, ends here.
    return "нет варианта";
}

}  // namespace

std::vector<StudentAnswer> ReadStudentAnswers(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    // The delimiter is chosen from the first line alone: one semicolon anywhere in it, even inside
    // a quoted name, selects ';'.
    const char delimiter = firstLine.find(';') != std::string_view::npos ? ';' : ',';
    const std::vector<CsvRecord> records = ReadCsvRecords(text, delimiter);
    std::vector<StudentAnswer> answers;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // Only the first record may be skipped as a header.
        if (r == 0 && IsHeader(record))
            continue;
        if (record.Fields.size() != 2 + kMarkedFigureCount) {
            // With comma delimiters, a decimal comma such as 1,5 splits one number into two
            // fields, which is why the hint is added only then.
            throw Error("строка " + WholeNumberText(record.Line) +
                        ": нужно 6 полей (имя, вариант, Um, Φ1, Φ2, Φ3), а их " +
                        WholeNumberText(static_cast<std::int64_t>(record.Fields.size())) +
                        (delimiter == ',' ? "; при десятичной запятой поля разделяются точкой с запятой" : ""));
        }
        StudentAnswer answer;
        answer.Line = record.Line;
        answer.Name = record.Fields[0];
        try {
            answer.Variant = ParseInteger(record.Fields[1]);
        } catch (const Error&) {
            FailField(record.Line, 2, "«" + record.Fields[1] + "» — не номер варианта");
        }
        for (int f = 0; f < kMarkedFigureCount; ++f)
            answer.Values[static_cast<std::size_t>(f)] = Figure(record, 2 + f);
        answers.push_back(std::move(answer));
    }
    return answers;
}

QByteArray MarksCsv(const std::vector<StudentMarks>& marks)
{
    // The header row is always written, so an empty list yields that one line.
    QByteArray csv = "name,variant";
    for (const char* name : kMarkedFigureNames)
        csv += QByteArray(",") + name;
    csv += ",right\r\n";
    for (const StudentMarks& mark : marks) {
        // The name passes through CsvField so that commas or quotes in it stay within one field.
        csv += CsvField(QString::fromStdString(mark.Answer->Name)) + "," +
               QByteArray::fromStdString(WholeNumberText(mark.Answer->Variant));
        for (const Mark figure : mark.Figure)
            csv += QByteArray(",") + MarkText(figure);
        csv += "," + QByteArray::fromStdString(WholeNumberText(mark.RightCount)) + "\r\n";
    }
    return csv;
}

}  // namespace magcirc
