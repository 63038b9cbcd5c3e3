// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solve_command.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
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
    // The circuit option this entry describes; its long name comes from Named.
    CircuitOption option;
    const char* description;
    // A pointer to the member of CircuitParameters that holds this option's three default values.
    std::array<double, kBranchCount> CircuitParameters::*defaults;
    // A pointer to the member of CircuitFieldTexts where the option's three texts are stored for
    // the build.
    PerBranch<std::string> CircuitFieldTexts::*texts;
};

// This order is also the order in which the help lists the numeric options and in which
// DefaultFieldTexts fills the default texts.
const std::array<NumericOption, 5> kNumericOptions{{
    {CircuitOption::Gap, "воздушные зазоры δL, мм", &CircuitParameters::GapLength, &CircuitFieldTexts::GapLength},
    {CircuitOption::Length, "средние длины стальных участков L, м", &CircuitParameters::SteelLength,
     &CircuitFieldTexts::SteelLength},
    {CircuitOption::Mmf, "магнитодвижущие силы F, А", &CircuitParameters::Mmf, &CircuitFieldTexts::Mmf},
    {CircuitOption::Area, "сечения S, см²", &CircuitParameters::CrossSection, &CircuitFieldTexts::CrossSection},
    {CircuitOption::Weights, "коэффициенты K1, K2, K3 суммы потоков", &CircuitParameters::Weight,
     &CircuitFieldTexts::Weight},
}};

// Options are looked up by their enum value, so kCircuitOptionNames must list the names in the
// same order as CircuitOption.
const QString& Named(CircuitOption option)
{
    // Converted once: a batch names the options on every line.
    static const std::array<QString, kCircuitOptionNames.size()> names = [] {
        std::array<QString, kCircuitOptionNames.size()> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromLatin1(kCircuitOptionNames[i].data(), kCircuitOptionNames[i].size());
        return texts;
    }();
    return names[static_cast<std::size_t>(option)];
}

const QString kDirectionOption = Named(CircuitOption::Direction);
const QString kCurveOption = Named(CircuitOption::Curve);
const QString kSteelOption = Named(CircuitOption::Steel);
const QString kJsonOption = QStringLiteral("json");
const QString kSeriesOption = QStringLiteral("series");
const QString kChartOption = QStringLiteral("chart");
const QString kSizeOption = QStringLiteral("size");
const QString kReportOption = QStringLiteral("report");
// Larger pictures would take more memory than a chart is worth.
constexpr int kMaxChartSide = 10000;
const QString kSolutionOption = QStringLiteral("solution");
const QString kBatchOption = QStringLiteral("batch");
const QString kBatchFormatOption = QStringLiteral("batch-format");
const QString kVariantsOption = QStringLiteral("variants");
const QString kSeedOption = QStringLiteral("seed");
const QString kTemplateOption = QStringLiteral("template");
const QString kOutOption = QStringLiteral("out");
const QString kMarkOption = QStringLiteral("mark");
const QString kToleranceOption = QStringLiteral("tolerance");
// A class rarely has more students than this; more variants are a mistake.
constexpr int kMaxVariants = 1000;
const QString kHelpOption = QStringLiteral("help");
const QString kVersionOption = QStringLiteral("version");

// The word a user writes for each direction, paired with the index the request stores; matching is
// case-sensitive, so "Up" is refused.
const std::array<std::pair<const char*, int>, 2> kDirections{{{"down", kDirectionDown}, {"up", kDirectionUp}}};

QString Dashed(const QString& name)
{
    // One-letter names get a single dash and longer ones two: "h" becomes "-h" and "gap" becomes
    // "--gap".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

[[noreturn]] void Fail(const QString& message)
{
    // Every refusal in this file ends here as an Error, which main reports with status 2.
    throw Error(message.toStdString());
}

[[noreturn]] void FailOption(const QString& option, const QString& message)
{
    // Gives messages of the form "параметр --gap: …", so the user sees which option was wrong.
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
    // Each value is formatted with the point as separator, so the commas between values stay
    // unambiguous; DefaultFieldTexts relies on this when it splits the text again.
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

// A text of the user's in UTF-8, for a message.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One value per branch, separated by commas. Views into `text`: a batch
// reads these on every line, and a comma is never part of a longer UTF-8
// character.
std::array<std::string_view, kBranchCount> BranchValues(const QString& option, std::string_view text)
{
    // Worked example: for "0,0,0.1" the commas are found at 1 and 3, giving "0", "0" and "0.1".
    // The last find returns npos, and substr takes the rest of the text. count ends at 2 and
    // becomes 3 after the increment.
    std::array<std::string_view, kBranchCount> values;
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t comma = text.find(',', start);
        // Values past the third are counted but not stored, so "1,2,3,4" is refused with a count
        // of 4. An empty text yields one empty value and a count of 1.
        if (count < values.size())
            values[count] = text.substr(start, comma - start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // The loop counts commas, so one more than that is the number of values; "1,2" reports 2
    // values.
    if (++count != values.size()) {
        FailOption(option, QStringLiteral("нужно %1 значения через запятую, по одному на ветвь, а задано %2 "
                                          "(дробная часть отделяется точкой, например 0.1)")
                               .arg(kBranchCount)
                               .arg(count));
    }
    return values;
}

// Checked here, so that the build later parses the very same texts without
// fail and a bad one is reported with the option that holds it.
void CheckNumber(const QString& option, std::string_view text)
{
    try {
        // The parsed value is thrown away; only the throw matters. The build parses the same text
        // again later.
        ParseFloat(text, kDecimalPoint);
    } catch (const Error& error) {
        // Overflow is told apart from other parse failures by comparing the message text, so it
        // gets its own message about range.
        if (std::string_view(error.what()) == messages::FloatingPointOverflow.Text) {
            FailOption(option, QStringLiteral("число ") + Quoted(FromUtf8(text)) +
                                   QStringLiteral(" вне диапазона чисел двойной точности"));
        }
        FailOption(option,
                   Quoted(FromUtf8(text)) + QStringLiteral(" — не число (числа пишутся с точкой, например 0.1)"));
    }
}

int DirectionIndex(std::string_view text)
{
    // The usual words taken at once; any other text is trimmed of every
    // kind of blank, as the command line always did.
    for (const auto& [name, index] : kDirections) {
        // An exact match returns at once and avoids a QString conversion on every batch line.
        if (text == name)
            return index;
    }
    // Trimming removes blanks of any kind, so " up" and "up\t" are both accepted.
    const QString value = FromUtf8(text).trimmed();
    for (const auto& [name, index] : kDirections) {
        if (value == QLatin1String(name))
            return index;
    }
    // FailOption never returns, so the function cannot fall off its end.
    FailOption(kDirectionOption,
               Quoted(value) + QStringLiteral(" — неизвестное направление; допустимы down (вниз) и up (вверх)"));
}

// A curve file is used as its record holds it, bit for bit, as the window
// holds a loaded curve whose point count it already shows.
MagnetizationCurve CurveFromRecord(const KnsRecord& record)
{
    MagnetizationCurve curve;
    // CurveLastIndex is 2·Count, and the loop copies indices 0 through that value. A record with
    // Count 5, for example, copies 11 H and 11 B values.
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
        // The first letter is lowered because the reason follows "параметр --curve: " in the
        // middle of a sentence.
        QString reason = QString::fromStdString(error.what());
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        FailOption(kCurveOption, reason);
    }
    command.curve = CurveFromRecord(record);
    // The path is kept exactly as the user gave it and serves as the curve's name.
    command.curveName = path;
}

// A built-in steel as a command holds it.
struct SteelInUse {
    std::string_view key;
    MagnetizationCurve curve;
    QString name;
};

// Each steel's curve mirrored and its name converted once: a batch asks for
// a steel on every line.
const std::vector<SteelInUse>& SteelsInUse()
{
    // Each steel's curve is made once on the first call. A later call returns the same vector, so
    // the references and iterators UseSteel holds stay valid.
    static const std::vector<SteelInUse> steels = [] {
        std::vector<SteelInUse> all;
        for (const SteelCurve& steel : SteelCurves())
            all.push_back({steel.Key, SteelMagnetizationCurve(steel), FromUtf8(steel.DisplayName)});
        return all;
    }();
    return steels;
}

void UseSteel(std::string_view key, SolveCommand& command)
{
    const std::vector<SteelInUse>& steels = SteelsInUse();
    // This is a linear search by exact key; there are few steels, and keys are compared byte for
    // byte.
    const auto steel = std::find_if(steels.begin(), steels.end(), [key](const SteelInUse& s) { return s.key == key; });
    if (steel == steels.end()) {
        FailOption(kSteelOption,
                   Quoted(FromUtf8(key)) + QStringLiteral(" — неизвестная кривая; допустимы ") + SteelKeys());
    }
    command.curve = steel->curve;
    command.curveName = steel->name;
    // The default curve is no steel of its own: the report does not name it.
    if (steel != steels.begin())
        command.steelName = command.curveName;
}

// Lines of at most 78 characters, broken at blanks.
QString Wrapped(const QString& paragraph)
{
    QString text;
    QString line;
    // The text is split at spaces only, so a newline inside the paragraph is kept inside a word. A
    // word longer than 78 characters stays on a line of its own.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Worked example: a line of 75 characters and a word of 3 would need 75 + 1 + 3 = 79
        // characters, more than 78, so the line ends and the word starts the next one.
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
    // "688x453" splits into two sides. The split is case-sensitive, so "688X453" gives one part
    // and is refused; "1x2x3" gives three parts and is refused because both ok flags stay false.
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

// The texts of the options left out, written once: a batch asks for them
// on every line.
const CircuitFieldTexts& DefaultFieldTexts()
{
    static const CircuitFieldTexts texts = [] {
        CircuitFieldTexts fields;
        for (const NumericOption& option : kNumericOptions) {
            // The defaults go through Joined and are split again. The texts therefore match those
            // the help shows, and a left-out option gets the same text as one typed out.
            const QStringList values = Joined(kDefaultCircuitParameters.*option.defaults).split(QLatin1Char(','));
            for (int k = 0; k < kBranchCount; ++k)
                (fields.*option.texts)[k] = values[k].toStdString();
        }
        return fields;
    }();
    return texts;
}

// The option an argument names, without its dashes and any "=value";
// empty for an argument that names none. Single-dash words are options too.
QString OptionName(const QString& argument)
{
    // A lone "-" and any word that does not start with a dash give an empty name. "--gap=1" gives
    // "gap", and "-20,1,1" gives "20,1,1", which names no option.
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
        // With this mode, "-json" is the same as "--json", which is why OptionName also strips a
        // single dash.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const NumericOption& option : kNumericOptions)
            AddValue(Named(option.option));
        for (const QString& name : {kDirectionOption, kCurveOption, kSteelOption, kSeriesOption, kChartOption,
                                    kSizeOption, kReportOption, kBatchOption, kBatchFormatOption, kVariantsOption,
                                    kSeedOption, kTemplateOption, kOutOption, kMarkOption, kToleranceOption})
            AddValue(name);
        AddFlag({kJsonOption});
        AddFlag({QStringLiteral("h"), kHelpOption});
        AddFlag({QStringLiteral("v"), kVersionOption});
        AddFlag({kSolutionOption});
    }

    void AddValue(const QString& name)
    {
        // The value name and empty description are for the parser only; HelpText writes its own
        // help.
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
        valueOptions << name;
    }

    void AddFlag(const QStringList& names)
    {
        parser.addOption(QCommandLineOption(names));
        // The short names "h" and "v" are stored as well, so Known and FailParse recognise them.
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
        // Scanning starts at 1 to skip the program name, and it stops at "--", after which the
        // parser takes every word as positional.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (argument == QLatin1String("--"))
                return;
            const QString name = OptionName(argument);
            // A value written as "--gap=1" is part of the same argument, so only the "--gap 1"
            // form needs the next word checked.
            if (!valueOptions.contains(name) || argument.contains(QLatin1Char('=')))
                continue;
            const bool last = i + 1 == arguments.size();
            // Worked example: for "--gap --json" the next word names a known option, so the value
            // counts as missing. For "--gap -20,1,1" the next word names no option and has one
            // dash, so it is accepted.
            if (last || arguments[i + 1].startsWith(QStringLiteral("--")) || Known(OptionName(arguments[i + 1])))
                FailOption(name, QStringLiteral("не указано значение"));
            // The value is skipped so it is never read as an option itself; "--curve --x.kns" has
            // already failed on its two dashes.
            ++i;
        }
    }

    // Two values of one option would leave the user guessing which counts.
    void RefuseRepeated() const
    {
        QStringList seen;
        // The parser lists each name once per time it appears. Short and long names are mapped to
        // one name, so "-h --help" also counts as a repeat.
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
        // Unknown options are reported first, because they are the usual reason for a parse
        // failure.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            Fail(QStringLiteral("неизвестный параметр ") + Dashed(Shown(unknown.first())) +
                 QStringLiteral("; список параметров: magcirc-solve --help"));
        }
        for (const QString& argument : arguments.mid(1)) {
            const QString name = OptionName(argument);
            // A flag written with "=value", such as "--json=1", makes the parse fail; this gives
            // that case its own message.
            if (flagOptions.contains(name) && argument.contains(QLatin1Char('=')))
                FailOption(LongName(name), QStringLiteral("этот параметр не принимает значения"));
        }
        // Any other failure falls back to the parser's own text, cut to its shown length.
        Fail(QStringLiteral("неверная командная строка: ") + Shown(parser.errorText()));
    }
};

// A file name option's value; an empty name is refused, as no file has one.
QString FileName(const QCommandLineParser& parser, const QString& option)
{
    // "--series=" or "--series ''" passes the parser with an empty value and is refused here.
    const QString name = parser.value(option);
    if (name.isEmpty())
        FailOption(option, QStringLiteral("не указано имя файла"));
    return name;
}

// The options each of the teacher's modes takes besides its own.
struct Mode {
    Action action;
    QString option;
    QStringList others;
};

// --batch, --variants or --mark, each with the options that belong to it
// and no other; false when none of them is given.
bool ReadMode(const QCommandLineParser& parser, SolveCommand& command)
{
    // --mark reads its answer keys from --variants FOLDER. So when --mark is given, --variants
    // belongs to it and does not start the variants mode.
    const bool marking = parser.isSet(kMarkOption);
    const std::array<Mode, 3> modes{{
        {Action::Batch, kBatchOption, {kBatchFormatOption}},
        {Action::Mark, kMarkOption, {kVariantsOption, kToleranceOption}},
        {Action::Variants, kVariantsOption, {kSeedOption, kTemplateOption, kOutOption}},
    }};
    // The first mode that is set wins, in the order batch, mark, variants. "--batch f --mark g"
    // chooses batch, and the loop below then refuses --mark.
    const auto chosen = std::find_if(modes.begin(), modes.end(), [&](const Mode& mode) {
        return parser.isSet(mode.option) && (mode.action != Action::Variants || !marking);
    });
    if (chosen == modes.end()) {
        // With no mode chosen, any option that belongs to one is refused; --seed alone, for
        // example, asks for --variants.
        for (const Mode& mode : modes) {
            for (const QString& other : mode.others) {
                if (parser.isSet(other))
                    FailOption(other, QStringLiteral("задаётся только вместе с ") + Dashed(mode.option));
            }
        }
        return false;
    }
    // Every option outside the chosen mode is refused, the circuit and output options included.
    // Only help and version may be added to a mode.
    for (const QString& name : parser.optionNames()) {
        const bool asksForHelp =
            name == QLatin1String("h") || name == kHelpOption || name == QLatin1String("v") || name == kVersionOption;
        if (name != chosen->option && !chosen->others.contains(name) && !asksForHelp) {
            FailOption(chosen->option, QStringLiteral("не сочетается с ") + Dashed(name));
        }
    }
    command.action = chosen->action;
    switch (chosen->action) {
    case Action::Batch: {
        command.batchPath = FileName(parser, kBatchOption);
        // A missing --batch-format, or the word json, leaves batchFormat as SolveCommand sets it
        // by default; only csv changes it.
        const QString format = parser.isSet(kBatchFormatOption) ? parser.value(kBatchFormatOption) : QString();
        if (format == QLatin1String("csv")) {
            command.batchFormat = BatchFormat::Csv;
        } else if (!format.isEmpty() && format != QLatin1String("json")) {
            FailOption(kBatchFormatOption, Quoted(format) + QStringLiteral(" — допустимы json (по умолчанию) и csv"));
        }
        break;
    }
    case Action::Mark: {
        command.markPath = FileName(parser, kMarkOption);
        if (!parser.isSet(kVariantsOption))
            FailOption(kMarkOption, QStringLiteral("укажите папку вариантов: --variants ПАПКА"));
        command.variantsDir = FileName(parser, kVariantsOption);
        if (parser.isSet(kToleranceOption)) {
            // Worked example: "2%" loses its sign and parses as 2, stored as 0.02. "2,5" is read
            // with a comma as the decimal separator, giving 2.5 and then 0.025.
            QString text = parser.value(kToleranceOption).trimmed();
            if (text.endsWith(QLatin1Char('%')))
                text.chop(1);
            // A parse failure leaves -1, and NaN fails both comparisons, so both fall into the
            // range check and get one message.
            double percent = -1;
            try {
                percent = ParseFloat(text.toStdString(), text.contains(QLatin1Char(',')) ? ',' : kDecimalPoint);
            } catch (const Error&) {
            }
            if (!(percent >= 0 && percent <= 100)) {
                FailOption(kToleranceOption, Quoted(parser.value(kToleranceOption)) +
                                                 QStringLiteral(" — допуск задаётся в процентах, от 0 до 100, "
                                                                "например 2"));
            }
            command.tolerance = percent / 100;
        }
        break;
    }
    case Action::Variants: {
        bool whole = false;
        // The value is trimmed before conversion; "0", "1001" and "3.5" are all refused by the
        // check below.
        command.variantCount = parser.value(kVariantsOption).trimmed().toInt(&whole);
        if (!whole || command.variantCount < 1 || command.variantCount > kMaxVariants) {
            FailOption(kVariantsOption,
                       Quoted(parser.value(kVariantsOption)) +
                           QStringLiteral(" — число вариантов пишется целым, от 1 до %1").arg(kMaxVariants));
        }
        if (parser.isSet(kSeedOption)) {
            bool seeded = false;
            command.seed = parser.value(kSeedOption).trimmed().toULongLong(&seeded);
            if (!seeded) {
                FailOption(kSeedOption, Quoted(parser.value(kSeedOption)) +
                                            QStringLiteral(" — начальное число пишется целым неотрицательным"));
            }
        }
        if (parser.isSet(kTemplateOption))
            command.templatePath = FileName(parser, kTemplateOption);
        // --variants needs a folder to write to, so a missing --out is reported against
        // --variants.
        if (!parser.isSet(kOutOption))
            FailOption(kVariantsOption, QStringLiteral("укажите папку для файлов: --out ПАПКА"));
        command.outDir = FileName(parser, kOutOption);
        break;
    }
    default:
        break;
    }
    return true;
}

// The outputs of a single circuit, each checked as it is read.
void ReadOutputOptions(const QCommandLineParser& parser, SolveCommand& command)
{
    command.json = parser.isSet(kJsonOption);
    command.solution = parser.isSet(kSolutionOption);
    // The two are refused together because each replaces the table on stdout with its own text.
    if (command.json && command.solution)
        Fail(QStringLiteral("параметры --json и --solution исключают друг друга: укажите один из них"));
    if (parser.isSet(kSeriesOption))
        command.seriesPath = FileName(parser, kSeriesOption);
    if (parser.isSet(kChartOption)) {
        command.chartPath = FileName(parser, kChartOption);
        // The suffix is compared in lower case, so "plot.PNG" is accepted; a name with no suffix
        // is refused.
        const QString suffix = QFileInfo(command.chartPath).suffix().toLower();
        if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf")) {
            FailOption(kChartOption, Quoted(command.chartPath) +
                                         QStringLiteral(" — тип рисунка задаётся расширением .png, .svg или .pdf"));
        }
    }
    if (parser.isSet(kSizeOption)) {
        // --size only makes sense with a chart, so it is refused without --chart before its value
        // is even read.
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
}

}  // namespace

std::optional<std::size_t> CircuitOptionIndex(std::string_view name)
{
    // The position in kCircuitOptionNames is the CircuitOption value. A name that is not in the
    // list gives nullopt.
    const auto found = std::find(kCircuitOptionNames.begin(), kCircuitOptionNames.end(), name);
    if (found == kCircuitOptionNames.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - kCircuitOptionNames.begin());
}

void ReadCircuitOptions(const CircuitOptionTexts& given, SolveCommand& command)
{
    const auto text = [&given](CircuitOption option) -> const std::optional<std::string>& {
        return given[static_cast<std::size_t>(option)];
    };
    for (const NumericOption& option : kNumericOptions) {
        const std::optional<std::string>& values = text(option.option);
        // A left-out option takes the default texts, so the build parses the same texts in every
        // case.
        if (!values) {
            for (int k = 0; k < kBranchCount; ++k)
                (command.request.fields.*option.texts)[k] = (DefaultFieldTexts().*option.texts)[k];
            continue;
        }
        const QString& name = Named(option.option);
        // All three values are split and checked before any is stored; a bad value throws, and the
        // command is not used after that.
        const std::array<std::string_view, kBranchCount> texts = BranchValues(name, *values);
        for (const std::string_view value : texts)
            CheckNumber(name, value);
        for (int k = 0; k < kBranchCount; ++k)
            (command.request.fields.*option.texts)[k] = texts[k];
    }

    // All three branches start from the default direction, and a given --dir then replaces them
    // one by one.
    command.request.directionIndex = kDefaultDirectionIndex;
    if (const std::optional<std::string>& directions = text(CircuitOption::Direction)) {
        const std::array<std::string_view, kBranchCount> texts = BranchValues(kDirectionOption, *directions);
        for (int k = 0; k < kBranchCount; ++k)
            command.request.directionIndex[k] = DirectionIndex(texts[k]);
    }

    const std::optional<std::string>& curve = text(CircuitOption::Curve);
    const std::optional<std::string>& steel = text(CircuitOption::Steel);
    // An empty --curve is refused here. An empty --steel reaches UseSteel, which refuses it as an
    // unknown key.
    if (curve && curve->empty())
        FailOption(kCurveOption, QStringLiteral("не указано имя файла"));
    // The check runs only after the numeric options and --dir have been checked, so an earlier bad
    // value is reported first.
    if (curve && steel) {
        Fail(QStringLiteral("параметры --curve и --steel исключают друг друга: укажите один из них"));
    }
    if (curve) {
        ReadCurveFile(FromUtf8(*curve), command);
    } else {
        // With neither option, the first built-in curve is used, which is the one the help calls
        // "default".
        UseSteel(steel ? *steel : SteelCurves().front().Key, command);
    }
}

SolveCommand ParseSolveCommand(const QStringList& arguments)
{
    Parser p;
    // This runs before parse because the parser would otherwise take the next option as the
    // missing value.
    p.RefuseMissingValues(arguments);
    if (!p.parser.parse(arguments))
        p.FailParse(arguments);
    QCommandLineParser& parser = p.parser;
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("лишний аргумент ") + Quoted(parser.positionalArguments().first()) +
             QStringLiteral("; значение пишется после имени параметра, например --gap 0,0,0.1"));
    }
    // Repeats are checked only after a successful parse, since optionNames depends on the parse.
    p.RefuseRepeated();

    // Every option is checked before any is acted on, --help and --version
    // included: a mistyped line never passes for a good one.
    SolveCommand command;
    // In a teacher's mode no circuit or output options are read; ReadMode has already refused
    // them.
    if (!ReadMode(parser, command)) {
        CircuitOptionTexts given;
        for (std::size_t i = 0; i < kCircuitOptionNames.size(); ++i) {
            const QString& name = Named(static_cast<CircuitOption>(i));
            if (parser.isSet(name))
                given[i] = parser.value(name).toStdString();
        }
        ReadCircuitOptions(given, command);
        ReadOutputOptions(parser, command);
    }

    // Help takes precedence over version. Both are set only after every check, so "--help --gap x"
    // still fails on --gap.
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
        // The option is padded to 22 characters after two spaces, and one more space puts the
        // description at column 25, where a default line also starts; a longer option pushes the
        // description right instead of being cut.
        text += QStringLiteral("  ") + option.leftJustified(22) + QLatin1Char(' ') + description + QLatin1Char('\n');
        if (!fallback.isEmpty()) {
            text += QString(25, QLatin1Char(' ')) + QStringLiteral("(по умолчанию ") + fallback + QStringLiteral(")\n");
        }
    };
    for (const NumericOption& option : kNumericOptions) {
        // The defaults come from the same parameters that DefaultFieldTexts uses, so the help
        // shows exactly what a left-out option takes.
        line(QStringLiteral("--%1 a,b,c").arg(Named(option.option)), QString::fromUtf8(option.description),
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
    line(QStringLiteral("--report ФАЙЛ.pdf"), QStringLiteral("записать отчёт: сводка и решение на двух страницах A4"));
    line(QStringLiteral("--solution"), QStringLiteral("вывести решение методом двух узлов вместо таблицы"));
    text += QStringLiteral("\nДля преподавателя:\n");
    line(QStringLiteral("--batch ФАЙЛ|-"), QStringLiteral("решить много цепей: по строке JSON на цепь, ключи — имена "
                                                          "параметров цепи (gap, length, area, mmf, dir, weights, "
                                                          "steel, curve); вывод — по строке JSON на цепь"));
    line(QStringLiteral("--batch-format csv"), QStringLiteral("файл цепей — CSV с заголовком из тех же имён"));
    line(QStringLiteral("--variants N"), QStringLiteral("составить N вариантов задания в папку --out: tasks.pdf, "
                                                        "key.pdf, variants.csv, variants.json"));
    line(QStringLiteral("--seed S"), QStringLiteral("начальное число: при том же S и шаблоне — те же файлы"),
         QStringLiteral("1"));
    line(QStringLiteral("--template ФАЙЛ.json"), QStringLiteral("шаблон вариантов: диапазоны величин по ветвям, "
                                                                "стали и направления"));
    line(QStringLiteral("--out ПАПКА"), QStringLiteral("папка для файлов вариантов"));
    line(QStringLiteral("--mark ОТВЕТЫ.csv"), QStringLiteral("проверить ответы студентов (имя, вариант, Um, Φ1, Φ2, "
                                                             "Φ3) по папке --variants ПАПКА; итог по ответам — CSV "
                                                             "в стандартный вывод, сводка — в stderr"));
    line(QStringLiteral("--tolerance П"), QStringLiteral("допустимое относительное отклонение, %"),
         QStringLiteral("2"));
    line(QStringLiteral("-h, --help"), QStringLiteral("показать эту справку"));
    line(QStringLiteral("-v, --version"), QStringLiteral("показать версию программы"));
    // The note on where the steel curves come from is one paragraph, wrapped to the same width as
    // the rest of the help.
    text += QLatin1Char('\n') + Wrapped(QString::fromUtf8(kSteelCurvesSource.data(), kSteelCurvesSource.size()));
    text += QStringLiteral(
        "\n"
        "Код завершения: 0 — расчёт выполнен (в том числе когда рабочей точки нет),\n"
        "2 — ошибка в параметрах; тогда ничего не выводится и не записывается;\n"
        "в режиме --batch 2 — если хотя бы одна строка ошибочна (остальные решены).\n");
    return text;
}

QString VersionText()
{
    // MAGCIRC_VERSION is joined to the text at compile time, so the build must define it as a
    // string literal.
    return QStringLiteral("magcirc-solve " MAGCIRC_VERSION "\n");
}

}  // namespace magcirc::solve
