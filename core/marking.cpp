// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/marking.h"

#include <cmath>

#include "core/csv_records.h"
#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

[[noreturn]] void FailField(int line, int column, const std::string& reason)
{
    throw Error("строка " + WholeNumberText(line) + ", столбец " + WholeNumberText(column) + ": " + reason);
}

double Figure(const CsvRecord& record, int column)
{
    const std::string& text = record.Fields[static_cast<std::size_t>(column)];
    const char separator = text.find(',') != std::string::npos ? ',' : '.';
    try {
        return ParseFloat(text, separator);
    } catch (const Error&) {
        FailField(record.Line, column + 1,
                  "«" + text + "» — не число (" + kMarkedFigureNames[static_cast<std::size_t>(column - 2)] + ")");
    }
}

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

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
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
    return "нет варианта";
}

}  // namespace

std::vector<StudentAnswer> ReadStudentAnswers(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    const char delimiter = firstLine.find(';') != std::string_view::npos ? ';' : ',';
    const std::vector<CsvRecord> records = ReadCsvRecords(text, delimiter);
    std::vector<StudentAnswer> answers;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (r == 0 && IsHeader(record))
            continue;
        if (record.Fields.size() != 2 + kMarkedFigureCount) {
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

bool WithinTolerance(double answer, double key, double tolerance)
{
    return std::abs(answer - key) <= tolerance * std::abs(key);
}

std::vector<StudentMarks> MarkAnswers(const std::vector<StudentAnswer>& answers, const std::map<int, Figures>& keys,
                                      double tolerance)
{
    std::vector<StudentMarks> marks;
    for (const StudentAnswer& answer : answers) {
        StudentMarks mark;
        mark.Answer = &answer;
        const auto key = keys.find(answer.Variant);
        for (std::size_t f = 0; f < kMarkedFigureCount; ++f) {
            if (key == keys.end()) {
                mark.Figure[f] = Mark::UnknownVariant;
            } else if (WithinTolerance(answer.Values[f], key->second[f], tolerance)) {
                mark.Figure[f] = Mark::Right;
                ++mark.RightCount;
            } else {
                mark.Figure[f] = Mark::Wrong;
            }
        }
        marks.push_back(mark);
    }
    return marks;
}

std::string MarksCsv(const std::vector<StudentMarks>& marks)
{
    std::string csv = "name,variant";
    for (const char* name : kMarkedFigureNames)
        csv += std::string(",") + name;
    csv += ",right\r\n";
    for (const StudentMarks& mark : marks) {
        csv += CsvField(mark.Answer->Name) + "," + WholeNumberText(mark.Answer->Variant);
        for (const Mark figure : mark.Figure)
            csv += std::string(",") + MarkText(figure);
        csv += "," + WholeNumberText(mark.RightCount) + "\r\n";
    }
    return csv;
}

std::string MarksSummary(const std::vector<StudentMarks>& marks, double tolerance)
{
    std::array<int, kMarkedFigureCount> right{};
    int allRight = 0;
    int unknown = 0;
    for (const StudentMarks& mark : marks) {
        for (std::size_t f = 0; f < kMarkedFigureCount; ++f)
            right[f] += mark.Figure[f] == Mark::Right ? 1 : 0;
        allRight += mark.RightCount == kMarkedFigureCount ? 1 : 0;
        unknown += mark.Figure[0] == Mark::UnknownVariant ? 1 : 0;
    }
    std::string text = "Ответов: " + WholeNumberText(static_cast<std::int64_t>(marks.size())) + ", допуск " +
                       FormatGeneral(tolerance * 100, '.') + " %\n";
    text += "Все четыре величины верно: " + WholeNumberText(allRight) + "\n";
    for (std::size_t f = 0; f < kMarkedFigureCount; ++f)
        text += std::string(kMarkedFigureNames[f]) + " верно: " + WholeNumberText(right[f]) + "\n";
    if (unknown > 0)
        text += "Варианта нет среди заданий: " + WholeNumberText(unknown) + "\n";
    return text;
}

}  // namespace magcirc
