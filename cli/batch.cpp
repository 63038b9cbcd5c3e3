// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <string>

#include "cli/solve_report.h"
#include "core/error.h"
#include "core/number_text.h"
#include "io/csv.h"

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

void CheckKey(const QString& key)
{
    static const QStringList known = CircuitOptionNames();
    if (!known.contains(key)) {
        Fail(QStringLiteral("неизвестный ключ ") + Quoted(key) + QStringLiteral("; допустимы ") +
             known.join(QStringLiteral(", ")));
    }
}

// The circuit of one line, solved as the command line would solve it.
OperatingPointSolution Solved(const OptionValue& value)
{
    SolveCommand command;
    ReadCircuitOptions(value, command);
    return BuildCommand(command).OperatingPoints();
}

OperatingPointSolution FromJsonLine(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(QStringLiteral("строка не является объектом JSON") +
             (error.error != QJsonParseError::NoError ? QStringLiteral(" (ошибка в знаке %1)").arg(error.offset + 1)
                                                      : QString()));
    }
    // The values by the place of their key among the option names, so that
    // the options are read without a search of the object each.
    static const QStringList known = CircuitOptionNames();
    std::vector<std::optional<QString>> values(static_cast<std::size_t>(known.size()));
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const qsizetype index = known.indexOf(it.key());
        if (index < 0)
            CheckKey(it.key());
        if (!it.value().isString()) {
            Fail(QStringLiteral("значение ключа ") + Quoted(it.key()) +
                 QStringLiteral(" пишется строкой, как в командной строке, например \"0,0,0.1\""));
        }
        values[static_cast<std::size_t>(index)] = it.value().toString();
    }
    return Solved([&values](const QString& name) -> std::optional<QString> {
        return values[static_cast<std::size_t>(known.indexOf(name))];
    });
}

QByteArray ErrorRecord(const char* message, int line)
{
    const QJsonObject record{{QStringLiteral("error"), QString::fromUtf8(message)}, {kLineKey, line}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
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
            AppendJsonRecord(result.Output, FromJsonLine(line), number);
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
            AppendJsonRecord(result.Output, Solved([&](const QString& name) -> std::optional<QString> {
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
    // A result line is about four times its circuit's line.
    result.Output.reserve(input.size() * 4);
    if (format == BatchFormat::Csv)
        RunCsv(input, result);
    else
        RunJsonLines(input, result);
    return result;
}

}  // namespace magcirc::solve
