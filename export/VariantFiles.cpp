// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/VariantFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/default_circuit.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/steel_curves.h"
#include "export/Report.h"
#include "export/ReportPage.h"
#include "io/csv.h"
#include "io/kns_file.h"
#include "io/whole_file.h"
#include "pictures/schematic_catalogue.h"

namespace magcirc {

namespace {

// The one name under which MakeVariantFiles stores the variants and from which ReadVariantKeys
// reads the answers back.
const QString kVariantsJson = QStringLiteral("variants.json");

// Puts guillemets around a path or key and uses the platform's separators, so error messages show
// a path the way the user's system writes it.
QString Quoted(const QString& text)
{
    return QStringLiteral("«") + QDir::toNativeSeparators(text) + QStringLiteral("»");
}

// Every template error is thrown through here, with the prefix "шаблон «path»: " before the
// Russian reason, so the message names the file at fault.
[[noreturn]] void FailTemplate(const QString& path, const QString& reason)
{
    throw Error((QStringLiteral("шаблон ") + Quoted(path) + QStringLiteral(": ") + reason).toStdString());
}

// A plain number n becomes the fixed range {n, n, 1}. Otherwise exactly three numbers [from, to,
// step] are taken as they stand. The message counts branches from 1, so index 0 is reported as
// branch 1.
ValueRange RangeFrom(const QString& path, const QString& key, int branch, const QJsonValue& value)
{
    if (value.isDouble())
        return {value.toDouble(), value.toDouble(), 1};
    const QJsonArray bounds = value.toArray();
    if (!value.isArray() || bounds.size() != 3 || !bounds[0].isDouble() || !bounds[1].isDouble() ||
        !bounds[2].isDouble()) {
        FailTemplate(path, QStringLiteral("%1 ветви %2: нужно число или [от, до, шаг]").arg(key).arg(branch + 1));
    }
    return {bounds[0].toDouble(), bounds[1].toDouble(), bounds[2].toDouble()};
}

// A key that is present must hold exactly one element per branch; a non-array and a list of the
// wrong length fail alike. Callers check root.contains first, so only keys the teacher wrote reach
// this check.
QJsonArray PerBranchArray(const QString& path, const QJsonObject& root, const QString& key)
{
    const QJsonArray values = root.value(key).toArray();
    if (!root.value(key).isArray() || values.size() != kBranchCount)
        FailTemplate(path,
                     QStringLiteral("%1: нужен список из %2 элементов, по одному на ветвь").arg(key).arg(kBranchCount));
    return values;
}

// A built-in steel key takes precedence over a file name. Only a name ending in .kns, in any
// letter case, is then read as a curve file, and it is resolved against the template's folder
// rather than the working folder.
VariantSteel SteelFrom(const QString& path, const QJsonValue& value)
{
    const QString name = value.toString();
    if (!value.isString() || name.isEmpty())
        FailTemplate(path, QStringLiteral("steels: нужны ключи сталей или имена файлов .kns"));
    if (const std::optional<SteelCurve> steel = FindSteelCurve(name.toStdString()))
        return {std::string(steel->Key), std::string(steel->DisplayName), SteelMagnetizationCurve(*steel)};
    if (!name.endsWith(QLatin1String(".kns"), Qt::CaseInsensitive)) {
        FailTemplate(path, Quoted(name) + QStringLiteral(" — не сталь программы и не файл .kns"));
    }
    const QString file = QFileInfo(path).dir().filePath(name);
    KnsRecord record;
    try {
        ReadKnsFile(file, record);
    } catch (const Error& error) {
        // Errors from the curve file are thrown again under the template's name, so the message
        // names both files.
        FailTemplate(path, QString::fromStdString(error.what()));
    }
    VariantSteel steel;
    // Key keeps the extension and Name drops it: "steel-7.kns" gives the key "steel-7.kns" and the
    // name "steel-7".
    steel.Key = QFileInfo(name).fileName().toStdString();
    steel.Name = QFileInfo(name).completeBaseName().toStdString();
    steel.Curve.CurvePointCount = record.Count;
    // Entries 0 through 2·Count are copied, so a record with Count 10 gives 21 H–B pairs.
    steel.Curve.CurveLastIndex = 2 * record.Count;
    for (int i = 0; i <= steel.Curve.CurveLastIndex; ++i) {
        steel.Curve.CurveH[i] = record.H[i];
        steel.Curve.CurveB[i] = record.B[i];
    }
    // OwnCurve makes VariantOptions pass a curve file instead of a steel key. It also makes
    // MakeVariantFiles write this curve out for each variant that uses it.
    steel.OwnCurve = true;
    return steel;
}

// Texts "0.1", "0.2" and "0.3" give "0.1,0.2,0.3": one value per branch, in branch order, the form
// that a batch line and a CSV cell take.
QString Joined(const PerBranch<std::string>& texts)
{
    QStringList parts;
    for (const std::string& text : texts)
        parts << QString::fromStdString(text);
    return parts.join(QLatin1Char(','));
}

// Any value other than kDirectionUp is written as "down".
QString DirectionKeys(const PerBranch<int>& direction)
{
    QStringList parts;
    for (const int d : direction)
        parts << (d == kDirectionUp ? QStringLiteral("up") : QStringLiteral("down"));
    return parts.join(QLatin1Char(','));
}

// The number is padded with zeros to at least two digits: variant 7 gives variant-07.kns and
// variant 123 gives variant-123.kns. The task sheet's heading names the same file.
QString CurveFileName(const Variant& variant)
{
    return QStringLiteral("variant-%1.kns").arg(variant.Number, 2, 10, QLatin1Char('0'));
}

// The options that solve this variant on magcirc-solve's command line, by
// long name, as a batch line takes them.
std::vector<std::pair<QString, QString>> VariantOptions(const Variant& variant, const VariantTemplate& t)
{
    const VariantSteel& steel = t.Steels[variant.Steel];
    std::vector<std::pair<QString, QString>> options;
    // Options come out in a fixed order: one per kVariantQuantities entry, then weights and dir,
    // then exactly one of curve or steel. VariantsCsv relies on this order for its columns.
    for (const VariantQuantity& quantity : kVariantQuantities)
        options.emplace_back(QString::fromLatin1(quantity.Key), Joined(variant.Fields.*quantity.Texts));
    options.emplace_back(QStringLiteral("weights"), Joined(variant.Fields.Weight));
    options.emplace_back(QStringLiteral("dir"), DirectionKeys(variant.Direction));
    if (steel.OwnCurve)
        options.emplace_back(QStringLiteral("curve"), CurveFileName(variant));
    else
        options.emplace_back(QStringLiteral("steel"), QString::fromStdString(steel.Key));
    return options;
}

// Reads one field, chosen by the member pointer, from every branch of the answer, in branch order.
QJsonArray BranchArray(const OperatingPoint& point, double BranchState::*member)
{
    QJsonArray values;
    for (const BranchState& state : point.Branch)
        values.append(state.*member);
    return values;
}

// Each variant's object holds its number, its options under "inputs" with the batch line's names,
// and the unrounded answer: Um, plus per-branch arrays of flux, B and H.
QByteArray VariantsJson(const std::vector<Variant>& variants, const VariantTemplate& t, std::uint64_t seed)
{
    QJsonArray list;
    for (const Variant& variant : variants) {
        QJsonObject inputs;
        for (const auto& [name, value] : VariantOptions(variant, t))
            inputs.insert(name, value);
        const OperatingPoint& answer = variant.Answer;
        list.append(QJsonObject{
            {QStringLiteral("variant"), variant.Number},
            {QStringLiteral("inputs"), inputs},
            {QStringLiteral("answer"), QJsonObject{{QStringLiteral("Um"), answer.Um},
                                                   {QStringLiteral("flux"), BranchArray(answer, &BranchState::Flux)},
                                                   {QStringLiteral("B"), BranchArray(answer, &BranchState::B)},
                                                   {QStringLiteral("H"), BranchArray(answer, &BranchState::H)}}},
        });
    }
    // The seed as text: JSON numbers lose the low bits of a 64-bit seed.
    const QJsonObject root{{QStringLiteral("seed"), QString::number(seed)}, {QStringLiteral("variants"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray VariantsCsv(const std::vector<Variant>& variants, const VariantTemplate& t)
{
    // The header places steel and curve after dir. It matches the rows only while the options
    // before them come in gap, length, area, mmf, weights, dir order. The flux, B and H columns
    // follow, numbered per branch from 1.
    QByteArray csv = "variant,gap,length,area,mmf,weights,dir,steel,curve,Um";
    for (const char* column : {"flux", "B", "H"}) {
        for (int k = 1; k <= kBranchCount; ++k)
            csv += ',' + QByteArray(column) + QByteArray::number(k);
    }
    csv += "\r\n";
    for (const Variant& variant : variants) {
        csv += QByteArray::number(variant.Number);
        QString steel;
        QString curve;
        // Steel and curve are held back and written at their fixed columns; each variant has only
        // one of them, so the other cell stays empty. Per-branch values such as "0.1,0.2,0.3" hold
        // commas and are quoted by CsvField.
        for (const auto& [name, value] : VariantOptions(variant, t)) {
            if (name == QLatin1String("steel"))
                steel = value;
            else if (name == QLatin1String("curve"))
                curve = value;
            else
                csv += ',' + CsvField(value);
        }
        // The answers are written in CsvNumber's full precision, unlike the four significant
        // digits of the key PDF.
        csv += ',' + CsvField(steel) + ',' + CsvField(curve) + ',' + CsvNumber(variant.Answer.Um);
        for (double BranchState::*member : {&BranchState::Flux, &BranchState::B, &BranchState::H}) {
            for (const BranchState& state : variant.Answer.Branch)
                csv += ',' + CsvNumber(state.*member);
        }
        csv += "\r\n";
    }
    return csv;
}

// Qt stamps a PDF with the moment it was made; the same variants must make
// the same bytes, so the stamp is replaced by a fixed one of the same length
// (blanks after the string keep every offset of the file in place).
QByteArray WithFixedCreationDate(QByteArray pdf)
{
    const QByteArray key = "/CreationDate (";
    const qsizetype start = pdf.indexOf(key);
    if (start < 0)
        return pdf;
    // open is the index of the '(' that ends the key, and close is the first ')' after it. The
    // span they measure includes both parentheses.
    const qsizetype open = start + key.size() - 1;
    const qsizetype close = pdf.indexOf(')', open);
    const QByteArray fixed = "(D:20000101000000Z)";
    // If no ')' is found, or the stamp is shorter than the fixed one, the file is returned
    // unchanged, because a longer replacement would shift every later offset.
    if (close < 0 || close - open + 1 < fixed.size())
        return pdf;
    pdf.replace(open, close - open + 1, fixed + QByteArray(close - open + 1 - fixed.size(), ' '));
    return pdf;
}

// The PDF writer keeps its fonts in a hash and writes them in the hash's
// order, which a random seed would change from run to run.
class DeterministicHashes {
public:
    // The hash seed is deterministic only while an object lives. The destructor restores a random
    // seed even if painting throws. The seed is global, so every QHash created in the meantime is
    // affected too.
    DeterministicHashes() { QHashSeed::setDeterministicGlobalSeed(); }
    ~DeterministicHashes() { QHashSeed::resetRandomGlobalSeed(); }
    DeterministicHashes(const DeterministicHashes&) = delete;
    DeterministicHashes& operator=(const DeterministicHashes&) = delete;
};

// The same variants make the same bytes.
QByteArray SteadyPdf(const QString& title, const std::function<void(QPainter&, QPdfWriter&)>& paint)
{
    // This named local must be constructed before A4Pdf runs and outlive the painting, which is
    // why it is declared ahead of the call.
    const DeterministicHashes hashes;
    return WithFixedCreationDate(A4Pdf(title, paint));
}

// The box is 200 pixels tall. y moves down by the height the wrapped text actually takes, so
// whatever comes next starts right below it.
QString Paragraph(QPainter& painter, qreal x, qreal& y, const QString& text, const QFont& font)
{
    painter.setFont(font);
    const QRectF box(x, y, kContentWidth, 200);
    const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, text);
    painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
    y += used.height();
    return text;
}

void PaintTask(QPainter& painter, const Variant& variant, const VariantTemplate& t)
{
    const VariantSteel& steel = t.Steels[variant.Steel];
    // Sections are laid out downward from the top margin. y carries the running position, and each
    // section adds its height plus a gap.
    const qreal left = kMargin;
    qreal y = kMargin;
    y += PaintPageTitle(painter, y, QStringLiteral("Вариант %1").arg(variant.Number),
                        QStringLiteral("Расчёт разветвлённой магнитной цепи")) +
         4;

    // The schematic takes 70% of the content width, and its height keeps kSchematicGroupBox's
    // aspect ratio. With 704 pixels of content it is 492.8 wide, centred 105.6 pixels in from the
    // left margin.
    const qreal schematicWidth = kContentWidth * 0.7;
    const qreal schematicHeight = schematicWidth * kSchematicGroupBox.height() / kSchematicGroupBox.width();
    const QRectF schematic(left + (kContentWidth - schematicWidth) / 2, y, schematicWidth, schematicHeight);
    PaintSchematic(painter, schematic, variant.Circuit);
    // The frame is drawn after the schematic and with no brush, so it outlines the picture without
    // covering it.
    painter.setPen(QPen(Qt::black, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(schematic);
    y = schematic.bottom() + 18;

    y += PaintHeading(painter, left, y, QStringLiteral("Исходные данные"));
    // The column widths add up to the content width: the six fixed columns take 600 pixels and the
    // last column takes the remaining 104.
    y += PaintTable(painter, QPointF(left, y), InputRows(variant.Circuit),
                    {80, 100, 100, 100, 100, 120, kContentWidth - 600}) +
         14;
    // For a steel read from a curve file, the heading names the .kns file written alongside the
    // sheets, so that file can be loaded to check the task.
    y += PaintHeading(
        painter, left, y,
        QStringLiteral("Кривая намагничивания: ") + QString::fromStdString(steel.Name) +
            (steel.OwnCurve ? QStringLiteral(" (файл ") + CurveFileName(variant) + QStringLiteral(")") : QString()));
    y += PaintCurveTable(painter, QPointF(left, y), kContentWidth, steel.Curve) + 10;

    y += PaintHeading(painter, left, y, QStringLiteral("Задание"));
    Paragraph(painter, left, y,
              QStringLiteral("Методом двух узлов найдите магнитное напряжение Um между узлами цепи и магнитные потоки "
                             "Φ1, Φ2, Φ3 её ветвей (в Тл·см², со знаком относительно указанных на схеме направлений), "
                             "а также индукцию B и напряжённость поля H в стали каждой ветви. Постройте "
                             "вебер-амперные характеристики ветвей и их сумму K1·Φ1 + K2·Φ2 + K3·Φ3 и проверьте "
                             "решение по первому закону Кирхгофа для узла и по закону полного тока для каждой ветви."),
              ReportFont(12));
}

// The key prints kKeyDigits significant digits with a comma as the separator. The CSV and JSON
// files keep full precision.
QString Digits(double value)
{
    return QString::fromStdString(FormatSignificant(value, kKeyDigits, kReportSeparator));
}

void PaintKey(QPainter& painter, QPdfWriter& writer, const std::vector<Variant>& variants)
{
    const QStringList header{QStringLiteral("Вар."), QStringLiteral("Um, А"), QStringLiteral("Φ1"),
                             QStringLiteral("Φ2"),   QStringLiteral("Φ3"),    QStringLiteral("B1"),
                             QStringLiteral("B2"),   QStringLiteral("B3"),    QStringLiteral("H1"),
                             QStringLiteral("H2"),   QStringLiteral("H3")};
    // The first two columns are 44 and 66 pixels wide. The other nine share the remaining 594
    // equally, 66 each, for a total of 704.
    std::vector<qreal> widths{44, 66};
    widths.resize(11, (kContentWidth - 110) / 9);
    // (1123 − 90 − 80) / 19 = 50.2, which truncates to 50; one row goes to the header, leaving 49
    // variants per page. For example, 120 variants fill pages of 49, 49 and 22.
    const int rowsPerPage = static_cast<int>((kPageHeight - 2 * kMargin - 80) / kRowHeight) - 1;
    for (std::size_t first = 0; first < variants.size(); first += static_cast<std::size_t>(rowsPerPage)) {
        // A4Pdf begins the first page itself, so only the later pages need newPage.
        if (first > 0)
            writer.newPage();
        qreal y = kMargin;
        y += PaintPageTitle(painter, y, QStringLiteral("Ответы к вариантам"),
                            QStringLiteral("Расчёт разветвлённой магнитной цепи"));
        painter.setPen(Qt::black);
        painter.setFont(ReportFont(11));
        painter.drawText(QRectF(kMargin, y, kContentWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Φ в Тл·см², B в Тл, H в А/м; %1 значащие цифры.").arg(kKeyDigits));
        y += 28;
        // Every page repeats the title, the unit note and the header row above its slice of
        // variants.
        std::vector<QStringList> rows{header};
        for (std::size_t i = first; i < std::min(variants.size(), first + static_cast<std::size_t>(rowsPerPage)); ++i) {
            const Variant& v = variants[i];
            QStringList row{QString::number(v.Number), Digits(v.Answer.Um)};
            for (double BranchState::*member : {&BranchState::Flux, &BranchState::B, &BranchState::H}) {
                for (const BranchState& state : v.Answer.Branch)
                    row << Digits(state.*member);
            }
            rows.push_back(row);
        }
        PaintTable(painter, QPointF(kMargin, y), rows, widths);
    }
}

// Errors met while writing go through the ExportRefused message, with the path shown by ShownPath.
[[noreturn]] void FailFile(const QString& path, const std::string& reason)
{
    throw Error(FillMessage(messages::ExportRefused, {{"file", ShownPath(path)}, {"reason", reason}}));
}

}  // namespace

VariantTemplate ReadVariantTemplate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailTemplate(path, QStringLiteral("файл не удаётся прочитать"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Adding 1 to the offset makes the reported position count from 1.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        FailTemplate(path, QStringLiteral("это не объект JSON (ошибка в знаке %1)").arg(error.offset + 1));
    const QJsonObject root = document.object();
    const QStringList known{QStringLiteral("gap"),   QStringLiteral("length"),  QStringLiteral("area"),
                            QStringLiteral("mmf"),   QStringLiteral("weights"), QStringLiteral("dir"),
                            QStringLiteral("steels")};
    // Unknown keys are refused before anything is read, so a misspelt key fails instead of
    // silently leaving the built-in value in place.
    for (const QString& key : root.keys()) {
        if (!known.contains(key))
            FailTemplate(path, QStringLiteral("неизвестный ключ ") + Quoted(key) + QStringLiteral("; допустимы ") +
                                   known.join(QStringLiteral(", ")));
    }
    // Because the template starts as a copy of the built-in one, every key the file leaves out
    // keeps its built-in value.
    VariantTemplate t = BuiltInVariantTemplate();
    for (const VariantQuantity& quantity : kVariantQuantities) {
        const QString key = QString::fromLatin1(quantity.Key);
        if (!root.contains(key))
            continue;
        const QJsonArray values = PerBranchArray(path, root, key);
        for (int k = 0; k < kBranchCount; ++k)
            (t.*quantity.Ranges)[k] = RangeFrom(path, key, k, values[k]);
    }
    if (root.contains(QStringLiteral("weights"))) {
        const QJsonArray values = PerBranchArray(path, root, QStringLiteral("weights"));
        for (int k = 0; k < kBranchCount; ++k) {
            if (!values[k].isDouble())
                FailTemplate(path, QStringLiteral("weights: нужны числа"));
            t.Weight[k] = values[k].toDouble();
        }
    }
    if (root.contains(QStringLiteral("dir"))) {
        const QJsonArray values = PerBranchArray(path, root, QStringLiteral("dir"));
        for (int k = 0; k < kBranchCount; ++k) {
            // A branch's list replaces its built-in directions entirely. Matching is exact and
            // case-sensitive, so "Up" is refused.
            t.Directions[k].clear();
            for (const QJsonValue& d : values[k].toArray()) {
                if (d.toString() == QLatin1String("down"))
                    t.Directions[k].push_back(kDirectionDown);
                else if (d.toString() == QLatin1String("up"))
                    t.Directions[k].push_back(kDirectionUp);
                else
                    FailTemplate(path, QStringLiteral("dir ветви %1: допустимы \"down\" и \"up\"").arg(k + 1));
            }
        }
    }
    if (root.contains(QStringLiteral("steels"))) {
        // The file's steels replace the whole built-in list, in the file's order, because variants
        // refer to steels by their index in this list.
        t.Steels.clear();
        for (const QJsonValue& steel : root.value(QStringLiteral("steels")).toArray())
            t.Steels.push_back(SteelFrom(path, steel));
    }
    // The check runs on the finished template, so keys are judged together, and any defect is
    // reported under the template's name.
    if (const std::string defect = VariantTemplateDefect(t); !defect.empty())
        FailTemplate(path, QString::fromStdString(defect));
    return t;
}

std::vector<VariantFile> MakeVariantFiles(const std::vector<Variant>& variants, const VariantTemplate& t,
                                          std::uint64_t seed)
{
    std::vector<VariantFile> files;
    // The files come out in a fixed order: task sheets, key, variants.csv, variants.json, then the
    // curve files. All of them are made from the same variants and template.
    files.push_back({QStringLiteral("tasks.pdf"),
                     SteadyPdf(QStringLiteral("Варианты заданий"), [&](QPainter& painter, QPdfWriter& writer) {
                         // Each variant gets one page, with newPage before every variant except
                         // the first.
                         for (std::size_t i = 0; i < variants.size(); ++i) {
                             if (i > 0)
                                 writer.newPage();
                             PaintTask(painter, variants[i], t);
                         }
                     })});
    files.push_back({QStringLiteral("key.pdf"),
                     SteadyPdf(QStringLiteral("Ответы к вариантам"),
                               [&](QPainter& painter, QPdfWriter& writer) { PaintKey(painter, writer, variants); })});
    files.push_back({QStringLiteral("variants.csv"), VariantsCsv(variants, t)});
    files.push_back({kVariantsJson, VariantsJson(variants, t, seed)});
    // Each variant whose steel has its own curve gets its own file, named by the variant number,
    // even when several variants share that steel.
    for (const Variant& variant : variants) {
        const VariantSteel& steel = t.Steels[variant.Steel];
        if (!steel.OwnCurve)
            continue;
        KnsRecord record;
        FillKnsRecord(record, steel.Curve);
        const KnsBytes bytes = EncodeKnsRecord(record);
        files.push_back({CurveFileName(variant), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<qsizetype>(bytes.size()))});
    }
    return files;
}

void WriteVariantFiles(const QString& folder, const std::vector<VariantFile>& files)
{
    // mkpath also succeeds when the folder already exists. A failure is reported with the folder
    // itself as the file.
    if (!QDir().mkpath(folder))
        FailFile(folder, "папку не удаётся создать");
    const QDir dir(folder);
    std::vector<FileToSave> saves;
    // Each name is joined to the folder, and every file is collected first so that SaveWholeFiles
    // can write all of them or none.
    for (const VariantFile& file : files)
        saves.push_back({dir.filePath(file.Name), file.Content});
    SaveWholeFiles(saves, messages::ExportRefused);
}

std::map<int, Figures> ReadVariantKeys(const QString& folder)
{
    const QString path = QDir(folder).filePath(kVariantsJson);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("файл вариантов «" + ShownPath(path) + "» не удаётся прочитать");
    // Text that is not valid JSON gives a null document whose object is empty. That case ends in
    // the "no variants" error below.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    std::map<int, Figures> keys;
    for (const QJsonValue& entry : document.object().value(QStringLiteral("variants")).toArray()) {
        const QJsonObject variant = entry.toObject();
        const QJsonObject answer = variant.value(QStringLiteral("answer")).toObject();
        const QJsonArray flux = answer.value(QStringLiteral("flux")).toArray();
        // Each entry needs a numeric variant number, a numeric Um and one flux per branch. B and H
        // are not read.
        if (!variant.value(QStringLiteral("variant")).isDouble() || !answer.value(QStringLiteral("Um")).isDouble() ||
            flux.size() != kBranchCount) {
            throw Error("файл вариантов «" + ShownPath(path) + "» повреждён: у варианта нет номера или ответа");
        }
        // If a variant number appears twice, the later entry's answer replaces the earlier one.
        keys[variant.value(QStringLiteral("variant")).toInt()] = {
            answer.value(QStringLiteral("Um")).toDouble(), flux[0].toDouble(), flux[1].toDouble(), flux[2].toDouble()};
    }
    if (keys.empty())
        throw Error("в файле «" + ShownPath(path) + "» нет вариантов");
    return keys;
}

}  // namespace magcirc
