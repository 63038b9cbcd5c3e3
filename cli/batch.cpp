// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// The place of a key among the circuit options' names.
std::size_t KnownKey(const QString& key)
{
    if (const std::optional<std::size_t> index = CircuitOptionIndex(key.toStdString()))
        return *index;
    QStringList known;
    for (const std::string_view name : kCircuitOptionNames)
        known << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    Fail(QStringLiteral("неизвестный ключ ") + Quoted(key) + QStringLiteral("; допустимы ") +
         known.join(QStringLiteral(", ")));
}

// The circuit of one line, solved as the command line would solve it.
OperatingPointSolution Solved(const CircuitOptionTexts& given)
{
    SolveCommand command;
    ReadCircuitOptions(given, command);
    // No chart is drawn: the build keeps no series points, which the
    // operating point, worked out from the tables, never reads.
    command.request.ticked = {};
    return BuildCommand(command).OperatingPoints();
}

// The usual line, {"key":"value",...} with known keys and plain values, read
// here, since QJsonDocument would cost more than the reading of the options:
// plain is printable ASCII without escapes, and the blanks between the
// tokens are spaces and tabs. A repeated key counts with its last value, as
// QJsonDocument counts it. Any other line, every bad one among them, gives
// none, and QJsonDocument reads it and names its fault.
std::optional<CircuitOptionTexts> PlainLine(std::string_view line)
{
    std::size_t at = 0;
    const auto blanks = [&] {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
    };
    const auto take = [&](char token) {
        blanks();
        if (at == line.size() || line[at] != token)
            return false;
        ++at;
        return true;
    };
    const auto string = [&]() -> std::optional<std::string_view> {
        if (!take('"'))
            return std::nullopt;
        const std::size_t start = at;
        for (; at < line.size() && line[at] != '"'; ++at) {
            const char c = line[at];
            if (c < ' ' || c > '~' || c == '\\')
                return std::nullopt;
        }
        if (at == line.size())
            return std::nullopt;
        return line.substr(start, at++ - start);
    };
    CircuitOptionTexts texts;
    if (!take('{'))
        return std::nullopt;
    if (!take('}')) {
        do {
            const std::optional<std::string_view> key = string();
            if (!key || !take(':'))
                return std::nullopt;
            const std::optional<std::size_t> index = CircuitOptionIndex(*key);
            const std::optional<std::string_view> value = string();
            if (!index || !value)
                return std::nullopt;
            texts[*index] = std::string(*value);
        } while (take(','));
        if (!take('}'))
            return std::nullopt;
    }
    blanks();
    if (at != line.size())
        return std::nullopt;
    return texts;
}

// Any other line, read and judged by QJsonDocument.
CircuitOptionTexts JsonDocumentLine(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Fail(QStringLiteral("строка не является объектом JSON") +
             (error.error != QJsonParseError::NoError ? QStringLiteral(" (ошибка в знаке %1)").arg(error.offset + 1)
                                                      : QString()));
    }
    CircuitOptionTexts texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::size_t index = KnownKey(it.key());
        if (!it.value().isString()) {
            Fail(QStringLiteral("значение ключа ") + Quoted(it.key()) +
                 QStringLiteral(" пишется строкой, как в командной строке, например \"0,0,0.1\""));
        }
        texts[index] = it.value().toString().toStdString();
    }
    return texts;
}

OperatingPointSolution FromJsonLine(QByteArrayView line)
{
    std::optional<CircuitOptionTexts> texts = PlainLine(std::string_view(line.data(), line.size()));
    return Solved(texts ? *texts : JsonDocumentLine(line));
}

QByteArray ErrorRecord(const char* message, int line)
{
    const QJsonObject record{{QStringLiteral("error"), QString::fromUtf8(message)}, {kLineKey, line}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

// `input` holds whole lines; the first is line `number + 1` of the file.
void RunJsonLines(QByteArrayView input, int number, BatchResult& result)
{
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
    std::vector<std::size_t> header;  // each column's place among the options
    try {
        for (const std::string& name : records.front().Fields) {
            const QString key = QString::fromStdString(name);
            const std::size_t index = KnownKey(key);
            if (std::find(header.begin(), header.end(), index) != header.end())
                Fail(QStringLiteral("ключ ") + Quoted(key) + QStringLiteral(" повторён в заголовке"));
            header.push_back(index);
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
            if (record.Fields.size() != header.size())
                Fail(
                    QStringLiteral("в строке %1 полей, а в заголовке %2").arg(record.Fields.size()).arg(header.size()));
            CircuitOptionTexts texts;
            for (std::size_t column = 0; column < header.size(); ++column) {
                // Read as UTF-8, as every option is: a byte that is none
                // becomes U+FFFD, as it did when the field was a QString.
                if (!record.Fields[column].empty())
                    texts[header[column]] = QString::fromStdString(record.Fields[column]).toStdString();
            }
            AppendJsonRecord(result.Output, Solved(texts), record.Line);
        } catch (const Error& error) {
            result.Output += ErrorRecord(error.what(), record.Line);
            ++result.BadLines;
        }
    }
}

// Lines are independent of each other, so a long batch is cut at line ends
// into one share per processor, each solved on a thread of its own, and the
// records joined in the input's order: the same bytes, sooner.
BatchResult RunJsonLinesShared(QByteArrayView input)
{
    // Below this a thread costs more than it saves.
    constexpr qsizetype kSmallestShare = 64 * 1024;
    const qsizetype shareCount =
        std::clamp<qsizetype>(input.size() / kSmallestShare, 1, std::max(1U, std::thread::hardware_concurrency()));
    struct Share {
        QByteArrayView Lines;
        int FirstNumber = 0;  // lines before it
        BatchResult Result;
    };
    std::vector<Share> shares;
    qsizetype start = 0;
    int number = 0;
    for (qsizetype k = 1; k <= shareCount; ++k) {
        // To the end of the line the share's even cut falls in.
        const qsizetype newline = k == shareCount ? -1 : input.indexOf('\n', input.size() * k / shareCount);
        const qsizetype end = newline < 0 ? input.size() : std::max(newline + 1, start);
        const QByteArrayView lines = input.sliced(start, end - start);
        shares.push_back({lines, number, {}});
        number += static_cast<int>(lines.count('\n'));
        start = end;
    }
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < shares.size(); ++k) {
        threads.emplace_back([&share = shares[k]] {
            // A result line is about four times its circuit's line.
            share.Result.Output.reserve(share.Lines.size() * 4);
            RunJsonLines(share.Lines, share.FirstNumber, share.Result);
        });
    }
    BatchResult& result = shares.front().Result;
    result.Output.reserve(input.size() * 4);
    RunJsonLines(shares.front().Lines, 0, result);
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t k = 1; k < shares.size(); ++k) {
        result.Output += shares[k].Result.Output;
        result.BadLines += shares[k].Result.BadLines;
    }
    return std::move(result);
}

}  // namespace

BatchResult RunBatch(QByteArrayView input, BatchFormat format)
{
    if (format == BatchFormat::JsonLines)
        return RunJsonLinesShared(input);
    BatchResult result;
    result.Output.reserve(input.size() * 4);
    RunCsv(input, result);
    return result;
}

}  // namespace magcirc::solve
