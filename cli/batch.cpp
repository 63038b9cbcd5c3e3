// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <string>

#include "cli/solve_report.h"
#include "core/csv_records.h"
#include "core/error.h"
#include "core/number_text.h"

namespace magcirc::solve {

namespace {

const QString kLineKey = QStringLiteral("line");

QString Quoted(const QString& text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

QString KnownKeys()
{
    return CircuitOptionNames().join(QStringLiteral(", "));
}

void CheckKey(const QString& key)
{
    if (!CircuitOptionNames().contains(key))
        Fail(QStringLiteral("неизвестный ключ ") + Quoted(key) + QStringLiteral("; допустимы ") + KnownKeys());
}

// The circuit of one line, solved as the command line would solve it.
QJsonObject Solved(const OptionValue& value)
{
    SolveCommand command;
    ReadCircuitOptions(value, command);
    BranchCharacteristics branches;
    SeriesRecorder series;
    const CompletedBuild build = BuildCommand(command, branches, series);
    return JsonReportObject(SolveOperatingPoint(build));
}

QJsonObject FromJsonLine(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(QStringLiteral("строка не является объектом JSON") +
             (error.error != QJsonParseError::NoError ? QStringLiteral(" (ошибка в знаке %1)").arg(error.offset + 1)
                                                      : QString()));
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        CheckKey(it.key());
        if (!it.value().isString()) {
            Fail(QStringLiteral("значение ключа ") + Quoted(it.key()) +
                 QStringLiteral(" пишется строкой, как в командной строке, например \"0,0,0.1\""));
        }
    }
    return Solved([&object](const QString& name) -> std::optional<QString> {
        const QJsonValue value = object.value(name);
        if (value.isUndefined())
            return std::nullopt;
        return value.toString();
    });
}

QByteArray Record(QJsonObject object, int line)
{
    object.insert(kLineKey, line);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray ErrorRecord(const char* message, int line)
{
    return Record(QJsonObject{{QStringLiteral("error"), QString::fromUtf8(message)}}, line);
}

void RunJsonLines(QByteArrayView input, BatchResult& result)
{
    int number = 0;
    qsizetype start = 0;
    while (start < input.size()) {
        qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            end = input.size();
        const QByteArrayView line = input.sliced(start, end - start).trimmed();
        ++number;
        start = end + 1;
        if (line.isEmpty())
            continue;
        try {
            result.Output += Record(FromJsonLine(line), number);
        } catch (const Error& error) {
            result.Output += ErrorRecord(error.what(), number);
            ++result.BadLines;
        }
    }
}

void RunCsv(QByteArrayView input, BatchResult& result)
{
    std::vector<CsvRecord> records;
    try {
        records = ReadCsvRecords(std::string_view(input.data(), static_cast<std::size_t>(input.size())), ',');
    } catch (const Error& error) {
        result.Output += ErrorRecord(error.what(), 1);
        ++result.BadLines;
        return;
    }
    if (records.empty())
        return;
    QStringList header;
    try {
        for (const std::string& name : records.front().Fields) {
            const QString key = QString::fromStdString(name);
            CheckKey(key);
            if (header.contains(key))
                Fail(QStringLiteral("ключ ") + Quoted(key) + QStringLiteral(" повторён в заголовке"));
            header << key;
        }
    } catch (const Error& error) {
        // Without the header no row can be read.
        for (const CsvRecord& record : records) {
            result.Output += ErrorRecord(error.what(), record.Line);
            ++result.BadLines;
        }
        return;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        try {
            if (record.Fields.size() != static_cast<std::size_t>(header.size())) {
                Fail(
                    QStringLiteral("в строке %1 полей, а в заголовке %2").arg(record.Fields.size()).arg(header.size()));
            }
            result.Output += Record(Solved([&](const QString& name) -> std::optional<QString> {
                                        const qsizetype column = header.indexOf(name);
                                        if (column < 0 || record.Fields[column].empty())
                                            return std::nullopt;
                                        return QString::fromStdString(record.Fields[column]);
                                    }),
                                    record.Line);
        } catch (const Error& error) {
            result.Output += ErrorRecord(error.what(), record.Line);
            ++result.BadLines;
        }
    }
}

}  // namespace

BatchResult RunBatch(QByteArrayView input, BatchFormat format)
{
    BatchResult result;
    if (format == BatchFormat::Csv)
        RunCsv(input, result);
    else
        RunJsonLines(input, result);
    return result;
}

}  // namespace magcirc::solve
