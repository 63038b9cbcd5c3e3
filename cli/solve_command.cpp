// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_command.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <array>
#include <optional>

#include "core/default_circuit.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/steel_curves.h"
#include "io/kns_file.h"

namespace magcirc::solve {

namespace {

// The point is the decimal separator on the command line, whatever the
// user's locale: the values of one option are separated by commas.
constexpr char kDecimalPoint = '.';

// The five numeric options, each one value per branch, in the order the
// build reads its fields.
struct NumericOption {
    const char* name;
    const char* description;
    std::array<double, kBranchCount> CircuitParameters::*defaults;
    PerBranch<std::string> CircuitFieldTexts::*texts;
};

const std::array<NumericOption, 5> kNumericOptions{{
    {"gap", "воздушные зазоры δL, мм", &CircuitParameters::GapLength, &CircuitFieldTexts::GapLength},
    {"length", "средние длины стальных участков L, м", &CircuitParameters::SteelLength,
     &CircuitFieldTexts::SteelLength},
    {"mmf", "магнитодвижущие силы F, А", &CircuitParameters::Mmf, &CircuitFieldTexts::Mmf},
    {"area", "сечения S, см²", &CircuitParameters::CrossSection, &CircuitFieldTexts::CrossSection},
    {"weights", "коэффициенты K1, K2, K3 суммы потоков", &CircuitParameters::Weight, &CircuitFieldTexts::Weight},
}};

const QString kDirectionOption = QStringLiteral("dir");
const QString kCurveOption = QStringLiteral("curve");
const QString kSteelOption = QStringLiteral("steel");
const QString kJsonOption = QStringLiteral("json");
const QString kSeriesOption = QStringLiteral("series");
const QString kChartOption = QStringLiteral("chart");
const QString kSizeOption = QStringLiteral("size");
const QString kReportOption = QStringLiteral("report");
// Larger pictures would take more memory than a chart is worth.
constexpr int kMaxChartSide = 10000;
const QString kHelpOption = QStringLiteral("help");
const QString kVersionOption = QStringLiteral("version");

const std::array<std::pair<const char*, int>, 2> kDirections{{{"down", kDirectionDown}, {"up", kDirectionUp}}};

QString Dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

[[noreturn]] void FailOption(const QString& option, const QString& message)
{
    Fail(QStringLiteral("параметр ") + Dashed(option) + QStringLiteral(": ") + message);
}

// A value as the user gave it, cut when it is very long.
QString Shown(const QString& text)
{
    return QString::fromStdString(ShownValue(text.toStdString()));
}

QString Quoted(const QString& text)
{
    return QStringLiteral("«") + Shown(text) + QStringLiteral("»");
}

QString Joined(const std::array<double, kBranchCount>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::fromStdString(FormatGeneral(value, kDecimalPoint));
    return texts.join(QLatin1Char(','));
}

QString SteelKeys()
{
    QStringList keys;
    for (const SteelCurve& steel : SteelCurves())
        keys << QString::fromUtf8(steel.Key.data(), steel.Key.size());
    return keys.join(QStringLiteral(", "));
}

// One value per branch, separated by commas.
QStringList BranchValues(const QString& option, const QString& text)
{
    const QStringList values = text.split(QLatin1Char(','));
    if (values.size() != kBranchCount) {
        FailOption(option, QStringLiteral("нужно %1 значения через запятую, по одному на ветвь, а задано %2 "
                                          "(дробная часть отделяется точкой, например 0.1)")
                               .arg(kBranchCount)
                               .arg(values.size()));
    }
    return values;
}

// Checked here, so that the build later parses the very same texts without
// fail and a bad one is reported with the option that holds it.
void CheckNumber(const QString& option, const QString& text)
{
    try {
        ParseFloat(text.toStdString(), kDecimalPoint);
    } catch (const Error& error) {
        if (std::string_view(error.what()) == messages::FloatingPointOverflow.Text) {
            FailOption(option, QStringLiteral("число ") + Quoted(text) +
                                   QStringLiteral(" вне диапазона чисел двойной точности"));
        }
        FailOption(option, Quoted(text) + QStringLiteral(" — не число (числа пишутся с точкой, например 0.1)"));
    }
}

int DirectionIndex(const QString& text)
{
    const QString value = text.trimmed();
    for (const auto& [name, index] : kDirections) {
        if (value == QLatin1String(name))
            return index;
    }
    FailOption(kDirectionOption,
               Quoted(value) + QStringLiteral(" — неизвестное направление; допустимы down (вниз) и up (вверх)"));
}

// A curve file is used as its record holds it, bit for bit, as the window
// holds a loaded curve whose point count it already shows.
MagnetizationCurve CurveFromRecord(const KnsRecord& record)
{
    MagnetizationCurve curve;
    curve.CurvePointCount = record.Count;
    curve.CurveLastIndex = 2 * record.Count;
    for (int i = 0; i <= curve.CurveLastIndex; ++i) {
        curve.CurveH[i] = record.H[i];
        curve.CurveB[i] = record.B[i];
    }
    return curve;
}

void ReadCurveFile(const QString& path, SolveCommand& command)
{
    KnsRecord record;
    try {
        ReadKnsFile(path, record);
    } catch (const Error& error) {
        QString reason = QString::fromStdString(error.what());
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        FailOption(kCurveOption, reason);
    }
    command.curve = CurveFromRecord(record);
    command.curveName = path;
}

void UseSteel(const QString& key, SolveCommand& command)
{
    const std::optional<SteelCurve> steel = FindSteelCurve(key.toStdString());
    if (!steel) {
        FailOption(kSteelOption, Quoted(key) + QStringLiteral(" — неизвестная кривая; допустимы ") + SteelKeys());
    }
    command.curve = SteelMagnetizationCurve(*steel);
    command.curveName = QString::fromUtf8(steel->DisplayName.data(), steel->DisplayName.size());
}

// Lines of at most 78 characters, broken at blanks.
QString Wrapped(const QString& paragraph)
{
    QString text;
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > 78) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line + QLatin1Char('\n');
}

// "WxH" in pixels, each side from 1 to kMaxChartSide.
void ReadChartSize(const QString& text, SolveCommand& command)
{
    const QStringList sides = text.trimmed().split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const int width = sides.size() == 2 ? sides[0].toInt(&wide) : 0;
    const int height = sides.size() == 2 ? sides[1].toInt(&high) : 0;
    if (!wide || !high || width < 1 || height < 1 || width > kMaxChartSide || height > kMaxChartSide) {
        FailOption(kSizeOption, Quoted(text) + QStringLiteral(" — размер пишется как ШИРИНАxВЫСОТА в точках, "
                                                              "от 1 до %1, например 688x453")
                                                   .arg(kMaxChartSide));
    }
    command.chartWidth = width;
    command.chartHeight = height;
}

// The option an argument names, without its dashes and any "=value";
// empty for an argument that names none. Single-dash words are options too.
QString OptionName(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
        return {};
    const qsizetype dashes = argument.startsWith(QStringLiteral("--")) ? 2 : 1;
    return argument.mid(dashes).section(QLatin1Char('='), 0, 0);
}

struct Parser {
    QCommandLineParser parser;
    QStringList valueOptions;
    QStringList flagOptions;

    Parser()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const NumericOption& option : kNumericOptions)
            AddValue(QString::fromLatin1(option.name));
        for (const QString& name :
             {kDirectionOption, kCurveOption, kSteelOption, kSeriesOption, kChartOption, kSizeOption, kReportOption})
            AddValue(name);
        AddFlag({kJsonOption});
        AddFlag({QStringLiteral("h"), kHelpOption});
        AddFlag({QStringLiteral("v"), kVersionOption});
    }

    void AddValue(const QString& name)
    {
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
        valueOptions << name;
    }

    void AddFlag(const QStringList& names)
    {
        parser.addOption(QCommandLineOption(names));
        flagOptions << names;
    }

    bool Known(const QString& name) const { return valueOptions.contains(name) || flagOptions.contains(name); }

    // The long name of an option given by any of its names.
    QString LongName(const QString& name) const
    {
        if (name == QLatin1String("h"))
            return kHelpOption;
        if (name == QLatin1String("v"))
            return kVersionOption;
        return name;
    }

    // QCommandLineParser takes whatever follows a value option as its value,
    // the next option included (--gap --json), and reports a missing last
    // value only in English. An option in the place of a value is a missing
    // value; so is any word that begins with two dashes, which no number
    // and hardly a file name does. A negative number (-20,1,1) stays a value.
    void RefuseMissingValues(const QStringList& arguments) const
    {
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (argument == QLatin1String("--"))
                return;
            const QString name = OptionName(argument);
            if (!valueOptions.contains(name) || argument.contains(QLatin1Char('=')))
                continue;
            const bool last = i + 1 == arguments.size();
            if (last || arguments[i + 1].startsWith(QStringLiteral("--")) || Known(OptionName(arguments[i + 1])))
                FailOption(name, QStringLiteral("не указано значение"));
            ++i;
        }
    }

    // Two values of one option would leave the user guessing which counts.
    void RefuseRepeated() const
    {
        QStringList seen;
        for (const QString& given : parser.optionNames()) {
            const QString name = LongName(given);
            if (seen.contains(name))
                FailOption(name, QStringLiteral("задан несколько раз; укажите его один раз"));
            seen << name;
        }
    }

    // QCommandLineParser explains in English; say the same in Russian.
    [[noreturn]] void FailParse(const QStringList& arguments) const
    {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            Fail(QStringLiteral("неизвестный параметр ") + Dashed(Shown(unknown.first())) +
                 QStringLiteral("; список параметров: magcirc-solve --help"));
        }
        for (const QString& argument : arguments.mid(1)) {
            const QString name = OptionName(argument);
            if (flagOptions.contains(name) && argument.contains(QLatin1Char('=')))
                FailOption(LongName(name), QStringLiteral("этот параметр не принимает значения"));
        }
        Fail(QStringLiteral("неверная командная строка: ") + Shown(parser.errorText()));
    }
};

// A file name option's value; an empty name is refused, as no file has one.
QString FileName(const QCommandLineParser& parser, const QString& option)
{
    const QString name = parser.value(option);
    if (name.isEmpty())
        FailOption(option, QStringLiteral("не указано имя файла"));
    return name;
}

}  // namespace

SolveCommand ParseSolveCommand(const QStringList& arguments)
{
    Parser p;
    p.RefuseMissingValues(arguments);
    if (!p.parser.parse(arguments))
        p.FailParse(arguments);
    QCommandLineParser& parser = p.parser;
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("лишний аргумент ") + Quoted(parser.positionalArguments().first()) +
             QStringLiteral("; значение пишется после имени параметра, например --gap 0,0,0.1"));
    }
    p.RefuseRepeated();

    // Every option is checked before any is acted on, --help and --version
    // included: a mistyped line never passes for a good one.
    SolveCommand command;
    for (const NumericOption& option : kNumericOptions) {
        const QString name = QString::fromLatin1(option.name);
        QStringList texts;
        if (parser.isSet(name)) {
            texts = BranchValues(name, parser.value(name));
            for (const QString& text : texts)
                CheckNumber(name, text);
        } else {
            texts = Joined(kDefaultCircuitParameters.*option.defaults).split(QLatin1Char(','));
        }
        for (int k = 0; k < kBranchCount; ++k)
            (command.request.fields.*option.texts)[k] = texts[k].toStdString();
    }

    command.request.directionIndex = kDefaultDirectionIndex;
    if (parser.isSet(kDirectionOption)) {
        const QStringList texts = BranchValues(kDirectionOption, parser.value(kDirectionOption));
        for (int k = 0; k < kBranchCount; ++k)
            command.request.directionIndex[k] = DirectionIndex(texts[k]);
    }

    if (parser.isSet(kCurveOption) && parser.isSet(kSteelOption)) {
        Fail(QStringLiteral("параметры --curve и --steel исключают друг друга: укажите один из них"));
    }
    if (parser.isSet(kCurveOption)) {
        ReadCurveFile(FileName(parser, kCurveOption), command);
    } else {
        UseSteel(parser.isSet(kSteelOption) ? parser.value(kSteelOption) : QStringLiteral("default"), command);
    }

    command.json = parser.isSet(kJsonOption);
    if (parser.isSet(kSeriesOption))
        command.seriesPath = FileName(parser, kSeriesOption);
    if (parser.isSet(kChartOption)) {
        command.chartPath = FileName(parser, kChartOption);
        const QString suffix = QFileInfo(command.chartPath).suffix().toLower();
        if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf")) {
            FailOption(kChartOption, Quoted(command.chartPath) +
                                         QStringLiteral(" — тип рисунка задаётся расширением .png, .svg или .pdf"));
        }
    }
    if (parser.isSet(kSizeOption)) {
        if (!parser.isSet(kChartOption))
            FailOption(kSizeOption, QStringLiteral("размер задаётся только вместе с --chart"));
        ReadChartSize(parser.value(kSizeOption), command);
    }
    if (parser.isSet(kReportOption)) {
        command.reportPath = FileName(parser, kReportOption);
        if (QFileInfo(command.reportPath).suffix().toLower() != QLatin1String("pdf")) {
            FailOption(kReportOption, Quoted(command.reportPath) + QStringLiteral(" — отчёт пишется в файл .pdf"));
        }
    }

    if (parser.isSet(kHelpOption))
        command.action = Action::Help;
    else if (parser.isSet(kVersionOption))
        command.action = Action::Version;
    return command;
}

QString HelpText()
{
    QString text = QStringLiteral(
        "Использование: magcirc-solve [параметры]\n"
        "\n"
        "Находит рабочую точку разветвлённой магнитной цепи с тремя ветвями: магнитное\n"
        "напряжение Um между узлами, при котором K1·Φ1(Um) + K2·Φ2(Um) + K3·Φ3(Um) = 0,\n"
        "и поток, индукцию и напряжённость поля каждой ветви в ней.\n"
        "Числа пишутся с точкой; три значения параметра, по одному на ветвь, — через\n"
        "запятую, например --gap 0,0,0.1. Не заданный параметр берётся из цепи,\n"
        "с которой начинает работу программа magcirc.\n"
        "\n"
        "Параметры:\n");
    // An option, its description, and on a line of its own the default.
    const auto line = [&text](const QString& option, const QString& description, const QString& fallback = {}) {
        text += QStringLiteral("  ") + option.leftJustified(22) + QLatin1Char(' ') + description + QLatin1Char('\n');
        if (!fallback.isEmpty()) {
            text += QString(25, QLatin1Char(' ')) + QStringLiteral("(по умолчанию ") + fallback + QStringLiteral(")\n");
        }
    };
    for (const NumericOption& option : kNumericOptions) {
        line(QStringLiteral("--%1 a,b,c").arg(QLatin1String(option.name)), QString::fromUtf8(option.description),
             Joined(kDefaultCircuitParameters.*option.defaults));
    }
    line(QStringLiteral("--dir a,b,c"), QStringLiteral("направления потоков: down (вниз) или up (вверх)"),
         QStringLiteral("down,down,down"));
    line(QStringLiteral("--curve ФАЙЛ.kns"), QStringLiteral("кривая намагничивания из файла, сохранённого magcirc"));
    line(QStringLiteral("--steel КРИВАЯ"), QStringLiteral("встроенная кривая: ") + SteelKeys(),
         QStringLiteral("default"));
    line(QStringLiteral("--json"), QStringLiteral("результат в формате JSON, с полной точностью"));
    line(QStringLiteral("--series ФАЙЛ.csv"), QStringLiteral("записать также шесть рядов графика в файл CSV"));
    line(QStringLiteral("--chart ФАЙЛ"), QStringLiteral("записать график характеристик в файл PNG, SVG или PDF "
                                                        "(по расширению)"));
    line(QStringLiteral("--size ШxВ"), QStringLiteral("размер графика в точках"), QStringLiteral("688x453"));
    line(QStringLiteral("--report ФАЙЛ.pdf"), QStringLiteral("записать отчёт на одной странице A4"));
    line(QStringLiteral("-h, --help"), QStringLiteral("показать эту справку"));
    line(QStringLiteral("-v, --version"), QStringLiteral("показать версию программы"));
    text += QLatin1Char('\n') + Wrapped(QString::fromUtf8(kSteelCurvesSource.data(), kSteelCurvesSource.size()));
    text += QStringLiteral(
        "\n"
        "Код завершения: 0 — расчёт выполнен (в том числе когда рабочей точки нет),\n"
        "2 — ошибка в параметрах; тогда ничего не выводится и не записывается.\n");
    return text;
}

QString VersionText()
{
    return QStringLiteral("magcirc-solve " MAGCIRC_VERSION "\n");
}

}  // namespace magcirc::solve
