// SPDX-License-Identifier: GPL-3.0-or-later
// magcirc-solve for teachers, run as a script runs it: a batch must answer
// each line as a run of its own would, the variants must be the answers the
// solver gives for their circuits and the same files for the same seed, and
// the marks must fall on the right side of the tolerance.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/solve_report.h"
#include "core/number_text.h"
#include "core/steel_curves.h"
#include "core/worked_solution.h"

namespace magcirc {
namespace {

// What one run of the solver program left behind: its exit code, everything it wrote to standard
// output and everything it wrote to standard error, each kept as raw bytes.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built solver with the given arguments and returns its outcome. The default empty input
// still closes standard input, so a run that reads "-" sees an empty batch. A run that outlasts
// two minutes fails the test, but what the process reported is still returned.
Outcome Solver(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM), arguments);
    process.write(input);
    // Closing the write channel ends the child's standard input. Without it, `--batch -` would
    // keep waiting for more lines and the wait below would run out.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A file that cannot be opened is recorded as a non-fatal failure, and the test goes on with
// whatever readAll gives.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// ASSERT_TRUE inside a void helper returns only from Write. The calling test goes on and fails
// later, at the run that needed the file.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Path of the shipped curve file for a grade key. The result of FindSteelCurve is dereferenced
// without a check, so the key must be one of the known grades.
QString CurveFile(const char* key)
{
    return QDir(QStringLiteral(MAGCIRC_CURVES_DIR))
        .filePath(QString::fromStdString(SteelCurveFileName(*FindSteelCurve(key))));
}

// Lines of a batch, each with the command line that solves it alone (empty
// where the line is not a set of options at all).
struct BatchLine {
    // The line as it goes into the batch, without its line end.
    QByteArray json;
    // An empty list also stands for `{}` and `{ }`: no options, so the run uses the defaults.
    QStringList arguments;
};

std::vector<BatchLine> BatchLines()
{
    // The first cases are good lines, bad values, an overflowing circuit, a real and a missing
    // curve file, and steel given together with curve. The rest probe the reader. There are
    // unicode escapes and odd whitespace. There are duplicate keys, where the last value wins even
    // after a non-string one. There are an escaped quote and an escaped backslash, a non-breaking
    // space, Cyrillic text, a control byte, a trailing CR and a leading BOM. The "\x01" literal is
    // split so that the following "11" is not eaten by the hex escape.
    return {
        {R"({})", {}},
        {R"({"steel":"1211"})", {"--steel", "1211"}},
        {R"({"gap":"0,0,0.2","mmf":"150,-20,10","dir":"down,up,down","steel":"cast"})",
         {"--gap", "0,0,0.2", "--mmf", "150,-20,10", "--dir", "down,up,down", "--steel", "cast"}},
        {R"({"weights":"0,0,0"})", {"--weights", "0,0,0"}},
        {R"({"gap":"0,0,x"})", {"--gap", "0,0,x"}},
        {R"({"steel":"9999"})", {"--steel", "9999"}},
        {R"({"length":"1,2"})", {"--length", "1,2"}},
        {R"({"mmf":"1e308,1e308,1e308","length":"1e308,1,1"})",
         {"--mmf", "1e308,1e308,1e308", "--length", "1e308,1,1"}},
        {R"({"curve":")" + CurveFile("2013").toUtf8() + R"("})", {"--curve", CurveFile("2013")}},
        {R"({"curve":"/nonexistent/x.kns"})", {"--curve", "/nonexistent/x.kns"}},
        {R"({"steel":"1211","curve":"a.kns"})", {"--steel", "1211", "--curve", "a.kns"}},
        // Lines a reader of plain lines must leave to QJsonDocument or read
        // exactly as it reads them.
        {R"({"st\u0065el":"\u0031211"})", {"--steel", "1211"}},
        {"  {  \"steel\" :  \"1411\" ,\"gap\"\t:\t\"0,0,0.2\"  }  ", {"--steel", "1411", "--gap", "0,0,0.2"}},
        {R"({"steel":"1211","steel":"cast"})", {"--steel", "cast"}},
        {R"({"steel":5,"steel":"cast"})", {"--steel", "cast"}},
        {R"({"gap":"0,0,0.1\""})", {"--gap", "0,0,0.1\""}},
        {R"({"gap":"0,0,0.1\\"})", {"--gap", "0,0,0.1\\"}},
        {R"({"dir":"down,\u00a0up,down"})", {"--dir", "down,\u00a0up,down"}},
        {R"({"steel":"сталь"})", {"--steel", "сталь"}},
        {"{\"steel\":\"12\x01"
         "11\"}",
         {"--steel",
          "12\x01"
          "11"}},
        {R"({ })", {}},
        {"{\"steel\":\"1511\"}\r", {"--steel", "1511"}},
        {"\xEF\xBB\xBF{\"steel\":\"2013\"}", {"--steel", "2013"}},
    };
}

// The batch's record for a line, its "line" taken out, is byte for byte
// what a run of its own prints: the --json line, or the error line.
void ExpectSameAsSingleRun(const QByteArray& record, int line, const QStringList& arguments)
{
    // Runs the same circuit alone with --json, so each batch record is checked against a real
    // single run and not against stored text.
    const Outcome single = Solver(QStringList{"--json"} + arguments);
    const QJsonObject object = QJsonDocument::fromJson(record).object();
    EXPECT_EQ(object["line"].toInt(), line) << record.toStdString();
    if (single.status == 0) {
        const QByteArray prefix = "{\"line\":" + QByteArray::number(line) + ",";
        ASSERT_TRUE(record.startsWith(prefix)) << record.toStdString();
        EXPECT_EQ("{" + record.mid(prefix.size()) + "\n", single.out) << arguments.join(' ').toStdString();
    } else {
        // A single run that fails must fail with status 2. Its stderr message is then compared
        // with the record's error text.
        EXPECT_EQ(single.status, 2);
        // QJsonObject::keys() comes back sorted, so this checks which keys are present, not their
        // order in the record.
        EXPECT_EQ(object.keys(), (QStringList{"error", "line"}));
        EXPECT_EQ("magcirc-solve: " + object["error"].toString().toUtf8() + "\n", single.err)
            << arguments.join(' ').toStdString();
    }
}

// All 23 prepared lines go in as one batch. After them come a blank line, a gap given as a number,
// a non-JSON line and an unknown key.
TEST(BatchTest, EveryLineAsASingleRunGoodAndBad)
{
    QByteArray input;
    const std::vector<BatchLine> lines = BatchLines();
    for (const BatchLine& line : lines)
        input += line.json + "\n";
    input += "\n{\"gap\":0.1}\nnot json\n{\"colour\":\"red\"}\n";
    const Outcome batch = Solver({"--batch", "-"}, input);
    // Status 2 because at least one line is bad. stderr stays empty, because each line's error
    // goes into its own record instead.
    EXPECT_EQ(batch.status, 2);
    EXPECT_TRUE(batch.err.isEmpty()) << batch.err.toStdString();
    // The output ends with a newline, so the split leaves a final empty element. Hence 23 records,
    // plus 3 error records, plus 1 empty element; the blank line gives no record.
    const QList<QByteArray> records = batch.out.split('\n');
    ASSERT_EQ(records.size(), static_cast<qsizetype>(lines.size() + 4)) << batch.out.toStdString();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].json.toStdString());
        ExpectSameAsSingleRun(records[static_cast<qsizetype>(i)], static_cast<int>(i + 1), lines[i].arguments);
    }
    // The blank line is skipped but counted; the lines that are no options
    // say what is wrong with them.
    const auto error = [&](qsizetype i) { return QJsonDocument::fromJson(records[i]).object(); };
    const qsizetype n = static_cast<qsizetype>(lines.size());
    EXPECT_EQ(error(n)["line"].toInt(), n + 2);
    EXPECT_EQ(error(n)["error"].toString(),
              "значение ключа «gap» пишется строкой, как в командной строке, например \"0,0,0.1\"");
    EXPECT_EQ(error(n + 1)["error"].toString(), "строка не является объектом JSON (ошибка в знаке 2)");
    // The unknown-key message lists every accepted key, in the order the reader names them.
    EXPECT_EQ(error(n + 2)["error"].toString(),
              "неизвестный ключ «colour»; допустимы gap, length, mmf, area, weights, dir, steel, curve");
    EXPECT_TRUE(records.last().isEmpty());
}

// The same three circuits are given as a JSON-lines file and as a CSV file. The CSV uses a header
// row, CRLF line ends, quoted fields that hold commas, and empty fields for options not given.
// Both must produce the same records.
TEST(BatchTest, CsvAndFileInputGiveTheSameRecords)
{
    QTemporaryDir dir;
    const QString jsonPath = dir.filePath("circuits.jsonl");
    const QString csvPath = dir.filePath("circuits.csv");
    Write(jsonPath, "{\"steel\":\"1411\",\"mmf\":\"120,30,0\"}\n{\"gap\":\"a,b,c\"}\n{}\n");
    // The row `,,` gives no options at all and so matches the `{}` line. The quoted `"a,b,c"`
    // keeps its commas inside one gap field.
    Write(csvPath, "steel,mmf,gap\r\n1411,\"120,30,0\",\r\n,,\"a,b,c\"\r\n,,\r\n");
    const Outcome json = Solver({"--batch", jsonPath});
    const Outcome csv = Solver({"--batch", csvPath, "--batch-format", "csv"});
    // Both runs exit with 2, because the `a,b,c` gap makes one line bad in each.
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(csv.status, 2);
    // The CSV's lines count the header, so each record is one line later.
    const QList<QByteArray> fromJson = json.out.split('\n');
    const QList<QByteArray> fromCsv = csv.out.split('\n');
    ASSERT_EQ(fromCsv.size(), fromJson.size());
    // Stops before the last element, which is the empty piece after the final newline.
    for (qsizetype i = 0; i + 1 < fromJson.size(); ++i) {
        QJsonObject expected = QJsonDocument::fromJson(fromJson[i]).object();
        expected["line"] = expected["line"].toInt() + 1;
        EXPECT_EQ(QJsonDocument::fromJson(fromCsv[i]).object(), expected) << fromCsv[i].toStdString();
    }
    // Status 0 is given only when every line of the batch solves.
    const Outcome good = Solver({"--batch", "-"}, "{}\n{\"steel\":\"1211\"}\n");
    EXPECT_EQ(good.status, 0);
}

// A long batch is solved in shares on several threads: the records still
// come in the input's order, each numbered by its line and each what the
// line alone gives, blank lines and bad ones included.
TEST(BatchTest, LongBatchKeepsTheOrderAndNumbersOfItsLines)
{
    // The kinds repeat in turn across the batch: good circuits, a bad value, a blank line and a
    // line that is not JSON.
    const std::vector<QByteArray> kinds{
        R"({"steel":"1211","mmf":"150,21,0"})",
        R"({"gap":"0,0,x"})",
        "",
        R"({"dir":"down,up,down","steel":"cast"})",
        "not json",
        R"({"weights":"1,1,1","length":"0.2,0.055,0.23"})",
    };
    QByteArray input;
    std::vector<QByteArray> lines;
    // Long enough for every processor to get a share.
    for (int i = 0; input.size() < 1024 * 1024; ++i) {
        QByteArray line = kinds[static_cast<std::size_t>(i) % kinds.size()];
        // The 1211 line's first mmf runs from 100 to 189 with i. Records of that kind then differ
        // from one another, so records swapped between lines would not compare equal.
        if (line.startsWith("{\"steel\":\"1211\""))
            line.replace("150", QByteArray::number(100 + i % 90));
        lines.push_back(line);
        // Every seventh line (i = 0, 7, 14, …) ends in CRLF, so lines with a carriage return fall
        // into the middle of shares as well.
        input += line + (i % 7 == 0 ? "\r\n" : "\n");
    }
    // RunBatch is called in-process here, so thousands of lines can be compared without starting a
    // process for each.
    const solve::BatchResult whole = solve::RunBatch(input, solve::BatchFormat::JsonLines);
    const QList<QByteArray> records = whole.Output.split('\n');
    int record = 0;
    int bad = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line run alone is a one-line batch whose record is numbered 1. The expected record
        // therefore gets its line set to i + 1 before the comparison.
        const solve::BatchResult alone = solve::RunBatch(lines[i], solve::BatchFormat::JsonLines);
        bad += alone.BadLines;
        if (alone.Output.isEmpty())
            continue;  // a blank line has no record
        QJsonObject expected = QJsonDocument::fromJson(alone.Output).object();
        expected["line"] = static_cast<int>(i) + 1;
        ASSERT_LT(record, records.size());
        // ASSERT stops at the first mismatch. Once the order has slipped, every later record would
        // differ as well.
        ASSERT_EQ(QJsonDocument::fromJson(records[record++]).object(), expected) << "line " << i + 1;
    }
    EXPECT_EQ(records.size(), record + 1);  // and the last line's end
    EXPECT_EQ(whole.BadLines, bad);
}

// A batch rejects any circuit option, a missing batch file is named in the error, and
// --batch-format is refused without --batch. The last case checks only the message.
TEST(BatchTest, BatchTakesNoCircuitOptionsAndNamesMissingFiles)
{
    Outcome mixed = Solver({"--batch", "-", "--gap", "0,0,0"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.err, "magcirc-solve: параметр --batch: не сочетается с --gap\n");
    Outcome missing = Solver({"--batch", "/nonexistent/lines.jsonl"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "magcirc-solve: параметр --batch: файл «/nonexistent/lines.jsonl» не удаётся прочитать\n");
    Outcome format = Solver({"--batch-format", "csv"});
    EXPECT_EQ(format.err, "magcirc-solve: параметр --batch-format: задаётся только вместе с --batch\n");
}

// Extracts the text of a PDF with pdftotext in layout mode, writing to standard output. If the
// tool cannot run, fails, or takes more than a minute, the result is empty, which the caller
// treats as a missing tool.
QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList FilesOf(const QString& folder)
{
    // Plain files only, sorted by name, so the expected lists below are written in that order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Two runs with seed 11 and one with seed 12, each making eight variants in its own folder.
TEST(VariantsTest, AnswersAreTheSolversAndTheSameSeedGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    const QString other = dir.filePath("other");
    ASSERT_EQ(Solver({"--variants", "8", "--seed", "11", "--out", first}).status, 0);
    ASSERT_EQ(Solver({"--variants", "8", "--seed", "11", "--out", second}).status, 0);
    ASSERT_EQ(Solver({"--variants", "8", "--seed", "12", "--out", other}).status, 0);
    EXPECT_EQ(FilesOf(first), (QStringList{"key.pdf", "tasks.pdf", "variants.csv", "variants.json"}));
    for (const QString& name : FilesOf(first))
        EXPECT_EQ(ReadAll(QDir(first).filePath(name)), ReadAll(QDir(second).filePath(name))) << name.toStdString();
    // A different seed must at least change the CSV of the variants.
    EXPECT_NE(ReadAll(QDir(first).filePath("variants.csv")), ReadAll(QDir(other).filePath("variants.csv")));

    const QJsonArray variants =
        QJsonDocument::fromJson(ReadAll(QDir(first).filePath("variants.json"))).object()["variants"].toArray();
    ASSERT_EQ(variants.size(), 8);
    const QString tasks = PdfText(QDir(first).filePath("tasks.pdf"));
    const QString key = PdfText(QDir(first).filePath("key.pdf"));
    ASSERT_FALSE(tasks.isEmpty()) << "pdftotext (poppler-utils) is needed";
    for (const QJsonValue& entry : variants) {
        const QJsonObject variant = entry.toObject();
        const int number = variant["variant"].toInt();
        SCOPED_TRACE(number);
        QStringList arguments{"--json"};
        const QJsonObject inputs = variant["inputs"].toObject();
        // Each stored input becomes `--name value`. The values are kept as strings, exactly as
        // they would be typed on the command line.
        for (const QString& name : inputs.keys())
            arguments << "--" + name << inputs[name].toString();
        const QJsonObject solved = QJsonDocument::fromJson(Solver(arguments).out).object();
        const QJsonArray points = solved["operating_points"].toArray();
        // A variant counts only if its circuit has exactly one operating point, so its answer is
        // unambiguous.
        ASSERT_EQ(points.size(), 1);
        const QJsonObject point = points[0].toObject();
        const QJsonObject answer = variant["answer"].toObject();
        // The stored answer's numbers must equal the solver's JSON values exactly, not just within
        // a tolerance.
        for (const char* figure : {"Um", "flux", "B", "H"})
            EXPECT_EQ(answer[figure], point[figure]) << figure;
        // Every kept variant is fair: each flux at least a tenth of the largest.
        double largest = 0;
        // For fluxes 10, −3 and 0.5 the largest is 10, so 0.5, below 1, would fail the check that
        // follows.
        for (const QJsonValue& flux : answer["flux"].toArray())
            largest = std::max(largest, std::abs(flux.toDouble()));
        for (const QJsonValue& flux : answer["flux"].toArray())
            EXPECT_GE(std::abs(flux.toDouble()), 0.1 * largest);

        // The heading "Вариант N" may be followed by a newline or a space, depending on how
        // pdftotext lays out the page.
        EXPECT_TRUE(tasks.contains(QStringLiteral("Вариант %1\n").arg(number)) ||
                    tasks.contains(QStringLiteral("Вариант %1 ").arg(number)));
        // Um is written as the key shows it: four significant digits and a decimal comma. In the
        // pattern, \b keeps variant 1 from matching inside 21, and the escaped Um matches
        // literally.
        const QString um = QString::fromStdString(FormatSignificant(answer["Um"].toDouble(), 4, ','));
        EXPECT_TRUE(key.contains(
            QRegularExpression(QStringLiteral("\\b%1\\s+%2\\s").arg(number).arg(QRegularExpression::escape(um)))))
            << um.toStdString() << "\n"
            << key.toStdString();
    }
    EXPECT_TRUE(tasks.contains(QStringLiteral("Методом двух узлов найдите")));
}

TEST(VariantsTest, OwnCurveComesAsAFileOfEachVariant)
{
    QTemporaryDir dir;
    // The copied grade file serves as the teacher's own curve, so each variant's curve file can be
    // compared with a known source.
    QFile::copy(CurveFile("1511"), dir.filePath("sheet.kns"));
    const QString templatePath = dir.filePath("template.json");
    // Branch 1 is fixed at mmf 150 and direction down. Branch 2 draws its mmf from the range
    // [0,40,10] and its direction from down or up.
    Write(templatePath, R"({"steels":["sheet.kns"],"dir":[["down"],["down","up"],["down"]],"mmf":[150,[0,40,10],0]})");
    const QString out = dir.filePath("out");
    const Outcome run = Solver({"--variants", "3", "--seed", "1", "--template", templatePath, "--out", out});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(FilesOf(out), (QStringList{"key.pdf", "tasks.pdf", "variant-01.kns", "variant-02.kns", "variant-03.kns",
                                         "variants.csv", "variants.json"}));
    EXPECT_EQ(ReadAll(QDir(out).filePath("variant-02.kns")), ReadAll(CurveFile("1511")));
    const QJsonObject first = QJsonDocument::fromJson(ReadAll(QDir(out).filePath("variants.json")))
                                  .object()["variants"]
                                  .toArray()[0]
                                  .toObject()["inputs"]
                                  .toObject();
    // The variant's inputs name its curve by file name alone.
    EXPECT_EQ(first["curve"].toString(), "variant-01.kns");
    EXPECT_EQ(first["mmf"].toString().section(',', 0, 0), "150");
    EXPECT_EQ(first["dir"].toString().section(',', 0, 0), "down");

    // The range [10,5,1] runs from 10 down to 5, which the error below rejects because "from" must
    // not exceed "to". No seed is given; the run fails on the template itself.
    Write(templatePath, R"({"mmf":[[10,5,1],0,0]})");
    const Outcome bad = Solver({"--variants", "3", "--template", templatePath, "--out", out});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "magcirc-solve: шаблон «" + templatePath.toUtf8() +
                           "»: диапазон mmf ветви 1 пуст или задан неверно: нужно от ≤ до и шаг больше нуля\n");
}

TEST(MarkTest, AnswersJustInsideAndJustOutsideTheTolerance)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("variants");
    ASSERT_EQ(Solver({"--variants", "2", "--seed", "4", "--out", out}).status, 0);
    const QJsonArray variants =
        QJsonDocument::fromJson(ReadAll(QDir(out).filePath("variants.json"))).object()["variants"].toArray();
    // Variant 2's stored answer, which the three rows below are marked against.
    const QJsonObject answer = variants[1].toObject()["answer"].toObject();
    const QJsonArray flux = answer["flux"].toArray();
    // Comma decimals, semicolons between fields.
    const auto row = [&](const QString& name, double um, double f1, double f2, double f3) {
        QStringList fields{name, "2"};
        for (const double value : {um, f1, f2, f3})
            fields << QString::fromStdString(FormatExact(value, ','));
        return fields.join(';') + "\r\n";
    };
    const double um = answer["Um"].toDouble();
    const double f1 = flux[0].toDouble();
    const double f2 = flux[1].toDouble();
    const double f3 = flux[2].toDouble();
    QString answers = QStringLiteral("ФИО;Вариант;Um;Ф1;Ф2;Ф3\r\n");
    answers += row("Точно", um, f1, f2, f3);
    // Every figure is 1.99 % off, alternating above and below, which must still count as right.
    // The next row, 2.01 % off, must not. The default tolerance must therefore lie between the
    // two.
    answers += row("Внутри", um * 1.0199, f1 * 0.9801, f2 * 1.0199, f3 * 0.9801);
    answers += row("Снаружи", um * 1.0201, f1 * 0.9799, f2 * 1.0201, f3 * 0.9799);
    const QString answersPath = dir.filePath("answers.csv");
    Write(answersPath, answers.toUtf8());

    const Outcome marks = Solver({"--mark", answersPath, "--variants", out});
    ASSERT_EQ(marks.status, 0) << marks.err.toStdString();
    // The marks come back as comma-separated CSV: a verdict for each figure, then the number of
    // figures right.
    EXPECT_EQ(QString::fromUtf8(marks.out),
              "name,variant,Um,Φ1,Φ2,Φ3,right\r\n"
              "Точно,2,верно,верно,верно,верно,4\r\n"
              "Внутри,2,верно,верно,верно,верно,4\r\n"
              "Снаружи,2,неверно,неверно,неверно,неверно,0\r\n");
    // The summary on stderr counts two students with all four figures right: the exact row and the
    // inside row.
    EXPECT_TRUE(marks.err.contains("Все четыре величины верно: 2")) << marks.err.toStdString();

    // The tolerance is read with a decimal comma, so "2,5" widens it to 2.5 % and the 2.01 % row
    // now passes.
    const Outcome wider = Solver({"--mark", answersPath, "--variants", out, "--tolerance", "2,5"});
    EXPECT_TRUE(wider.out.endsWith("Снаружи,2,верно,верно,верно,верно,4\r\n")) << wider.out.toStdString();
    // A variants folder that does not exist makes marking fail with status 2.
    const Outcome bad = Solver({"--mark", answersPath, "--variants", dir.filePath("none")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.startsWith("magcirc-solve: файл вариантов")) << bad.err.toStdString();
}

TEST(SolutionTest, PrintsTheWorkedSolutionWithTheOperatingPointsNumbers)
{
    // Prints the worked solution for grade 1211. The JSON run below gives the numbers it must
    // contain.
    const Outcome text = Solver({"--solution", "--steel", "1211"});
    ASSERT_EQ(text.status, 0);
    const QJsonObject point = QJsonDocument::fromJson(Solver({"--json", "--steel", "1211"}).out)
                                  .object()["operating_points"]
                                  .toArray()[0]
                                  .toObject();
    const QString solution = QString::fromUtf8(text.out);
    EXPECT_TRUE(solution.startsWith("Решение методом двух узлов\n"));
    // Formats a number with kSolutionDigits significant digits and a decimal point, as the worked
    // text does.
    const auto n = [](double value) { return QString::fromStdString(FormatSignificant(value, kSolutionDigits, '.')); };
    // The Um of the operating point must close an expression, written as ") = value А.".
    EXPECT_TRUE(solution.contains(") = " + n(point["Um"].toDouble()) + " А.")) << solution.toStdString();
    for (const QJsonValue& flux : point["flux"].toArray())
        EXPECT_TRUE(solution.contains(n(flux.toDouble()))) << solution.toStdString();
    // --solution together with --json is refused with status 2.
    EXPECT_EQ(Solver({"--solution", "--json"}).status, 2);
}

}  // namespace
}  // namespace magcirc

namespace magcirc::solve {
namespace {

// The record a bad line gives: its error message and its line number. Compared as an object, so
// key order does not matter.
QJsonObject ErrorObject(const QString& message, int line)
{
    return {{QStringLiteral("error"), message}, {QStringLiteral("line"), line}};
}

// Lines that are no set of options, each alone in a batch, with the error
// QJsonDocument's reading gives them.
TEST(BatchReaderTest, LinesThatAreNoOptionsKeepTheirErrors)
{
    // The value of %1 is the key, as in the message for a value that is not a string.
    const QString notString = QStringLiteral(
        "значение ключа «%1» пишется строкой, как в командной строке, например "
        "\"0,0,0.1\"");
    const QString notObject = QStringLiteral("строка не является объектом JSON");
    const QString at = QStringLiteral("строка не является объектом JSON (ошибка в знаке %1)");
    // A key that comes again with a non-string value fails, because the last value counts. An
    // unknown key is reported ahead of a non-string value. Null, arrays and objects count as
    // non-strings. The syntax cases carry a position; a top-level array is no object and gives no
    // position.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {R"({"steel":"cast","steel":5})", notString.arg("steel")},
        {R"({"steel":5,"colour":"x"})",
         QStringLiteral("неизвестный ключ «colour»; допустимы gap, length, mmf, area, weights, dir, steel, curve")},
        {R"({"gap":null})", notString.arg("gap")},
        {R"({"gap":["0,0,0"]})", notString.arg("gap")},
        {R"({"gap":{"a":"b"}})", notString.arg("gap")},
        {R"({"steel":"1211"} x)", at.arg(18)},
        {R"({"steel":"1211"}})", at.arg(17)},
        {R"({"steel":"1211",})", at.arg(18)},
        {"{\"steel\":\"1211\"\v}", at.arg(17)},
        {R"({"steel" "1211"})", at.arg(11)},
        {R"({"a":)", at.arg(6)},
        {"{\"curve\":\"\xFF.kns\"}", at.arg(11)},
        {"\xEF\xBB\xBF", at.arg(2)},
        {R"([])", notObject},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line.toStdString());
        const BatchResult result = RunBatch(line, BatchFormat::JsonLines);
        EXPECT_EQ(result.BadLines, 1);
        ASSERT_TRUE(result.Output.endsWith('\n'));
        EXPECT_EQ(QJsonDocument::fromJson(result.Output).object(), ErrorObject(message, 1));
    }
}

// Every line the plain reader takes gives the same record when one of its
// keys is written with an escape, which leaves the line to QJsonDocument.
TEST(BatchReaderTest, PlainLinesReadAsQJsonDocumentReadsThem)
{
    // The values for each option include good, malformed, empty and out-of-range ones, so the
    // random lines mix good records and error records.
    const std::vector<std::pair<const char*, std::vector<const char*>>> options{
        {"gap", {"0,0,0.1", "0.1,0,0", "0,0,x", "0,0", " 0 , 0 ,0.05", "0,0,1e999", ""}},
        {"length", {"0.12,0.055,0.23", "1,1,1", "-0.1,0.2,0.3"}},
        {"mmf", {"150,-20,10", "0,0,0", "100,21,0"}},
        {"area", {"4,5,6", "10,10,10"}},
        {"weights", {"1,1,1", "0,0,0", "1,-1,0"}},
        {"dir", {"down,up,down", "up,up,up", " up,down ,down", "left,up,up"}},
        {"steel", {"1211", "cast", "default", "9999", ""}},
        {"curve", {"", "/nonexistent/x.kns"}},
    };
    QByteArray plain;
    QByteArray escaped;
    // A fixed seed gives the same 400 lines on every run.
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    // One xorshift step with shifts 13, 7 and 17, then the value reduced modulo count to pick an
    // index.
    const auto next = [&bits](std::size_t count) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        return static_cast<std::size_t>(bits % count);
    };
    for (int i = 0; i < 400; ++i) {
        QByteArray fields;
        for (const auto& [name, values] : options) {
            // Each option in about one line of three, the curve more rarely.
            if (next(std::string_view(name) == "curve" ? 12 : 3) != 0)
                continue;
            fields +=
                QByteArray(fields.isEmpty() ? "" : ",") + "\"" + name + "\":\"" + values[next(values.size())] + "\"";
        }
        plain += "{" + fields + "}\n";
        // The first key's first letter as \u00XX.
        const qsizetype first = fields.indexOf('"') + 1;
        escaped +=
            "{" +
            (first > 0 ? fields.left(first) + "\\u00" + QByteArray::number(fields[first], 16) + fields.mid(first + 1)
                       : fields) +
            "}\n";
    }
    const BatchResult fromPlain = RunBatch(plain, BatchFormat::JsonLines);
    const BatchResult fromEscaped = RunBatch(escaped, BatchFormat::JsonLines);
    // The lines must include both good and bad ones, or the comparison would test only one path.
    EXPECT_GT(fromPlain.BadLines, 0);
    EXPECT_LT(fromPlain.BadLines, 400);
    EXPECT_EQ(fromPlain.BadLines, fromEscaped.BadLines);
    const QList<QByteArray> records = fromPlain.Output.split('\n');
    const QList<QByteArray> oracle = fromEscaped.Output.split('\n');
    ASSERT_EQ(records.size(), oracle.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], oracle[i]) << plain.split('\n')[i].toStdString();
}

// The batch writes its numbers itself; they must be QJsonDocument's, which
// the single run's --json prints, for every kind of double.
TEST(JsonNumberTest, WritesWhatQJsonDocumentWrites)
{
    // Hand-picked values: signed zeros, integers, large and tiny powers of ten, the smallest
    // subnormal, repeating fractions and large integers.
    std::vector<double> values{0.0,
                               -0.0,
                               1,
                               -1,
                               65.42023952526304,
                               1e15,
                               1e16,
                               1e17,
                               1e21,
                               1e300,
                               -1e-300,
                               5e-324,
                               123456789012345678.0,
                               0.1,
                               1.0 / 3,
                               4503599627370496.0,
                               9007199254740993.0};
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    // Adds 20000 rounds of xorshift values. Each round adds a random bit pattern read as a double,
    // and an integer made from the same bits.
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinities are left out, since JSON has no number for them.
        if (std::isfinite(value))
            values.push_back(value);
        // Shifting by i % 64 spreads the integers over every magnitude from 64 bits down to 0 or
        // 1. Unshifted patterns become negative int64 values.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> (i % 64))));
    }
    for (const double value : values) {
        // The value is wrapped in a one-element array, since QJsonDocument writes only arrays and
        // objects. Compact output is then exactly "[" + number + "]".
        const QByteArray qt = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        ASSERT_EQ(qt, "[" + JsonNumber(value) + "]") << value;
    }
}

}  // namespace
}  // namespace magcirc::solve
