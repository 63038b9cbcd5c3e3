#include "io/kns_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "core/error.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

const QString kExtension = QStringLiteral(".kns");

QString Quoted(const QString& path) {
    return QStringLiteral("«") + QDir::toNativeSeparators(path) + QStringLiteral("»");
}

// Whole numbers never show a decimal separator, so any separator will do.
QString WholeNumberText(qint64 value) {
    return QString::fromStdString(FormatGeneral(static_cast<double>(value), '.'));
}

[[noreturn]] void ThrowSaveError(const QString& path, const QString& reason) {
    throw Error((QStringLiteral("Не удалось сохранить кривую намагничивания в файл ") + Quoted(path) +
                 QStringLiteral(": ") + reason + QStringLiteral("."))
                    .toStdString());
}

[[noreturn]] void ThrowLoadError(const QString& path, const QString& reason) {
    throw Error((QStringLiteral("Не удалось загрузить кривую намагничивания из файла ") + Quoted(path) +
                 QStringLiteral(": ") + reason + QStringLiteral("."))
                    .toStdString());
}

// The file system only says "cannot open"; the user needs to know what to
// change, so look at the target and its folder to name the cause.
QString WhyTargetCannotBeCreated(const QString& path) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        return QStringLiteral("папка ") + Quoted(folder) + QStringLiteral(" не существует");
    }
    if (!folderInfo.isDir()) {
        return Quoted(folder) + QStringLiteral(" — это файл, а не папка");
    }
    if (target.exists() && !target.isWritable()) {
        return QStringLiteral("файл доступен только для чтения");
    }
    if (!folderInfo.isWritable()) {
        return QStringLiteral("нет прав на запись в папку ") + Quoted(folder);
    }
    return QStringLiteral("файл не удаётся создать");
}

QString WhyWriteFailed(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ResourceError:
        return QStringLiteral("на диске нет места");
    case QFileDevice::RenameError:
        return QStringLiteral("прежний файл не удаётся заменить новым");
    default:
        return QStringLiteral("данные не удалось записать полностью; возможно, на диске нет места");
    }
}

QString WhySourceCannotBeOpened(const QString& path) {
    const QFileInfo source(path);
    if (!source.exists()) return QStringLiteral("файл не найден");
    if (!source.isReadable()) return QStringLiteral("нет прав на чтение файла");
    return QStringLiteral("файл не удаётся открыть");
}

}  // namespace

QString QtDialogFilter(const QString& barSeparatedFilter) {
    const QStringList parts = barSeparatedFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        filters << (description.contains(shown) ? description
                                                : description + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

QString KnsDialogFilter() {
    return QtDialogFilter(QStringLiteral("Кривая намагничивания стали (*.kns)|*.kns"));
}

QString KnsSaveFileName(const QString& chosenName) {
    if (chosenName.endsWith(kExtension, Qt::CaseInsensitive)) return chosenName;
    return chosenName + kExtension;
}

void WriteKnsFile(const QString& path, const KnsRecord& record) {
    const QFileInfo target(path);
    // QSaveFile would rename its temporary file over a device or a pipe
    // (replacing /dev/full itself when run as root), so only a regular file
    // or a new name is ever a target.
    if (target.exists() && target.isDir()) {
        ThrowSaveError(path, QStringLiteral("это папка, а не файл"));
    }
    if (target.exists() && !target.isFile()) {
        ThrowSaveError(path, QStringLiteral("это не обычный файл"));
    }

    QSaveFile file(path);
    // Unbuffered: a buffered write fails only in the flush inside commit(),
    // and Qt 6.4 then still renames the short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ThrowSaveError(path, WhyTargetCannotBeCreated(path));
    }
    const KnsBytes bytes = EncodeKnsRecord(record);
    const qint64 written =
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();  // the temporary file goes with `file`
        ThrowSaveError(path, WhyWriteFailed(error));
    }
    if (!file.commit()) {
        ThrowSaveError(path, WhyWriteFailed(file.error()));
    }
}

void ReadKnsFile(const QString& path, KnsRecord& buffer) {
    const QFileInfo source(path);
    // Opening a pipe would block the window until something writes into it.
    if (source.exists() && source.isDir()) {
        ThrowLoadError(path, QStringLiteral("это папка, а не файл"));
    }
    if (source.exists() && !source.isFile()) {
        ThrowLoadError(path, QStringLiteral("это не обычный файл"));
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowLoadError(path, WhySourceCannotBeOpened(path));
    }
    KnsBytes bytes{};
    qint64 total = 0;
    while (total < static_cast<qint64>(bytes.size())) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + total,
                                     static_cast<qint64>(bytes.size()) - total);
        if (got < 0) ThrowLoadError(path, QStringLiteral("ошибка чтения файла"));
        if (got == 0) break;
        total += got;
    }
    if (total == 0) ThrowLoadError(path, QStringLiteral("файл пуст"));
    if (total < static_cast<qint64>(bytes.size())) {
        ThrowLoadError(path, QStringLiteral("файл слишком короткий: его длина — ") +
                                 WholeNumberText(total) +
                                 QStringLiteral(", а запись кривой занимает ") +
                                 WholeNumberText(static_cast<qint64>(kKnsRecordSize)) +
                                 QStringLiteral(" байта"));
    }

    const KnsRecord record = DecodeKnsRecord(bytes);
    if (const std::string defect = KnsRecordDefect(record); !defect.empty()) {
        ThrowLoadError(path, QString::fromStdString(defect));
    }
    buffer = record;
}

}  // namespace magcirc
